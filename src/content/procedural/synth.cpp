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
                for (int i = 0; i < kSize; ++i) t[i] += amp * sine_[(static_cast<int64_t>(n) * i) & (kSize - 1)];
            }
            float peak = 0.0f;
            for (float v : t) peak = std::max(peak, std::abs(v));
            for (float& v : t) v /= peak;
        }
}

const float* Wavetables::Table(Wave wave, float hz) const {
    if (wave == Wave::Sine) return sine_.data();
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
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2.0f * std::cos(w0) / a0;
    a2_ = (1.0f - alpha) / a0;
}

void AddWrapped(std::vector<float>& dst, const std::vector<float>& src, int64_t offset, float gain) {
    const int64_t n = static_cast<int64_t>(dst.size());
    if (n == 0) return;
    int64_t pos = ((offset % n) + n) % n;
    size_t i = 0;
    while (i < src.size()) {
        size_t run = std::min<size_t>(src.size() - i, static_cast<size_t>(n - pos));
        float* __restrict d = dst.data() + pos;
        const float* __restrict s = src.data() + i;
        for (size_t k = 0; k < run; ++k) d[k] += s[k] * gain;
        i += run;
        pos = 0;
    }
}

void Normalize(std::vector<float>& samples, float peak) {
    float max = 0.0f;
    for (float v : samples) max = std::max(max, std::abs(v));
    if (max <= 0.0f) return;
    float k = peak / max;
    for (float& v : samples) v *= k;
}

// Processed a delay-length block at a time: within a block no sample depends on
// another, so the inner loop vectorises.
void FeedbackComb(std::vector<float>& x, size_t delay, float gain) {
    if (delay == 0) return;
    for (size_t base = delay; base < x.size(); base += delay) {
        size_t n = std::min(delay, x.size() - base);
        float* __restrict w = x.data() + base;
        const float* __restrict past = x.data() + base - delay;
        for (size_t k = 0; k < n; ++k) w[k] += gain * past[k];
    }
}

std::vector<float> Room(std::vector<float>& x, float decay) {
    // Runs at half the sample rate: a reverb tail has little above 5 kHz, and this
    // halves the work. Averaging pairs on the way down also damps it a little.
    const size_t combs[3] = {279, 319, 356};
    const size_t passes[2] = {139, 55};
    const size_t half = x.size() / 2;
    std::vector<float> in(half);
    for (size_t i = 0; i < half; ++i) in[i] = 0.5f * (x[2 * i] + x[2 * i + 1]);
    std::vector<float> y(half, 0.0f), w(half);
    for (size_t d : combs) {
        std::copy(in.begin(), in.end(), w.begin());
        FeedbackComb(w, d, decay);
        float* __restrict out = y.data() + d;
        const float* __restrict src = w.data();
        for (size_t i = 0; i + d < half; ++i) out[i] += src[i] * (1.0f / 3.0f);
    }
    // All-pass: w[n] = y[n] + g w[n - d]; out[n] = w[n - d] - y[n].
    for (size_t d : passes) {
        std::copy(y.begin(), y.end(), w.begin());
        FeedbackComb(w, d, 0.5f);
        for (size_t i = 0; i < half; ++i) y[i] = (i >= d ? w[i - d] : 0.0f) - y[i];
    }
    // Back up to the full rate, linearly.
    std::vector<float> out(x.size(), 0.0f);
    for (size_t i = 0; i < half; ++i) {
        out[2 * i] = y[i];
        out[2 * i + 1] = 0.5f * (y[i] + (i + 1 < half ? y[i + 1] : y[i]));
    }
    if (x.size() % 2 == 1 && half > 0) out.back() = y[half - 1];
    return out;
}

}  // namespace content::synth
