// The windowed loop with SDL events pushed into its queue: F12 screenshots,
// focus changes pausing the application, closing the window. Skipped when no
// display and no offscreen GL context exist.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/sdl_events.hpp"

using namespace engine;

namespace {

struct PauseRecorder : Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
};

void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(platform::Window());
    SDL_PushEvent(&e);
}

class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Application::ResetQuit();
    }
    void TearDown() override { Application::ResetQuit(); }
};

TEST_F(WindowEventsTest, F12SavesNumberedScreenshotsAndClosingEndsTheRun) {
    const auto dir = std::filesystem::temp_directory_path() / "korvanta-f12-test";
    std::filesystem::remove_all(dir);
    World world;
    auto* pause = world.CreateGameObject("Pause")->AddComponent<PauseRecorder>();
    int rawEvents = 0;
    const int listener = platform::AddEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12) ++rawEvents;
    });
    std::vector<bool> contexts;
    const int contextListener = platform::AddContextListener([&](bool created) { contexts.push_back(created); });

    platform::RunOptions options;
    options.width = 320;
    options.height = 200;
    options.saveDirectory = dir.string();
    platform::Hooks hooks;
    int frame = 0;
    hooks.afterFrame = [&](World& w) {
        ++frame;
        EXPECT_EQ(Application::screenWidth(), 320);
        if (frame == 2) {
            PushKey(SDLK_F12, true);
            PushKey(SDLK_F12, false);
        }
        if (frame == 3) PushKey(SDLK_F12, true);
        if (frame == 4) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        if (frame == 5) {
            EXPECT_TRUE(w.applicationPaused());
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        if (frame == 6) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        if (frame > 20) Application::Quit(9);  // the close was lost
    };
    const int code = platform::Run(world, options, hooks);
    platform::RemoveEventListener(listener);
    platform::RemoveContextListener(contextListener);
    if (code == platform::kExitNoDisplay) GTEST_SKIP() << "no display and no offscreen GL context here";

    EXPECT_EQ(code, 0);
    EXPECT_EQ(frame, 6);  // the close event ends the loop before a seventh frame
    EXPECT_EQ(rawEvents, 2);
    EXPECT_TRUE(std::filesystem::exists(dir / "screenshot-001.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "screenshot-002.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "screenshot-003.png"));
    EXPECT_EQ(pause->seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(contexts, (std::vector<bool>{true, false}));
    EXPECT_FALSE(platform::HasWindow());
    std::filesystem::remove_all(dir);
}

}  // namespace
