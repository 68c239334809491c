// The graphics quality option on the renderer: the stored choice applied at
// a scene load, and the first race's measurement choosing and storing one.
// Frame times are reported by hand, as the windowed loop would.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>

#include <unistd.h>

#include "content/scenes/graphics_quality.hpp"
#include "content/scenes/scene_registry.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"
#include "game/progress/game_options.hpp"

namespace {

using engine::render::QualityLevel;

TEST(GraphicsQualityChoiceTest, MeasuredFrameTimeToPreset) {
    struct Case {
        float ms;
        QualityLevel level;
    } cases[] = {{4.0f, QualityLevel::High},    {9.0f, QualityLevel::High},  {9.5f, QualityLevel::Medium},
                 {15.0f, QualityLevel::Medium}, {15.5f, QualityLevel::Low}, {60.0f, QualityLevel::Low}};
    for (const Case& c : cases) EXPECT_EQ(content::QualityForMeasuredFrame(c.ms), c.level) << c.ms;
}

class GraphicsQualityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // a folder of this process's own: the cases run side by side
        dir_ = std::filesystem::temp_directory_path() /
               ("korvanta-graphics-quality-test-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        engine::Prefs::Open(dir_.string());
        engine::Prefs::DeleteAll();
        world.RegisterScene(content::kMainMenuScene, [](engine::World& w) { w.CreateGameObject("_Menu"); });
        world.RegisterScene(content::kFirstTrackScene, [](engine::World& w) { w.CreateGameObject("_Track"); });
        content::UseGraphicsQualityOption(world);
    }
    void TearDown() override {
        engine::Prefs::DeleteAll();
        engine::ParticleSystem::SetDensity(1.0f);
        engine::render::Texture::SetMipmapBlending(true);
        std::filesystem::remove_all(dir_);
    }
    /// `frames` frames, each reported as taking `ms` (what a window does after presenting).
    void RunFrames(int frames, float ms) {
        auto& renderer = world.GetSubsystem<engine::Renderer>();
        for (int i = 0; i < frames; ++i) {
            renderer.ReportFrameTime(ms);
            world.Frame(1.0 / 60.0);
        }
    }
    std::filesystem::path dir_;
    engine::World world;
};

TEST_F(GraphicsQualityTest, TheStoredChoiceIsAppliedAtEverySceneLoad) {
    game::GameOptions::SetGraphicsQuality(game::GameOptions::kQualityLow);
    world.LoadSceneNow(content::kMainMenuScene);
    const engine::Renderer& renderer = world.GetSubsystem<engine::Renderer>();
    EXPECT_FLOAT_EQ(renderer.quality().renderScale, 0.5f);
    game::GameOptions::SetGraphicsQuality(game::GameOptions::kQualityHigh);  // changed in the settings
    world.LoadSceneNow(content::kFirstTrackScene);
    EXPECT_TRUE(renderer.quality().perPixelLighting);
    EXPECT_FLOAT_EQ(renderer.quality().renderScale, 1.0f);
    EXPECT_FALSE(world.GetSubsystem<content::GraphicsQuality>().measuring());
}

TEST_F(GraphicsQualityTest, TheFirstRaceMeasuresChoosesAndStores) {
    // The menu does not measure; the first race does, at medium, full size.
    world.LoadSceneNow(content::kMainMenuScene);
    auto& quality = world.GetSubsystem<content::GraphicsQuality>();
    EXPECT_FALSE(quality.measuring());
    world.LoadSceneNow(content::kFirstTrackScene);
    EXPECT_TRUE(quality.measuring());
    const engine::Renderer& renderer = world.GetSubsystem<engine::Renderer>();
    EXPECT_FALSE(renderer.quality().perPixelLighting);
    EXPECT_FALSE(renderer.quality().adaptiveScale);
    // Slow warm-up frames (shaders compiling) do not count; then 20 ms frames.
    RunFrames(content::GraphicsQuality::kWarmupFrames, 200.0f);
    RunFrames(content::GraphicsQuality::kMeasuredFrames - 1, 20.0f);
    EXPECT_EQ(game::GameOptions::GraphicsQuality(), game::GameOptions::kQualityAuto);
    RunFrames(1, 20.0f);
    EXPECT_FALSE(quality.measuring());
    EXPECT_EQ(game::GameOptions::GraphicsQuality(), game::GameOptions::kQualityLow);
    EXPECT_FLOAT_EQ(renderer.quality().renderScale, 0.5f);
    // Measured once: the next race applies the stored choice.
    world.LoadSceneNow(content::kFirstTrackScene);
    EXPECT_FALSE(quality.measuring());
}

TEST_F(GraphicsQualityTest, WithoutFrameTimesNothingIsChosen) {
    // Headless: nothing reports frame times, so the choice stays open for a window.
    world.LoadSceneNow(content::kFirstTrackScene);
    for (int i = 0; i < 300; ++i) world.Frame(1.0 / 60.0);
    EXPECT_EQ(game::GameOptions::GraphicsQuality(), game::GameOptions::kQualityAuto);
}

}  // namespace
