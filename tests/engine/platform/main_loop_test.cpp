// The headless main loop: frame limits, hooks, quitting, and PNG writing.
#include <gtest/gtest.h>

#include <filesystem>

#include <stb_image.h>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"

using namespace engine;

namespace {

// Runs the platform loop without a window and checks how many frames it runs, in what order the
// parts of a frame come, when it stops and what it returns; the closing tests cover screenshots
// and PNG writing. The component and the two hooks append to one shared log, so the log shows the
// order within each frame. A quit request and the headless flag outlive a run, so the fixture
// clears them between tests.
struct FrameCounter : Component {
    std::vector<std::string>* log = nullptr;
    int quitAtFrame = -1;
    void Update() override {
        log->push_back("update");
        if (Time::frameCount() == quitAtFrame) Application::Quit(7);
    }
};

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override { Application::ResetQuit(); }
    void TearDown() override {
        Application::ResetQuit();
        Application::SetHeadless(false);
    }
    // The log is a fixture member and outlives the world that each test creates, so the
    // component's plain pointer to it stays valid.
    FrameCounter* AddCounter(World& world) {
        auto* c = world.CreateGameObject("Counter")->AddComponent<FrameCounter>();
        c->log = &log;
        return c;
    }
    std::vector<std::string> log;
};

TEST_F(MainLoopTest, HeadlessRunsTheAskedFramesWithHooksAroundEach) {
    World world;
    AddCounter(world);
    platform::RunOptions options;
    options.headless = true;
    options.frames = 3;
    options.width = 800;
    options.height = 480;
    platform::Hooks hooks;
    hooks.beforeFrame = [&](World&) { log.push_back("before"); };
    hooks.afterFrame = [&](World&) { log.push_back("after"); };
    EXPECT_EQ(platform::Run(world, options, hooks), 0);
    const std::vector<std::string> once = {"before", "update", "after"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(log, expected);
    EXPECT_EQ(world.time.frameCount, 3);
    EXPECT_TRUE(Application::isHeadless());
    EXPECT_FALSE(platform::HasWindow());
    EXPECT_EQ(Application::screenWidth(), 800);
    EXPECT_EQ(Application::screenHeight(), 480);
}

TEST_F(MainLoopTest, HeadlessTimeAdvancesByTheFixedFrameTime) {
    struct Case { double frameSeconds, seconds; int frames; };
    // 1.0 s at 0.1 s makes 10 frames, although ten doubles of 0.1 add up to slightly less than
    // 1.0, so a bare comparison of the sum would run an eleventh. In the last case 0.1 s is
    // shorter than one frame of 0.2 s, and a whole frame still runs.
    for (const Case c : {Case{0.1, 1.0, 10}, Case{1.0 / 60.0, 0.5, 30}, Case{0.2, 0.1, 1}}) {
        World world;
        world.time.timeScale = 1.5f;
        platform::RunOptions options;
        options.headless = true;
        options.seconds = c.seconds;
        options.headlessFrameSeconds = c.frameSeconds;
        platform::Run(world, options);
        EXPECT_EQ(world.time.frameCount, c.frames) << c.seconds << " s at " << c.frameSeconds;
        EXPECT_NEAR(world.time.unscaledTime, c.frames * c.frameSeconds, 1e-6);
        EXPECT_NEAR(world.time.time, 1.5 * c.frames * c.frameSeconds, 1e-5);
    }
}

TEST_F(MainLoopTest, QuitEndsTheLoopAfterThatFrameWithItsExitCode) {
    World world;
    AddCounter(world)->quitAtFrame = 4;
    platform::RunOptions options;
    options.headless = true;
    options.frames = 100;
    // The 100 frames are just an upper limit: the quit asked for in the update of frame 4 ends the
    // run and supplies the result.
    EXPECT_EQ(platform::Run(world, options), 7);
    EXPECT_EQ(world.time.frameCount, 4);
}

TEST_F(MainLoopTest, ScreenshotsNeedAWindow) {
    EXPECT_FALSE(platform::SaveScreenshot((std::filesystem::temp_directory_path() / "korvanta-none.png").string()));
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_FALSE(platform::ReadLastFrame(rgba, w, h));
}

TEST_F(MainLoopTest, WritePngKeepsPixelsAndMakesNoFolders) {
    const auto dir = std::filesystem::temp_directory_path() / "korvanta-png-test" / "nested";
    std::filesystem::remove_all(dir.parent_path());
    const std::string path = (dir / "shot.png").string();
    // 24 bytes holding 0, 10 and so on up to 230, all different, so swapped rows or channels would
    // show.
    std::vector<uint8_t> rgba(3 * 2 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 10);
    // A path from a script or the command line never makes folders.
    Log::SetQuiet(true);
    EXPECT_FALSE(platform::WritePng(path, 3, 2, rgba));
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(platform::WritePng(path, 3, 2, rgba));
    int w = 0, h = 0, n = 0;
    unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<uint8_t>(back, back + rgba.size()), rgba);
    stbi_image_free(back);
    // Too few pixels for the size: refused, nothing written.
    EXPECT_FALSE(platform::WritePng((dir / "short.png").string(), 4, 4, rgba));
    // The folder exists by now, so the refusal comes from the size: 4 x 4 pixels need 64 bytes and
    // rgba holds 24.
    EXPECT_FALSE(std::filesystem::exists(dir / "short.png"));
    std::filesystem::remove_all(dir.parent_path());
}

}  // namespace
