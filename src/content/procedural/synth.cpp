/*
 * Provides the oscillator tables, band-pass coefficients, circular mixing and peak levelling
 * behind the generated sounds. The tables are built once, on the first Get, and the sine must be
 * filled first because the other waves are summed from it.
 */
#include "content/procedural/synth.hpp"

#include <algorithm>

namespace content::synth {

const Wavetables& Wavetables::Get() {
    static const Wavetables tables;
    return tables;
}

Wavetables::Wavetables() {
    sine_.resize(kSize);
    for (int i = 0; i < kSize; ++i) sine_[i] = std::sin(kTwoPi * i / kSize);
    // Harmonic n of a table point i is sine_[(n * i) mod size]: exact and cheap.
    for (int w = 0; w < 3; ++w)
        for (int b = 0; b < kBands; ++b) {
            int harmonics = 1 << b;
            std::vector<float>& t = tables_[w][b];
            t.assign(kSize, 0.0f);
            for (int n = 1; n <= harmonics; ++n) {
                float amp = 0.0f;
                if (w == 0) amp = 1.0f / n;                        // saw
                else if (w == 1) amp = n % 2 == 1 ? 1.0f / n : 0.0f;  // square
                else amp = 1.0f / (n * n);                         // soft (rounded triangle-ish)
                if (amp == 0.0f) continue;
                // The mask stands in for a modulo only while kSize is a power of two. The 64-bit
                // product keeps n * i from overflowing.
                for (int i = 0; i < kSize; ++i) t[i] += amp * sine_[(static_cast<int64_t>(n) * i) & (kSize - 1)];
            }
            float peak = 0.0f;
            for (float v : t) peak = std::max(peak, std::abs(v));
            for (float& v : t) v /= peak;
        }
}

const float* Wavetables::Table(Wave wave, float hz) const {
    if (wave == Wave::Sine) return sine_.data();
    // Keeps harmonics below 10 kHz to avoid aliasing: 880 Hz allows 11, so the 8-harmonic band is
    // chosen if kBands reaches it. Above 10 kHz band 0, the bare fundamental, remains.
    int allowed = static_cast<int>(10000.0f / std::max(hz, 1.0f));
    int band = 0;
    while (band + 1 < kBands && (1 << (band + 1)) <= allowed) ++band;
    int w = wave == Wave::Saw ? 0 : wave == Wave::Square ? 1 : 2;
    return tables_[w][band].data();
}

BandPass::BandPass(float hz, float q) {
    float w0 = kTwoPi * hz / kRate;
    float alpha = std::sin(w0) / (2.0f * q);
    float a0 = 1.0f + alpha;
    // Dividing by a0 normalises the filter, whose gain is 1 at hz. The middle input coefficient is
    // zero, hence no b1_.
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2.0f * std::cos(w0) / a0;
    a2_ = (1.0f - alpha) / a0;
}

void AddWrapped(std::vector<float>& dst, const std::vector<float>& src, int64_t offset, float gain) {
    AddWrapped(dst.data(), dst.size(), src, offset, gain);
}

void AddWrapped(float* dst, size_t size, const std::vector<float>& src, int64_t offset, float gain) {
    const int64_t n = static_cast<int64_t>(size);
    if (n == 0) return;
    // Handles negative offsets: with n = 10, -3 becomes 7.
    int64_t pos = ((offset % n) + n) % n;
    size_t i = 0;
    while (i < src.size()) {
        // Copies up to the seam and then restarts at 0, so a source longer than the loop wraps
        // repeatedly. The __restrict pointers require that src and dst do not overlap.
        size_t run = std::min<size_t>(src.size() - i, static_cast<size_t>(n - pos));
        float* __restrict d = dst + pos;
        const float* __restrict s = src.data() + i;
        for (size_t k = 0; k < run; ++k) d[k] += s[k] * gain;
        i += run;
        pos = 0;
    }
}

void Normalize(std::vector<float>& samples, float peak) {
    float max = 0.0f;
    for (float v : samples) max = std::max(max, std::abs(v));
    // Silence has no peak to divide by and is left unchanged.
    if (max <= 0.0f) return;
    float k = peak / max;
    for (float& v : samples) v *= k;
}

}  // namespace content::synth
