#include "content/procedural/car_sounds.hpp"

#include <cmath>

#include "content/procedural/synth.hpp"

namespace content::sounds {
namespace {

using namespace content::synth;

std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

/// One exhaust resonance of a firing pulse: frequency (Hz), decay (1/s), gain.
struct Mode {
    float hz, decay, gain;
};

struct Voice {
    int pulsesPerTurn;
    Mode modes[4];
    float noise;       // breath of each pulse
    float unevenBeat;  // how far the pulses of a group stray from even spacing
    float intakeHz;    // the intake roar's band
    uint32_t seed;
};

const Voice& VoiceOf(int voice) {
    static const Voice kVoices[kEngineVoices] = {
        // Four: bright and raspy.
        {2, {{190, 45, 1.0f}, {560, 95, 0.65f}, {1250, 210, 0.38f}, {2700, 480, 0.2f}}, 0.35f, 0.03f, 1600, 11u},
        // Six: smooth, a touch of howl.
        {3, {{150, 32, 1.0f}, {420, 70, 0.5f}, {950, 150, 0.3f}, {2100, 360, 0.1f}}, 0.2f, 0.015f, 1300, 23u},
        // Eight: deep, with the uneven beat of its firing order.
        {4, {{110, 70, 1.0f}, {270, 95, 0.7f}, {720, 160, 0.32f}, {1700, 320, 0.14f}}, 0.28f, 0.16f, 900, 37u},
    };
    return kVoices[(voice >= 1 && voice <= kEngineVoices) ? voice - 1 : 0];
}

/// The sound of one firing pulse: the resonances ringing down and a burst of breath.
std::vector<float> Pulse(const Voice& v, bool onLoad, Noise& noise) {
    std::vector<float> pulse(static_cast<size_t>(0.07f * kRate));
    for (size_t i = 0; i < pulse.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float x = 0.0f;
        for (const Mode& m : v.modes) {
            // Off load the higher resonances barely ring.
            const float gain = onLoad ? m.gain : m.gain * std::exp(-m.hz / 700.0f);
            x += gain * std::exp(-t * m.decay) * std::sin(kTwoPi * m.hz * t);
        }
        x += v.noise * noise.Next() * std::exp(-t * (onLoad ? 260.0f : 500.0f));
        pulse[i] = x * std::min(1.0f, t * (onLoad ? 4000.0f : 1500.0f));
    }
    return pulse;
}

}  // namespace

std::vector<float> CarEngine(int voice, bool onLoad) {
    const Voice& v = VoiceOf(voice);
    // 1.2 s at 2500 rpm is exactly 50 turns: a whole number of pulses in the loop.
    const float seconds = 1.2f;
    const int turns = static_cast<int>(std::lround(kCarEngineRpm / 60.0f * seconds));
    const int pulses = turns * v.pulsesPerTurn;
    std::vector<float> s = Buffer(seconds);
    Noise noise(v.seed * 7919u + (onLoad ? 1u : 2u));
    const std::vector<float> pulse = Pulse(v, onLoad, noise);
    Noise jitter(v.seed);
    const double spacing = static_cast<double>(s.size()) / pulses;
    for (int k = 0; k < pulses; ++k) {
        // Cylinders differ a little; in a group of four the beat strays by a pattern.
        static const float kBeat[4] = {0.0f, 0.6f, -0.2f, 0.35f};
        const double at = (k + v.unevenBeat * kBeat[k % 4]) * spacing;
        const float gain = 1.0f + 0.1f * jitter.Next() + (k % 2 == 0 ? 0.08f : -0.08f);
        AddWrapped(s, pulse, static_cast<int64_t>(std::lround(at)), gain);
    }
    Normalize(s, 1.0f);
    if (onLoad) {
        // The intake's roar: band-limited noise, made periodic by the warmed-up filter.
        std::vector<float> roar(s.size());
        for (float& r : roar) r = noise.Next();
        BandPass bp(v.intakeHz, 0.9f);
        roar = ProcessLoop(roar, 3000, [&](float x) { return bp.Process(x); });
        Normalize(roar, 1.0f);
        for (size_t i = 0; i < s.size(); ++i) s[i] = SoftClip(s[i] * 1.5f + roar[i] * 0.12f);
        Normalize(s, 0.85f);
    } else {
        // Muffled, with a few pops of unburnt fuel.
        OnePole lp;
        lp.SetCutoff(650.0f);
        s = ProcessLoop(s, 2000, [&](float x) { return lp.Low(x); });
        Noise pops(v.seed + 99u);
        for (int p = 0; p < 5; ++p) {
            const size_t at = static_cast<size_t>((pops.Next() * 0.5f + 0.5f) * (s.size() - 1));
            for (size_t i = 0; i < 400 && at + i < s.size(); ++i)
                s[at + i] += 0.35f * pops.Next() * std::exp(-static_cast<float>(i) / 60.0f);
        }
        Normalize(s, 0.55f);
    }
    return s;
}

std::vector<float> SurfaceRumble() {
    const float seconds = 1.6f;
    std::vector<float> s = Buffer(seconds);
    Noise noise(505u);
    std::vector<float> low(s.size());
    for (float& v : low) v = noise.Next();
    OnePole lp1, lp2;
    lp1.SetCutoff(180.0f);
    lp2.SetCutoff(180.0f);
    low = ProcessLoop(low, 4000, [&](float x) { return lp2.Low(lp1.Low(x)); });
    Normalize(low, 1.0f);
    // Stones and clods: short thumps scattered over the loop.
    std::vector<float> thump(static_cast<size_t>(0.05f * kRate));
    for (size_t i = 0; i < thump.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        thump[i] = std::sin(kTwoPi * 70.0f * t) * std::exp(-t * 60.0f);
    }
    Noise where(506u);
    for (int k = 0; k < 40; ++k)
        AddWrapped(s, thump, static_cast<int64_t>((where.Next() * 0.5f + 0.5f) * s.size()), 0.4f + 0.3f * where.Next());
    // Grit on top.
    std::vector<float> grit(s.size());
    for (float& v : grit) v = noise.Next();
    BandPass bp(1100.0f, 1.2f);
    grit = ProcessLoop(grit, 3000, [&](float x) { return bp.Process(x); });
    Normalize(grit, 1.0f);
    for (size_t i = 0; i < s.size(); ++i) s[i] = SoftClip(low[i] * 0.9f + s[i] + grit[i] * 0.15f);
    Normalize(s, 0.7f);
    return s;
}

std::vector<float> WindRush() {
    const float seconds = 2.0f;
    std::vector<float> s = Buffer(seconds);
    Noise noise(606u);
    for (float& v : s) v = noise.Next();
    BandPass low(420.0f, 0.6f), high(1300.0f, 0.9f);
    std::vector<float> a = ProcessLoop(s, 4000, [&](float x) { return low.Process(x); });
    std::vector<float> b = ProcessLoop(s, 4000, [&](float x) { return high.Process(x); });
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Gusts: slow swells that repeat a whole number of times per loop.
        const float gust = 0.75f + 0.25f * std::sin(kTwoPi * t * 1.5f) * std::sin(kTwoPi * t * 0.5f + 0.7f);
        s[i] = gust * (a[i] + 0.35f * b[i]);
    }
    Normalize(s, 0.6f);
    return s;
}

std::vector<float> BarrierScrape() {
    const float seconds = 1.0f;
    std::vector<float> s = Buffer(seconds);
    Noise noise(707u);
    std::vector<float> raw(s.size());
    for (float& v : raw) v = noise.Next();
    BandPass b1(2300.0f, 6.0f), b2(3700.0f, 7.0f), b3(5200.0f, 5.0f), grind(160.0f, 1.5f);
    std::vector<float> ring = ProcessLoop(raw, 3000, [&](float x) {
        return b1.Process(x) + 0.7f * b2.Process(x) + 0.4f * b3.Process(x);
    });
    std::vector<float> low = ProcessLoop(raw, 3000, [&](float x) { return grind.Process(x); });
    Normalize(ring, 1.0f);
    Normalize(low, 1.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float judder = 0.7f + 0.3f * std::sin(kTwoPi * 23.0f * t);  // 23 judders a loop
        s[i] = SoftClip(judder * (ring[i] * 0.8f + low[i] * 0.6f));
    }
    Normalize(s, 0.7f);
    return s;
}

std::vector<float> GearShift() {
    std::vector<float> s = Buffer(0.16f);
    Noise noise(808u);
    OnePole hp;
    hp.SetCutoff(1800.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float clunk = std::sin(kTwoPi * (110.0f - 200.0f * t) * t) * std::exp(-t * 45.0f);
        const float click = hp.High(noise.Next()) * std::exp(-t * 300.0f) * 0.5f;
        const float late = t > 0.05f ? hp.High(noise.Next()) * std::exp(-(t - 0.05f) * 400.0f) * 0.3f : 0.0f;
        s[i] = clunk + click + late;
    }
    for (size_t i = 0; i < 20 && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / 20.0f;
    Normalize(s, 0.6f);
    return s;
}

}  // namespace content::sounds
