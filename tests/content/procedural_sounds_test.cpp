// Procedural sounds: each clip has its length, is audible but not clipped,
// loops without a click where it is made to loop, and is the same every run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/procedural/music.hpp"
#include "content/procedural/procedural_assets.hpp"
#include "content/procedural/sound_effects.hpp"
#include "content/procedural/synth.hpp"

namespace content {
namespace {

// Measures the samples of the generated audio, with one table of expected clips driving the first
// three tests. Its loops flag sends a row either to the test that compares the two ends of the
// clip with each other, or to the one that wants both ends near zero. MeanStep supplies the clip's
// own roughness as the yardstick for the join. The remaining tests name their clips or generators
// directly.
struct Expected {
    const char* name;
    float minSeconds;
    float maxSeconds;
    bool loops;
};

// The first test compares the number of rows with ClipNames(), so a newly registered clip needs a
// row here too. Both length bounds are inclusive.
const Expected kClips[] = {
    {"click", 0.03f, 0.1f, false},      {"countdown", 0.2f, 0.5f, false},
    {"start_horn", 0.5f, 1.5f, false},  {"checkpoint", 0.4f, 1.5f, false},
    {"crash", 0.4f, 1.5f, false},       {"engine_loop", 0.5f, 3.0f, true},
    {"skid_loop", 0.5f, 3.0f, true},    {"music_menu", 30.0f, 90.0f, true},
    {"music_race", 30.0f, 90.0f, true},
    {"car_engine1_on", 1.0f, 1.5f, true},  {"car_engine1_off", 1.0f, 1.5f, true},
    {"car_engine2_on", 1.0f, 1.5f, true},  {"car_engine2_off", 1.0f, 1.5f, true},
    {"car_engine3_on", 1.0f, 1.5f, true},  {"car_engine3_off", 1.0f, 1.5f, true},
    {"surface_rumble", 1.0f, 2.0f, true},  {"wind_rush", 1.0f, 3.0f, true},
    {"barrier_scrape", 0.5f, 1.5f, true},  {"gear_shift", 0.1f, 0.3f, false},
};

// Root mean square on a scale where 1 is full 16-bit amplitude. The squares are summed in double,
// and the clip must have samples, since their count is the divisor.
float Rms(const engine::AudioClip& c) {
    double s = 0;
    for (int16_t v : c.pcm()) s += double(v) * v;
    return static_cast<float>(std::sqrt(s / c.samples()) / 32768.0);
}

// Typical size of one sample-to-sample step in the clip.
float MeanStep(const engine::AudioClip& c) {
    // n samples have n - 1 steps, so the loop starts at 1 to look back and the clip needs at least
    // two samples.
    double s = 0;
    for (size_t i = 1; i < c.samples(); ++i) s += std::abs(c.Sample(i) - c.Sample(i - 1));
    return static_cast<float>(s / (c.samples() - 1));
}

TEST(ProceduralSoundsTest, EveryClipHasItsLengthAndIsAudibleButNotClipped) {
    EXPECT_EQ(ProceduralAssets::ClipNames().size(), std::size(kClips));
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e.name);
        engine::AudioClipPtr c = ProceduralAssets::Clip(e.name);
        // Stops the test on a missing clip, before the lines below dereference it.
        ASSERT_TRUE(c);
        EXPECT_EQ(c->name(), e.name);
        EXPECT_EQ(c->frequency(), synth::kRate);
        EXPECT_GE(c->length(), e.minSeconds);
        EXPECT_LE(c->length(), e.maxSeconds);
        EXPECT_EQ(ProceduralAssets::ClipLoops(e.name), e.loops);
        EXPECT_GT(Rms(*c), 0.03f) << "nearly silent";
        int16_t peak = 0;
        size_t railed = 0;
        for (int16_t v : c->pcm()) {
            peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(v)));
            // Compared as int, where the magnitude of -32768 is 32768, so a sample on the negative
            // rail is counted even though that magnitude does not fit the int16_t peak.
            railed += std::abs(v) >= 32700;
        }
        EXPECT_LT(peak, 32700) << "clipped";
        EXPECT_EQ(railed, 0u);
        EXPECT_GT(peak, 8000) << "too quiet at its loudest";
    }
}

TEST(ProceduralSoundsTest, LoopsJoinWithoutAClick) {
    for (const Expected& e : kClips) {
        if (!e.loops) continue;
        SCOPED_TRACE(e.name);
        engine::AudioClipPtr c = ProceduralAssets::Clip(e.name);
        // When the clip repeats, sample 0 follows the last sample, so this is the step heard at
        // the join.
        float jump = std::abs(c->Sample(0) - c->Sample(c->samples() - 1));
        // The limit grows with the clip's roughness: a mean step of 0.02 allows a jump of 0.09.
        // The fixed 0.01 leaves a very smooth clip some room.
        EXPECT_LT(jump, 4.0f * MeanStep(*c) + 0.01f) << "end-to-start jump";
    }
}

TEST(ProceduralSoundsTest, OneShotsStartAndEndQuietly) {
    for (const Expected& e : kClips) {
        if (e.loops) continue;
        SCOPED_TRACE(e.name);
        engine::AudioClipPtr c = ProceduralAssets::Clip(e.name);
        EXPECT_LT(std::abs(c->Sample(0)), 0.02f);
        EXPECT_LT(std::abs(c->Sample(c->samples() - 1)), 0.02f);
    }
}

TEST(ProceduralSoundsTest, MusicIsMusicNotATone) {
    // A bare tone or noise has no rhythm: the loudness of each beat-long slice of a
    // song with drums swings strongly within the beat.
    for (const char* name : {"music_menu", "music_race"}) {
        SCOPED_TRACE(name);
        engine::AudioClipPtr c = ProceduralAssets::Clip(name);
        const size_t slice = synth::kRate / 40;  // 25 ms
        float loudest = 0, quietest = 1;
        // Only whole slices within the first eighth of the song are measured.
        for (size_t start = 0; start + slice < c->samples() / 8; start += slice) {
            double s = 0;
            for (size_t i = start; i < start + slice; ++i) s += c->Sample(i) * c->Sample(i);
            float rms = static_cast<float>(std::sqrt(s / slice));
            loudest = std::max(loudest, rms);
            quietest = std::min(quietest, rms);
        }
        // A ratio does not depend on the overall volume: 0.2 against 0.08 passes, as 0.2 is more
        // than 0.16.
        EXPECT_GT(loudest, 2.0f * quietest) << "no beat to be heard";
    }
}

TEST(ProceduralSoundsTest, GenerationIsDeterministic) {
    EXPECT_EQ(sounds::EngineLoop(), sounds::EngineLoop());
    EXPECT_EQ(sounds::Click(), sounds::Click());
    EXPECT_EQ(music::MenuLoop(), music::MenuLoop());
    // Compares the pointers, so equal samples in two separate clips would not be enough.
    EXPECT_EQ(ProceduralAssets::Clip("click"), ProceduralAssets::Clip("click")) << "one shared clip per name";
}

TEST(ProceduralSoundsTest, UnknownNameGivesNoClip) {
    EXPECT_EQ(ProceduralAssets::Clip("no_such_sound"), nullptr);
}

}  // namespace
}  // namespace content
