// The race as a player hears it: a windowed race on track 1 whose mix is read
// from the loopback device frame by frame, with the player's car on the
// autopilot. The mix must be heard all through the race without clipping
// (how it follows the throttle and the speed is for a person to judge from
// the log: braking, the tyres and the rivals passing make it no rule); it is saved as
// $KORVANTA_SHOTS_DIR/race_mix.wav (16-bit mono) with a log of the car's
// speed and throttle per half second (race_mix.txt) for a person to listen
// to. With KORVANTA_PLAYER_ONLY set, the rivals are silenced once the race is
// on, to hear (and log) the player's car alone. Skipped without a display and
// an offscreen GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "carvex/car_controller.hpp"
#include "carvex/car_dynamics.hpp"
#include "carvex/drivetrain.hpp"
#include "content/scenes/autopilot.hpp"
#include "content/scenes/scene_registry.hpp"
#include "content/scenes/track_scene.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/platform/platform.hpp"
#include "game/audio/car_audio.hpp"
#include "velmora/race/race_manager.hpp"

namespace {

constexpr int kRate = 22050;

std::filesystem::path ShotsDir() {
    const char* dir = std::getenv("KORVANTA_SHOTS_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "korvanta-race-shots";
}

void WriteWav(const std::filesystem::path& path, const std::vector<float>& mono) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + static_cast<uint32_t>(mono.size() * 2));
    f.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
    f.write("data", 4);
    u32(static_cast<uint32_t>(mono.size() * 2));
    for (float s : mono) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
}

struct Window {
    double time;
    float rms, speedKmh, throttle;
    bool racing;
};

TEST(RaceAudioMix, HeardThroughoutTheRaceWithoutClipping) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Application::ResetQuit();
    engine::Log::SetQuiet(true);
    std::filesystem::create_directories(ShotsDir());
    ASSERT_TRUE(engine::AudioDevice::OpenLoopback(kRate, 1));
    engine::AudioSystem::SetPaused(false);

    engine::World world;
    world.time.timeScale = 1.5f;
    content::RegisterGameScenes(world);
    content::StartGame(world, content::TrackScene(1));
    engine::platform::RunOptions options;
    options.frames = 60 * 24;  // 24 s: the countdown and about 30 s of game time racing
    options.windowFrameSeconds = 1.0 / 60.0;
    std::vector<float> mix, window;
    std::vector<Window> windows;
    int frame = 0;
    engine::platform::Hooks hooks;
    hooks.beforeFrame = [&](engine::World& w) {
        if (frame == 150) content::EngageAutopilot(w);
        if (frame == 150 && std::getenv("KORVANTA_PLAYER_ONLY"))
            for (game::CarAudio* a : w.FindObjectsOfType<game::CarAudio>())
                if (!a->playerCar) a->SetEnabled(false);
    };
    hooks.afterFrame = [&](engine::World& w) {
        const std::vector<float> chunk = engine::AudioDevice::RenderLoopback(kRate / 60);
        mix.insert(mix.end(), chunk.begin(), chunk.end());
        window.insert(window.end(), chunk.begin(), chunk.end());
        if (++frame % 30 == 0) {  // every half second of real time
            double sum = 0;
            for (float s : window) sum += double(s) * s;
            Window entry{w.time.time, static_cast<float>(std::sqrt(sum / window.size())), 0, 0, false};
            if (engine::GameObject* car = w.FindWithTag("Player")) {
                entry.speedKmh = engine::Magnitude(car->GetComponent<engine::Rigidbody>()->velocity()) * 3.6f;
                if (auto* c = car->GetComponent<Carvex::CarDynamics>()->activeController()) entry.throttle = c->throttle;
            }
            if (auto* m = w.FindObjectOfType<Velmora::Race_Manager>()) entry.racing = m->IsRaceStarted;
            windows.push_back(entry);
            window.clear();
        }
    };
    const int code = engine::platform::Run(world, options, hooks);
    engine::Log::SetQuiet(false);
    if (code == engine::platform::kExitNoDisplay) {
        engine::AudioDevice::Close();
        GTEST_SKIP() << "no display";
    }
    ASSERT_EQ(code, 0);
    engine::AudioDevice::Close();

    WriteWav(ShotsDir() / "race_mix.wav", mix);
    std::ofstream log(ShotsDir() / "race_mix.txt");
    log << "game_s rms speed_kmh throttle racing\n";
    for (const Window& e : windows) log << e.time << ' ' << e.rms << ' ' << e.speedKmh << ' ' << e.throttle << ' ' << e.racing << '\n';

    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, 1.0f) << "the mix clips";
    int racing = 0;
    for (const Window& e : windows) {
        EXPECT_GT(e.rms, 0.01f) << "silence at " << e.time << " s";
        racing += e.racing && e.speedKmh > 40;
    }
    EXPECT_GT(racing, 20) << "the log covers the race at speed";
}

}  // namespace
