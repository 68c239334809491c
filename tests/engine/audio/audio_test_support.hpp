/*
 * Makes sound measurable: a mono loopback device is opened, a fresh world is stepped frame by
 * frame, and the mixed samples come back as plain numbers. A test usually builds a tone with Sine,
 * gives it to MakeSource, starts it, and passes what Run returns to Rms for loudness or
 * ZeroCrossings for pitch. Pause and global volume are static state that outlives a world, so the
 * fixture resets them before and after each test.
 */
#pragma once
// Shared fixture of the audio tests: a loopback device to read the mix from,
// a fresh world, and signal measurements.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine::testing {

constexpr int kRate = 44100;
constexpr float kFrame = 1.0f / 60.0f;

inline AudioClipPtr Sine(float hz, float seconds, float amplitude = 0.5f, int rate = kRate) {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / rate);
    return AudioClip::Create("sine", s, rate);
}

inline float Rms(const std::vector<float>& s) {
    if (s.empty()) return 0.0f;
    double sum = 0.0;
    for (float x : s) sum += double(x) * x;
    return static_cast<float>(std::sqrt(sum / s.size()));
}

inline int ZeroCrossings(const std::vector<float>& s) {
    int n = 0;
    // Starting at 1 skips empty and one-sample input. An exact zero counts as positive, so
    // touching zero from above is no crossing.
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++n;
    return n;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        ASSERT_TRUE(AudioDevice::OpenLoopback(kRate, 1));
        AudioSystem::SetPaused(false);
        AudioSystem::SetVolume(1.0f);
        world_ = std::make_unique<World>();
    }
    void TearDown() override {
        // The world goes first, so its sources are destroyed while the device is still open.
        world_.reset();
        AudioSystem::SetPaused(false);
        AudioSystem::SetVolume(1.0f);
        AudioDevice::Close();
    }

    World& world() { return *world_; }

    AudioSource* MakeSource(const AudioClipPtr& clip, bool loop = false) {
        GameObject* go = world().CreateGameObject("speaker");
        auto* s = go->AddComponent<AudioSource>();
        // Leaves starting to the test, which calls Play when it is ready.
        s->playOnAwake = false;
        s->clip = clip;
        s->loop = loop;
        return s;
    }

    /// Runs frames for about `seconds` and mixes the same span of output; returns the mix.
    std::vector<float> Run(float seconds) {
        std::vector<float> out;
        int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            world().Frame(kFrame);
            // One frame's worth of samples, 44100 / 60 = 735, so the mix advances in step with the
            // world's clock.
            std::vector<float> chunk = AudioDevice::RenderLoopback(static_cast<int>(kRate * kFrame));
            out.insert(out.end(), chunk.begin(), chunk.end());
        }
        return out;
    }

private:
    std::unique_ptr<World> world_;
};

}  // namespace engine::testing
