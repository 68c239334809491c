// Draws each screen between races in a window — consent, main menu, garage,
// loading — at the three sizes the screens are made for, and saves the last
// frame as $KORVANTA_SHOTS_DIR/screen<N>_<W>x<H>.png (default: the system's
// temp folder) for a person to look at. Checks that each is a drawn screen,
// not a blank or a flat fill: many distinct colours, no colour covering most
// of it, and its top and bottom halves both drawn. Skipped without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "content/scenes/scene_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "game/progress/main_variables.hpp"

namespace {

std::filesystem::path ShotsDir() {
    const char* dir = std::getenv("KORVANTA_SHOTS_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "korvanta-screen-shots";
}

using Shot = std::tuple<int, int, int>;  // scene, width, height

class ScreenScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::Application::ResetQuit();
        engine::Log::SetQuiet(true);
        engine::Prefs::Open("");
        engine::Prefs::DeleteAll();
        game::MainVariables::ResetForTests();
    }
    void TearDown() override {
        engine::Application::ResetQuit();
        engine::Log::SetQuiet(false);
        game::MainVariables::ResetForTests();
    }
};

TEST_P(ScreenScreenshotTest, DrawsAFinishedScreen) {
    const auto [scene, width, height] = GetParam();
    const auto path = ShotsDir() / ("screen" + std::to_string(scene) + "_" + std::to_string(width) + "x" +
                                    std::to_string(height) + ".png");
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::remove(path);

    engine::World world;
    content::RegisterGameScenes(world);
    content::StartGame(world, scene);
    engine::platform::RunOptions options;
    options.frames = 100;  // past the menu's fade and its intro
    options.width = width;
    options.height = height;
    options.screenshotPath = path.string();
    options.windowFrameSeconds = 1.0 / 60.0;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    engine::platform::Hooks hooks;
    hooks.afterFrame = [&](engine::World&) { engine::platform::ReadLastFrame(rgba, w, h); };
    const int code = engine::platform::Run(world, options, hooks);
    if (code == engine::platform::kExitNoDisplay) GTEST_SKIP() << "no display";
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(std::filesystem::exists(path));
    ASSERT_EQ(w, width);

    std::map<int, int> colours;
    int drawnTop = 0, drawnBottom = 0, pixels = 0;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            ++colours[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)];
            const bool drawn = std::max({p[0], p[1], p[2]}) > 40;
            (y < h / 2 ? drawnTop : drawnBottom) += drawn;
            ++pixels;
        }
    int commonest = 0;
    for (const auto& [c, n] : colours) commonest = std::max(commonest, n);
    EXPECT_GT(colours.size(), 400u) << path;
    EXPECT_LT(commonest, pixels / 3) << "one colour covers a third of " << path;
    EXPECT_GT(drawnTop, pixels / 20) << "the top half of " << path << " is dark";
    EXPECT_GT(drawnBottom, pixels / 20) << "the bottom half of " << path << " is dark";
}

std::vector<Shot> AllShots() {
    std::vector<Shot> shots;
    for (int scene : {0, 1, 2, 12})
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 480}, std::pair{1920, 1080}}) shots.emplace_back(scene, w, h);
    return shots;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenScreenshotTest, ::testing::ValuesIn(AllShots()));

}  // namespace
