#pragma once
// Small synthesis toolkit for the game's sounds and music: band-limited
// wavetables, a seeded noise source, one-pole and biquad filters, and the
// helpers that make loops seamless.
//
// Loops: notes and effects are written into a circular buffer, so a tail that
// runs past the end comes round to the start; filters and echoes are run once
// over the last stretch of the buffer to warm up before the real pass, so the
// state at the loop point is the state the end of the loop left behind.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace content::synth {

/// Sample rate of every generated clip (Hz).
constexpr int kRate = 22050;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline float NoteHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

/// Band-limited periodic waveforms, 2048 points per cycle, chosen per pitch so
/// no harmonic goes above ~10 kHz.
enum class Wave { Sine, Saw, Square, Soft };
class Wavetables {
public:
    static const Wavetables& Get();
    /// The table for `wave` at `hz`.
    const float* Table(Wave wave, float hz) const;
    static constexpr int kSize = 2048;

private:
    Wavetables();
    static constexpr int kBands = 8;  // 1, 2, 4 ... 128 harmonics
    std::vector<float> sine_;
    std::vector<float> tables_[3][kBands];
};

/// floor() without a library call.
inline float FastFloor(float x) {
    int i = static_cast<int>(x);
    return static_cast<float>(i - (x < static_cast<float>(i)));
}
/// Advances a phase in cycles by `step` (>= 0) and keeps it in [0, 1).
inline void Advance(float& phase, float step) {
    phase += step;
    if (phase >= 1.0f) phase -= static_cast<float>(static_cast<int>(phase));
}
/// Per-sample factor of an exponential decay exp(-rate × t).
inline float DecayPerSample(float rate) { return std::exp(-rate / kRate); }

/// Reads a table at phase in cycles [0, 1) with linear interpolation.
inline float Lookup(const float* table, float phase) {
    float x = phase * Wavetables::kSize;
    int i = static_cast<int>(x);
    float f = x - i;
    i &= Wavetables::kSize - 1;
    return table[i] + (table[(i + 1) & (Wavetables::kSize - 1)] - table[i]) * f;
}

/// A fast seeded white-noise source in [-1, 1).
class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed ? seed : 0x1234567u) {}
    float Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<int32_t>(s_) * (1.0f / 2147483648.0f);
    }

private:
    uint32_t s_;
};

/// One-pole low-pass at `hz`.
class OnePole {
public:
    void SetCutoff(float hz) { a_ = 1.0f - std::exp(-kTwoPi * hz / kRate); }
    float Low(float x) { return y_ += a_ * (x - y_); }
    float High(float x) { return x - Low(x); }

private:
    float a_ = 1.0f, y_ = 0.0f;
};

/// Band-pass biquad (constant peak gain) at `hz` with quality `q`.
class BandPass {
public:
    BandPass(float hz, float q);
    float Process(float x) {
        float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float b0_, b2_, a1_, a2_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Adds `src` into the circular buffer `dst` starting at `offset` (wrapping), times `gain`.
void AddWrapped(std::vector<float>& dst, const std::vector<float>& src, int64_t offset, float gain = 1.0f);
/// The same on the circular buffer of `n` samples at `dst`.
void AddWrapped(float* dst, size_t n, const std::vector<float>& src, int64_t offset, float gain = 1.0f);

/// Runs `process(x) -> y` over `buffer` as a loop: warmed up on its last `warmup`
/// samples, then applied to every sample in order. Returns the processed copy.
template <class Process>
std::vector<float> ProcessLoop(const std::vector<float>& buffer, size_t warmup, Process&& process) {
    std::vector<float> out(buffer.size());
    if (buffer.empty()) return out;
    warmup = std::min(warmup, buffer.size());
    for (size_t i = buffer.size() - warmup; i < buffer.size(); ++i) process(buffer[i]);
    for (size_t i = 0; i < buffer.size(); ++i) out[i] = process(buffer[i]);
    return out;
}

/// Scales so the loudest sample is `peak`.
void Normalize(std::vector<float>& samples, float peak);
/// Gentle saturation (a tanh curve): linear for small values, reaching ±1 at ±3.
/// (Branch-free: the curve is exactly ±1 at ±3, so clamping first gives the same values.)
inline float SoftClip(float x) {
    x = std::min(3.0f, std::max(-3.0f, x));
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

/// A delay line of `delay` samples: Out() is the sample put in `delay` steps ago
/// (zero at first), In() stores the next one.
class Delay {
public:
    explicit Delay(size_t delay) : buf_(std::max<size_t>(delay, 1), 0.0f) {}
    float Out() const { return buf_[i_]; }
    void In(float x) {
        buf_[i_] = x;
        if (++i_ == buf_.size()) i_ = 0;
    }

private:
    std::vector<float> buf_;
    size_t i_ = 0;
};

/// A small room: three feedback combs in parallel, then two all-passes. Meant to run at
/// half the sample rate (a reverb tail has little above 5 kHz): one call per pair of
/// input samples, averaged, which also damps it a little.
class Room {
public:
    explicit Room(float decay) : decay_(decay) {}
    float Process(float x) {
        float y = 0.0f;
        for (Delay& c : combs_) {  // w[n] = x[n] + decay × w[n − d], heard one delay late
            float past = c.Out();
            c.In(x + decay_ * past);
            y += past * (1.0f / 3.0f);
        }
        for (Delay& a : passes_) {  // w[n] = y[n] + w[n − d] / 2; out = w[n − d] − y[n]
            float past = a.Out();
            a.In(y + 0.5f * past);
            y = past - y;
        }
        return y;
    }

private:
    float decay_;
    Delay combs_[3] = {Delay(279), Delay(319), Delay(356)};
    Delay passes_[2] = {Delay(139), Delay(55)};
};

}  // namespace content::synth
