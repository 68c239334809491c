/*
 * Synthesises the effects as mono float buffers, each filled sample by sample from oscillators and
 * noise under decaying envelopes and then scaled to its own peak. The one-shots pass through
 * FadeEnds before Normalize. The two loops must not be faded, since that would leave a dip at the
 * seam; they are built from parts that repeat exactly over the buffer. Noise generators have fixed
 * seeds, so adding or reordering calls to Next changes the resulting samples.
 */
#include "content/procedural/sound_effects.hpp"

#include "content/procedural/synth.hpp"

namespace content::sounds {
namespace {

using namespace content::synth;

// The buffer starts silent, which AddBell and AddWrapped need because they add to what is there.
std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

// A short fade at both ends so one-shots start and stop without a click.
void FadeEnds(std::vector<float>& s, float inSeconds, float outSeconds) {
    // The first and last samples are multiplied by 0. A zero-length fade skips its loop, so
    // nothing is divided by zero, and the size checks cover clips shorter than the fade.
    size_t in = static_cast<size_t>(inSeconds * kRate), out = static_cast<size_t>(outSeconds * kRate);
    for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

// A bell: two-operator FM with a decaying index.
void AddBell(std::vector<float>& s, float startSeconds, float hz, float gain, float decay) {
    size_t start = static_cast<size_t>(startSeconds * kRate);
    float pc = 0.0f, pm = 0.0f;
    const float* sine = Wavetables::Get().Table(Wave::Sine, hz);
    for (size_t i = start; i < s.size(); ++i) {
        float t = static_cast<float>(i - start) / kRate;
        // The modulation depth starts at 2.2 and decays quickly, so the strike is bright and the
        // tail settles towards a pure tone.
        float index = 2.2f * std::exp(-t * 7.0f);
        float m = Lookup(sine, pm);
        // Phases are counted in cycles, and 0.159 is about 1 / (2 pi), which converts the index
        // from radians. The sum can be negative; subtracting the floor still wraps it, so -0.2
        // becomes 0.8.
        float phase = pc + index * m * 0.159f;
        phase -= std::floor(phase);
        float env = std::exp(-t * decay) * std::min(1.0f, t * 400.0f);
        s[i] += gain * env * Lookup(sine, phase);
        pc += hz / kRate;
        pc -= std::floor(pc);
        // The modulator runs at 3.5 times the carrier, and that fractional ratio gives the
        // inharmonic partials of a bell.
        pm += 3.5f * hz / kRate;
        pm -= std::floor(pm);
    }
}

}  // namespace

std::vector<float> Click() {
    std::vector<float> s = Buffer(0.06f);
    Noise noise(101u);
    OnePole hp;
    hp.SetCutoff(2500.0f);
    const float* sine = Wavetables::Get().Table(Wave::Sine, 1600.0f);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float tick = hp.High(noise.Next()) * std::exp(-t * 450.0f);
        float body = Lookup(sine, phase) * std::exp(-t * 90.0f) * 0.6f;
        // The pitch glides down by 5000 Hz per second, from 1600 Hz to 1300 Hz at the end of the
        // 0.06 s.
        phase += (1600.0f - 500.0f * t * 10.0f) / kRate;
        phase -= std::floor(phase);
        s[i] = tick + body;
    }
    FadeEnds(s, 0.0005f, 0.01f);
    Normalize(s, 0.7f);
    return s;
}

std::vector<float> CountdownBeat() {
    std::vector<float> s = Buffer(0.3f);
    const float hz = 880.0f;
    const float* soft = Wavetables::Get().Table(Wave::Soft, hz);
    const float* square = Wavetables::Get().Table(Wave::Square, hz);
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Rises in about 3 ms, holds until 0.16 s and then decays to about 3 percent at 0.3 s,
        // which leaves FadeEnds little to remove.
        float env = std::min(1.0f, t * 300.0f) * (t < 0.16f ? 1.0f : std::exp(-(t - 0.16f) * 25.0f));
        s[i] = env * (0.75f * Lookup(soft, phase) + 0.25f * Lookup(square, phase));
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
    FadeEnds(s, 0.002f, 0.02f);
    Normalize(s, 0.75f);
    return s;
}

std::vector<float> StartHorn() {
    std::vector<float> s = Buffer(0.9f);
    const float tones[2] = {880.0f, 1108.7f};  // A5 and C#6: a bright major third
    OnePole lp1, lp2;
    lp1.SetCutoff(2600.0f);
    lp2.SetCutoff(3200.0f);
    float phase[4] = {0, 0, 0.3f, 0.6f};
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float x = 0.0f;
        for (int k = 0; k < 4; ++k) {
            // The second pair is 0.4 percent sharp: 883.52 Hz against 880 Hz beats about 3.5 times
            // a second, which thickens the horn.
            float hz = tones[k % 2] * (k < 2 ? 1.0f : 1.004f);  // a second, slightly sharp pair
            x += Lookup(Wavetables::Get().Table(Wave::Saw, hz), phase[k]);
            phase[k] += hz / kRate;
            phase[k] -= std::floor(phase[k]);
        }
        // The release is a straight line that reaches 0 at 0.72 + 0.18 = 0.9 s, the end of the
        // buffer.
        float env = std::min(1.0f, t * 60.0f) * (t < 0.72f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.72f) / 0.18f));
        s[i] = SoftClip(lp2.Low(lp1.Low(x * 0.5f)) * 1.5f) * env;
    }
    FadeEnds(s, 0.002f, 0.02f);
    Normalize(s, 0.8f);
    return s;
}

std::vector<float> CheckpointChime() {
    std::vector<float> s = Buffer(0.9f);
    AddBell(s, 0.0f, NoteHz(88), 0.6f, 6.0f);   // E6
    // Added on top of the first bell, which is still ringing at 0.09 s.
    AddBell(s, 0.09f, NoteHz(95), 0.7f, 5.0f);  // B6
    FadeEnds(s, 0.001f, 0.05f);
    Normalize(s, 0.75f);
    return s;
}

std::vector<float> EngineLoop() {
    // Firing pulses of a four-cylinder four-stroke: two per revolution. Each pulse rings
    // the exhaust's resonances; pulses differ a little (and alternate cylinders more),
    // which gives the low burble. 1.2 s at 2500 rpm is exactly 100 pulses.
    const float rpm = kEngineLoopRpm;
    const float pulsesPerSecond = rpm / 60.0f * 2.0f;
    std::vector<float> s = Buffer(1.2f);
    // 2500 / 60 * 2 is 83.33 pulses a second, times 1.2 s makes 100. Rounding guards against a
    // float product just under 100. The count should stay even, or the alternating gain below
    // would repeat a cylinder at the seam.
    const int pulses = static_cast<int>(std::lround(pulsesPerSecond * 1.2f));
    // One pulse shape: damped resonances and a burst of noise.
    std::vector<float> pulse(static_cast<size_t>(0.06f * kRate));
    Noise noise(202u);
    // Each row holds a frequency in Hz, a decay rate per second and an amplitude.
    const float modes[4][3] = {{170.0f, 35.0f, 1.0f}, {410.0f, 80.0f, 0.55f}, {880.0f, 160.0f, 0.3f},
                               {1900.0f, 400.0f, 0.12f}};
    for (size_t i = 0; i < pulse.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float x = 0.0f;
        for (const auto& m : modes) x += m[2] * std::exp(-t * m[1]) * std::sin(kTwoPi * m[0] * t);
        x += 0.25f * noise.Next() * std::exp(-t * 300.0f);
        pulse[i] = x * std::min(1.0f, t * 3000.0f);
    }
    Noise jitter(203u);
    for (int k = 0; k < pulses; ++k) {
        float gain = 1.0f + 0.12f * jitter.Next() + (k % 2 == 0 ? 0.1f : -0.1f);
        // Each position is worked out from k and not by adding up a step, so rounding errors do
        // not accumulate. Pulses start 0.012 s apart but last 0.06 s, so about five overlap, and
        // the tails of the last ones wrap round to the start.
        int64_t at = static_cast<int64_t>(std::lround(k * static_cast<double>(s.size()) / pulses));
        AddWrapped(s, pulse, at, gain);
    }
    // Intake hiss, band-limited noise, made periodic by the warmed-up filter.
    std::vector<float> hiss(s.size());
    for (float& h : hiss) h = noise.Next();
    BandPass bp(1200.0f, 0.8f);
    hiss = ProcessLoop(hiss, 2000, [&](float x) { return bp.Process(x); });
    // Level the pulses first so the saturation only rounds the peaks off.
    Normalize(s, 1.0f);
    Normalize(hiss, 1.0f);
    for (size_t i = 0; i < s.size(); ++i) s[i] = SoftClip(s[i] * 1.2f + hiss[i] * 0.06f);
    Normalize(s, 0.8f);
    return s;
}

std::vector<float> SkidLoop() {
    const float seconds = 1.5f;
    std::vector<float> s = Buffer(seconds);
    // Squeal: a tone whose wobble and level repeat a whole number of times per loop.
    const float f0 = 1150.0f;              // 1725 cycles in the loop
    const float wobbleHz = 4.0f / seconds;  // 4 wobbles per loop
    const float* sine = Wavetables::Get().Table(Wave::Sine, f0);
    Noise noise(303u);
    std::vector<float> scrub(s.size());
    for (float& v : scrub) v = noise.Next();
    BandPass bp1(1500.0f, 1.8f), bp2(3100.0f, 2.5f);
    scrub = ProcessLoop(scrub, 3000, [&](float x) { return bp1.Process(x) + 0.5f * bp2.Process(x); });
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // Over 1.5 s the tone completes 1725 cycles and the wobble 4, so the phase ends where it
        // began. The wobble shifts the phase by up to 2 cycles, which swings the pitch about 33 Hz
        // either way.
        float phase = f0 * t + 2.0f * std::sin(kTwoPi * wobbleHz * t);
        phase -= std::floor(phase);
        float phase2 = 2.0f * phase;
        phase2 -= std::floor(phase2);
        // The level stays between 0.5 and 1. Its two sines repeat 3 and 5 times per loop, so it
        // closes at the seam as well.
        float level = 0.75f + 0.25f * std::sin(kTwoPi * (3.0f / seconds) * t) *
                                   std::sin(kTwoPi * (5.0f / seconds) * t + 1.0f);
        float tone = Lookup(sine, phase) + 0.35f * Lookup(sine, phase2);
        s[i] = SoftClip(level * (0.45f * tone + 0.9f * scrub[i]));
    }
    Normalize(s, 0.7f);
    return s;
}

std::vector<float> CrashThump() {
    std::vector<float> s = Buffer(0.8f);
    Noise noise(404u);
    OnePole lp;
    lp.SetCutoff(900.0f);
    const float clank[4] = {523.0f, 1187.0f, 1789.0f, 2467.0f};
    float phase = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float hz = 35.0f + 90.0f * std::exp(-t * 12.0f);
        // The pitch falls from 125 Hz towards 35 Hz, so the phase has to be accumulated; hz * t
        // would give the wrong frequency while hz changes.
        phase += hz / kRate;
        phase -= std::floor(phase);
        float boom = std::sin(kTwoPi * phase) * std::exp(-t * 6.0f);
        float crunch = lp.Low(noise.Next()) * std::exp(-t * 9.0f) * 1.4f;
        float metal = 0.0f;
        // Higher partials die faster, at rates of 7, 10, 13 and 16 per second, and k also offsets
        // their phases so they do not all start at zero.
        for (int k = 0; k < 4; ++k) metal += std::sin(kTwoPi * clank[k] * t + k) * std::exp(-t * (7.0f + 3.0f * k));
        s[i] = SoftClip(boom + crunch + 0.12f * metal) * std::min(1.0f, t * 2000.0f);
    }
    FadeEnds(s, 0.0005f, 0.05f);
    Normalize(s, 0.9f);
    return s;
}

}  // namespace content::sounds
