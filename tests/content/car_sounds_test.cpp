// The cars' engine voices: each of the three beats at its own firing rate,
// and the open throttle is louder than the shut one.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/procedural/car_sounds.hpp"
#include "content/procedural/synth.hpp"

namespace content {
namespace {

/// The lag (in samples) between `minLag` and `maxLag` at which the clip's loudness
/// (its energy over half a millisecond, mean removed) looks most like itself.
int StrongestPeriod(const std::vector<float>& s, int minLag, int maxLag) {
    std::vector<double> e(s.size(), 0.0);
    const int w = 11;
    double mean = 0;
    for (size_t i = 0; i + w < s.size(); ++i) {
        for (int k = 0; k < w; ++k) e[i] += s[i + k] * s[i + k];
        mean += e[i];
    }
    mean /= s.size();
    for (double& v : e) v -= mean;
    int best = minLag;
    double bestScore = -1e30;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double score = 0;
        for (size_t i = 0; i + lag < e.size(); ++i) score += e[i] * e[i + lag];
        if (score > bestScore) bestScore = score, best = lag;
    }
    return best;
}

double Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += v * v;
    return std::sqrt(sum / s.size());
}

TEST(CarSoundsTest, EachVoiceFiresAtItsOwnRate) {
    // At the recording rpm a turn takes kRate / (2500 / 60) = 529 samples. The four
    // fires twice a turn, the six three times (evenly); the eight four times, unevenly,
    // so its beat repeats once a turn rather than with every pulse.
    const float turn = synth::kRate / (sounds::kCarEngineRpm / 60.0f);
    const struct {
        int voice;
        float period;  // samples
    } cases[] = {{1, turn / 2}, {2, turn / 3}, {3, turn}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.voice);
        const std::vector<float> s = sounds::CarEngine(c.voice, true);
        // Between two thirds and one and a half times the period (not its multiples).
        const int found = StrongestPeriod(s, static_cast<int>(c.period * 2 / 3), static_cast<int>(c.period * 3 / 2));
        EXPECT_NEAR(found, c.period, c.period * 0.04) << "samples per beat";
    }
}

TEST(CarSoundsTest, AnOpenThrottleIsLouderThanAShutOne) {
    for (int voice = 1; voice <= sounds::kEngineVoices; ++voice) {
        SCOPED_TRACE(voice);
        EXPECT_GT(Rms(sounds::CarEngine(voice, true)), 1.4 * Rms(sounds::CarEngine(voice, false)));
    }
}

}  // namespace
}  // namespace content
