// The computer drivers' configuration ("ai_setup_*"), read as the game reads
// it: from a file in the assets folder (here a folder in memory), comment
// lines dropped. Any text loads without a crash, and every setting it leaves
// behind is a finite number (a car told to brake at infinity never finishes).

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/world.hpp"
#include "fuzz_support.hpp"
#include "velmora/ai/ai_brain.hpp"

using Velmora::AI_Brain;

namespace {

/// The settings a configuration file writes.
float AI_Brain::*const kSettings[] = {
    &AI_Brain::CollisionAvoidFactor, &AI_Brain::AISpeedFactor,          &AI_Brain::AISteerFactor,
    &AI_Brain::AIEscapeFactor,       &AI_Brain::AISoftBrakeFactor,      &AI_Brain::AIHardBrakeFactor,
    &AI_Brain::DedectionRadius,      &AI_Brain::DedectionFrequency,     &AI_Brain::CollisionAvoidAngle,
    &AI_Brain::CollisionAvoidTime,   &AI_Brain::ForwardSensorDistance,  &AI_Brain::ForwardSensorAngle,
    &AI_Brain::SideSensorDistance,   &AI_Brain::SideSensorAngle,        &AI_Brain::WallSensorDistance,
    &AI_Brain::ObstacleDetectionDistance, &AI_Brain::ObstacleAvoidFactor,
};
constexpr size_t kSettingCount = sizeof(kSettings) / sizeof(kSettings[0]);

struct Setup {
    std::string folder;
    engine::World world;
    AI_Brain* brain = nullptr;
    float defaults[kSettingCount] = {};
    Setup() {
        fuzz::QuietLog();
        folder = fuzz::ScratchFolder() + "/assets";
        std::filesystem::create_directories(folder);
        engine::Resources::SetAssetDirectory(folder);
        brain = world.CreateGameObject("Car")->AddComponent<AI_Brain>();
        for (size_t i = 0; i < kSettingCount; ++i) defaults[i] = brain->*kSettings[i];
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup s;
    for (size_t i = 0; i < kSettingCount; ++i) s.brain->*kSettings[i] = s.defaults[i];
    fuzz::WriteFile(s.folder + "/ai_setup_fuzz.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    s.brain->LoadAiConfiguration("ai_setup_fuzz");
    for (size_t i = 0; i < kSettingCount; ++i) FUZZ_CHECK(std::isfinite(s.brain->*kSettings[i]));
    return 0;
}
