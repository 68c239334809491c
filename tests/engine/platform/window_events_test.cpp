// The windowed loop with SDL events pushed into its queue: F12 screenshots,
// focus changes pausing the application, closing the window. Skipped when no
// display and no offscreen GL context exist.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/sdl_events.hpp"

using namespace engine;

namespace {

/// The pauses seen, with the number of the frame last finished when each came
/// (other windows on the same display may take the focus now and then).
struct PauseRecorder : Component {
    const int* frame = nullptr;
    std::vector<std::pair<int, bool>> seen;
    void OnApplicationPause(bool paused) override { seen.emplace_back(frame ? *frame : -1, paused); }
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
    // Its own folder: another run of the suite at the same time must not share it.
    const auto dir = std::filesystem::temp_directory_path() / ("korvanta-f12-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    World world;
    auto* pause = world.CreateGameObject("Pause")->AddComponent<PauseRecorder>();
    int frame = 0;
    pause->frame = &frame;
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
    hooks.afterFrame = [&](World& w) {
        ++frame;
        EXPECT_EQ(Application::screenWidth(), 320);
        if (frame == 2) {
            PushKey(SDLK_F12, true);
            PushKey(SDLK_F12, false);
        }
        if (frame == 3) {
            PushKey(SDLK_F12, true);
            // Focused again, whatever another window on the display did to the focus before.
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        }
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
    // The focus lost after frame 4 paused (checked in frame 5) and the focus
    // gained after frame 5 resumed. Other windows on the same display may take
    // the focus too, so there can be more calls, but each change is told once:
    // pauses and resumes come in turn, and the resume after frame 5 is the last
    // of those up to then.
    ASSERT_GE(pause->seen.size(), 2u);
    for (size_t i = 1; i < pause->seen.size(); ++i)
        EXPECT_NE(pause->seen[i].second, pause->seen[i - 1].second) << "call " << i << " after frame " << pause->seen[i].first;
    std::pair<int, bool> lastOfOurs{-1, true};
    for (const auto& p : pause->seen)
        if (p.first <= 5) lastOfOurs = p;  // a focus change after frame 5 is another window's
    EXPECT_EQ(lastOfOurs, std::make_pair(5, false));
    EXPECT_EQ(contexts, (std::vector<bool>{true, false}));
    EXPECT_FALSE(platform::HasWindow());
    std::filesystem::remove_all(dir);
}

TEST_F(WindowEventsTest, SdlEventsReachTheInputModuleInGamePixels) {
    World world;
    platform::RunOptions options;
    options.width = 320;
    options.height = 200;
    options.frames = 4;
    platform::Hooks hooks;
    int frame = 0;
    bool keyDown = false, mouseDown = false, repeatedKeyIgnored = false;
    Vec2 mouse{-1}, finger{-1};
    int fingerId = -1, touchesAtFingerFrame = 0;
    hooks.beforeFrame = [&](World&) {
        ++frame;
        if (frame == 1) {
            PushKey(SDLK_UP, true);
            SDL_Event click{};
            click.type = SDL_MOUSEBUTTONDOWN;
            click.button.button = SDL_BUTTON_LEFT;
            click.button.state = SDL_PRESSED;
            click.button.x = 100;
            click.button.y = 50;
            click.button.windowID = SDL_GetWindowID(platform::Window());
            SDL_PushEvent(&click);
        } else if (frame == 2) {
            keyDown = Input::GetKeyDown("Up");
            mouseDown = Input::GetMouseButton(0) || Input::GetMouseButton(1);
            mouse = Input::mousePosition();
            // A held key's auto-repeat must not read as a new press.
            SDL_Event repeat{};
            repeat.type = SDL_KEYDOWN;
            repeat.key.keysym.sym = SDLK_UP;
            repeat.key.repeat = 1;
            SDL_PushEvent(&repeat);
            SDL_Event touch{};
            touch.type = SDL_FINGERDOWN;
            touch.tfinger.touchId = 1;
            touch.tfinger.fingerId = 77;
            touch.tfinger.x = 0.5f;
            touch.tfinger.y = 0.25f;
            SDL_PushEvent(&touch);
        } else if (frame == 3) {
            repeatedKeyIgnored = Input::GetKey("Up") && !Input::GetKeyDown("Up");
            touchesAtFingerFrame = Input::touchCount();
            for (int i = 0; i < Input::touchCount(); ++i)
                if (Input::GetTouch(i).fingerId != 0) {
                    fingerId = Input::GetTouch(i).fingerId;
                    finger = Input::GetTouch(i).position;
                }
        }
    };
    const int code = platform::Run(world, options, hooks);
    if (code == platform::kExitNoDisplay) GTEST_SKIP() << "no display and no offscreen GL context here";
    EXPECT_TRUE(keyDown);
    EXPECT_TRUE(mouseDown);
    // Window pixels with y from the top become game pixels with y from the bottom.
    EXPECT_NEAR(mouse.x, 100, 0.5f);
    EXPECT_NEAR(mouse.y, 200 - 50, 1.0f);
    EXPECT_TRUE(repeatedKeyIgnored);
    EXPECT_EQ(touchesAtFingerFrame, 2);  // the held mouse button (finger 0) and the real finger
    EXPECT_GE(fingerId, 1) << "real fingers never take the mouse's id 0 on a desktop";
    EXPECT_NEAR(finger.x, 160, 0.5f);
    EXPECT_NEAR(finger.y, 200 - 50, 1.0f);
}

}  // namespace
