// A car's sounds through the loopback device: the engine's pitch follows the
// rpm, the car falls silent under the pause and with the sound off, the tyres
// squeal when they slide, the surface rumbles off the road, blows thump as
// hard as they hit, and cars out of earshot hold no sound.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "carvex/car_fixture.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "game/audio/car_audio.hpp"
#include "game/presentation/road_surface.hpp"

namespace {

using namespace carvex_test;

// Drives a simulated car and measures what its sounds do to the mix. The fixture opens a loopback
// device, gives the car synthetic clips and puts a listener near it; driver->script then sets the
// pedals and gear, and Listen steps the world and pulls the mix frame by frame. Tests judge either
// the samples, through Rms and BeatRate, or the levels CarAudio reports. MakeNoisyCar has to come
// before anything that uses the car, audio or ears.
constexpr int kRate = 22050;

engine::AudioClipPtr Clip(const std::vector<float>& s, const char* name) {
    // The clip's rate equals the device's kRate, so a pitch of 1 plays it sample for sample; keep
    // the two the same.
    return engine::AudioClip::Create(name, s, 22050);
}

/// Engine speed the test's engine loop stands for, rpm.
constexpr float kClipRpm = 2500.0f;

/// An engine-like loop: a firing pulse twice a turn at kClipRpm (83 a second), 1.2 s.
std::vector<float> PulseTrain(float gain) {
    std::vector<float> s(static_cast<size_t>(1.2f * kRate));
    // 22050 / 83.33 = 264.6 samples. The 26460 samples of the clip hold exactly 100 periods, so
    // the loop joins without a broken pulse.
    const float period = kRate / (kClipRpm / 60.0f * 2.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        // Time in seconds since the last pulse began. Taking the remainder in floats keeps the
        // fractional period, so the beat does not drift.
        const float t = std::fmod(static_cast<float>(i), period) / kRate;
        // A 180 Hz ring that has died to about a quarter by the next pulse 12 ms later, which
        // leaves a clear beat for BeatRate to count.
        s[i] = gain * std::exp(-t * 120.0f) * std::sin(6.2832f * 180.0f * t);
    }
    return s;
}

class CarAudioTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running without a device.
        ASSERT_TRUE(engine::AudioDevice::OpenLoopback(kRate, 1));
        engine::AudioSystem::SetPaused(false);
        engine::AudioSystem::SetVolume(1.0f);
    }
    void TearDown() override {
        engine::AudioSystem::SetPaused(false);
        engine::AudioDevice::Close();
    }
    /// The car, its sounds (engine voice 1 only unless `everything`) and a listener riding 6 m behind.
    void MakeNoisyCar(bool everything = false) {
        MakeCar();
        audio = car->AddComponent<game::CarAudio>();
        audio->engineOnLoad = Clip(PulseTrain(0.8f), "on");
        audio->engineOffLoad = Clip(PulseTrain(0.4f), "off");
        audio->clipRpm = kClipRpm;
        audio->playerCar = true;
        if (everything) {
            // Constant samples will do, because the tests read these sounds' levels from CarAudio
            // instead of listening for them.
            audio->tyreSqueal = Clip(std::vector<float>(kRate, 0.3f), "squeal");
            audio->surfaceRumble = Clip(std::vector<float>(kRate, 0.3f), "rumble");
            audio->impact = Clip(std::vector<float>(kRate / 4, 0.3f), "thump");
        }
        ears = world.CreateGameObject("_GameCamera");
        // Riding with the car keeps the distance fixed, so changes in loudness come from the
        // engine and not from the car driving away.
        ears->transform().SetParent(&car->transform(), false);
        ears->transform().SetLocalPosition({0, 2, -6});
        ears->AddComponent<engine::AudioListener>();
    }
    /// Runs `seconds` of game time, mixing along; returns the mix.
    std::vector<float> Listen(float seconds) {
        std::vector<float> out;
        const double end = world.time.time + seconds;
        // The small margin keeps rounding in the summed frame times from adding one more frame.
        while (world.time.time < end - 1e-6) {
            Frame();
            auto chunk = engine::AudioDevice::RenderLoopback(kRate / 60);
            out.insert(out.end(), chunk.begin(), chunk.end());
            // With timeScale at 0 the end time is never reached, so the loop stops after just over
            // a second of sound, 61 chunks of 367 samples, whatever length was asked for.
            if (world.time.timeScale == 0.0f && out.size() > kRate) break;  // time stands still
        }
        return out;
    }
    static float Rms(const std::vector<float>& s) {
        double sum = 0;
        for (float v : s) sum += double(v) * v;
        return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / s.size()));
    }
    /// Upward zero crossings per second, after a low-pass that keeps the firing beat.
    static float BeatRate(const std::vector<float>& s) {
        float y = 0, last = 0;
        int n = 0;
        for (float x : s) {
            // A one-pole low-pass at roughly 180 Hz, which smooths out the finer ripple that would
            // add crossings of its own.
            y += 0.05f * (x - y);
            if (last < 0 && y >= 0) ++n;
            last = y;
        }
        // Crossings divided by the mix's length in seconds: 60 in 13230 samples (0.6 s) gives 100.
        // The mix must not be empty.
        return n * static_cast<float>(kRate) / s.size();
    }

    game::CarAudio* audio = nullptr;
    engine::GameObject* ears = nullptr;
};

TEST_F(CarAudioTest, TheEngineVoiceRisesWithTheRpm) {
    MakeNoisyCar();
    driver->script = [](Carvex::DriverInput& in) { in.targetGear = Carvex::kNeutralGear; };  // standing, idling
    Listen(1.0f);
    const float idleRpm = drivetrain->rpm();
    // Read together with idleRpm, before more time passes, so the two belong to the same moment.
    const float idlePitch = audio->EnginePitch();
    const std::vector<float> idle = Listen(0.6f);
    driver->script = [](Carvex::DriverInput& in) {  // revved in neutral
        in.targetGear = Carvex::kNeutralGear;
        in.throttle = 1;
    };
    Listen(1.5f);
    const float revRpm = drivetrain->rpm();
    const std::vector<float> revved = Listen(0.6f);
    // Guards the checks below: if the engine had not revved up, comparing pitch and beat would
    // prove nothing.
    ASSERT_GT(revRpm, 2.5f * idleRpm);
    EXPECT_NEAR(idlePitch, idleRpm / kClipRpm, 0.05f);
    EXPECT_GT(audio->EnginePitch(), 2.5f * idlePitch);
    EXPECT_FLOAT_EQ(audio->EngineOnLoadSource()->pitch, audio->EnginePitch());
    EXPECT_GT(Rms(idle), 0.01f) << "the idling engine is heard";
    EXPECT_GT(Rms(revved), Rms(idle)) << "louder on the throttle";
    EXPECT_GT(BeatRate(revved), 2.0f * BeatRate(idle)) << "the mix itself beats faster";
}

TEST_F(CarAudioTest, SilentUnderThePauseAndWithTheSoundOff) {
    MakeNoisyCar();
    driver->script = [](Carvex::DriverInput& in) {
        in.targetGear = Carvex::kNeutralGear;
        in.throttle = 0.5f;
    };
    ASSERT_GT(Rms(Listen(1.0f)), 0.01f);
    world.time.timeScale = 0.0f;  // the pause screen
    // Lets what is still sounding die away first, so the next stretch measures only the silence.
    Listen(0.1f);
    EXPECT_LT(Rms(Listen(0.5f)), 1e-4f);
    world.time.timeScale = 1.5f;
    EXPECT_GT(Rms(Listen(0.5f)), 0.01f) << "heard again once the race goes on";
    engine::AudioSystem::SetPaused(true);  // the sound option off
    Listen(0.1f);
    EXPECT_LT(Rms(Listen(0.5f)), 1e-4f);
    engine::AudioSystem::SetPaused(false);
    EXPECT_GT(Rms(Listen(0.5f)), 0.01f);
}

class CarAudioSurfaceTest : public CarAudioTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CarAudioSurfaceTest, LockedWheelsSquealOnTheRoadAndRumbleOffIt) {
    const bool onRoad = GetParam();
    MakeNoisyCar(true);
    auto* road = world.CreateGameObject("_Track")->AddComponent<game::RoadSurface>();
    road->isRoad = [onRoad](const engine::Vec3&, int&) { return onRoad; };
    // With anti-lock on, full braking would keep the wheels turning and there would be no slide to
    // hear.
    dynamics->def.antiLock = false;
    driver->script = [](Carvex::DriverInput& in) {
        in.throttle = 1;
        // Only lifts the gear out of neutral or reverse; a higher gear is left alone.
        if (in.targetGear < Carvex::kFirstGear) in.targetGear = Carvex::kFirstGear;
    };
    Listen(5.0f);
    EXPECT_LT(audio->TyreLevel(), 0.05f) << "no squeal rolling straight";
    if (onRoad) EXPECT_EQ(audio->RumbleLevel(), 0.0f);
    else EXPECT_GT(audio->RumbleLevel(), 0.5f);
    driver->script = [](Carvex::DriverInput& in) { in.brake = 1; };  // locked wheels
    // Kept short so that the car is still sliding when the level is read.
    Listen(0.3f);
    if (onRoad) EXPECT_GT(audio->TyreLevel(), 0.5f);
    else EXPECT_EQ(audio->TyreLevel(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(OnAndOffTheRoad, CarAudioSurfaceTest, ::testing::Bool());

TEST_F(CarAudioTest, BlowsThumpAsHardAsTheyHit) {
    MakeNoisyCar(true);
    // A wall across the pad, 8 m ahead.
    engine::GameObject* wall = world.CreateGameObject("Wall");
    wall->transform().SetPosition({0, 1, 8});
    wall->AddComponent<engine::BoxCollider>()->size = {20, 2, 1};
    std::vector<float> volumes;
    for (float kmh : {12.0f, 50.0f}) {
        // The count runs on across both speeds, so each run compares with its own start.
        const int before = audio->ImpactCount();
        // Position, heading and spin are all reset, so the two runs differ only in speed. The
        // wall's near face is at 7.5 m; 12 km/h is 3.3 m/s and gets there well within the 3 s.
        car->transform().SetPositionAndRotation({0, 0.05f, 0}, engine::IdentityQuat());
        rb->SetVelocity({0, 0, kmh / 3.6f});
        rb->SetAngularVelocity({0, 0, 0});
        Listen(3.0f);
        ASSERT_GT(audio->ImpactCount(), before) << kmh << " km/h";
        volumes.push_back(audio->LastImpactVolume());
    }
    // The speeds differ about fourfold; asking for only twice the volume leaves room for the shape
    // of the loudness curve.
    EXPECT_GT(volumes[1], 2.0f * volumes[0]);
}

TEST_F(CarAudioTest, ACarOutOfEarshotHoldsNoSound) {
    MakeNoisyCar();
    driver->script = [](Carvex::DriverInput& in) {
        in.targetGear = Carvex::kNeutralGear;
        in.throttle = 0.5f;
    };
    Listen(0.5f);
    EXPECT_TRUE(audio->EngineOnLoadSource()->isPlaying());
    // The listener is detached first, or it would go on riding with the car.
    ears->transform().SetParent(nullptr, true);
    ears->transform().SetPosition({0, 0, 1000});
    Listen(0.2f);
    EXPECT_FALSE(audio->EngineOnLoadSource()->isPlaying());
    // Beyond earshot the voice has to be given back, not just turned down to nothing.
    EXPECT_EQ(engine::AudioSystem::VoiceCount(), 0);
}

}  // namespace
