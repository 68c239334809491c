// Draws every track scene in a window (120 frames, as the game's
// --screenshot run does) and saves the last frame of each as
// $KORVANTA_SHOTS_DIR/trackN.png (default: the system's temp folder), for a
// person to look at. Checks that the picture is a scene rather than a blank
// or a wall of sky: the lower half holds road-grey and many distinct colours.
// Skipped when no display and no offscreen GL context exist.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/scene_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"

namespace {

std::filesystem::path ShotsDir() {
    const char* dir = std::getenv("KORVANTA_SHOTS_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "korvanta-track-shots";
}

class TrackScreenshotTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Application::ResetQuit();
        engine::Log::SetQuiet(true);
    }
    void TearDown() override {
        engine::Application::ResetQuit();
        engine::Log::SetQuiet(false);
    }
};

TEST_P(TrackScreenshotTest, DrawsTheCircuit) {
    const int track = GetParam();
    const auto path = ShotsDir() / ("track" + std::to_string(track) + ".png");
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);

    engine::World world;
    content::RegisterGameScenes(world);
    content::StartGame(world, content::TrackScene(track));
    engine::platform::RunOptions options;
    options.frames = 120;
    options.width = 1280;
    options.height = 720;
    options.screenshotPath = path.string();
    options.windowFrameSeconds = 1.0 / 60.0;  // the same moment of the race on any machine
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    engine::platform::Hooks hooks;
    hooks.afterFrame = [&](engine::World&) { engine::platform::ReadLastFrame(rgba, width, height); };
    const int code = engine::platform::Run(world, options, hooks);
    if (code == engine::platform::kExitNoDisplay) GTEST_SKIP() << "no display";
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(std::filesystem::exists(path));
    ASSERT_EQ(width, 1280);

    // The lower half: the road and the cars on the grid.
    std::set<int> colours;
    int grey = 0, pixels = 0;
    for (int y = height / 2; y < height; y += 2)
        for (int x = 0; x < width; x += 2) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
            // Asphalt: little colour for its brightness (the tracks' light tints it: warm at
            // sunset, cool on snow), neither black nor bright.
            if (hi - lo < 12 + hi / 5 && hi > 25 && hi < 160) ++grey;
            ++pixels;
        }
    EXPECT_GT(colours.size(), 150u) << path;
    EXPECT_GT(grey, pixels / 20) << "hardly any road-grey in the lower half of " << path;
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackScreenshotTest, ::testing::Range(1, 10));

}  // namespace
