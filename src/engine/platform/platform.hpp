#pragma once
// The main loop: opens the SDL window with its GL context (or runs headless
// with no video at all), pumps events into the input module, runs the world's
// frames, presents them, and paces them. The game's main calls Run once.
//
// One frame:  Input::BeginFrame → pump events (raw listeners, then input) →
//             hooks.beforeFrame → World::Frame (the renderer draws in it) →
//             present → hooks.afterFrame → stop checks → frame pacing.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.hpp"

namespace engine::platform {

/// Which OpenGL the window's context speaks.
enum class GlApi {
    Auto,     ///< $KORVANTA_GL ("es" or "desktop") when set, else the platform's own (ES on phones)
    Desktop,  ///< OpenGL 3.3 core
    Es,       ///< OpenGL ES 3.0, as on phones and tablets (Mesa gives one on the desktop too)
};

struct RunOptions {
    bool headless = false;          ///< no window, null renderer, fixed frame time
    int frames = -1;                ///< stop after N frames (-1: no limit)
    double seconds = -1;            ///< stop after S seconds of real (headless: simulated real) time
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string screenshotPath;     ///< PNG of the last frame at exit (windowed only; keeps frames, see below)
    /// Windowed: draw each frame off screen and copy it to the window, so
    /// ReadLastFrame works after the frame was presented (tests that check
    /// pixels). Off, frames go straight to the window, which is cheaper, and
    /// SaveScreenshot writes the next frame instead of the last.
    bool keepLastFrame = false;
    double headlessFrameSeconds = 1.0 / 60.0;
    /// Windowed: when > 0, every frame advances the game by this much real time
    /// instead of the time it took (pictures taken at a frame count are then
    /// the same however fast the machine draws), and frames are not paced to
    /// any frame-rate cap.
    double windowFrameSeconds = 0;
    std::string saveDirectory;      ///< F12 screenshots go here, numbered
    /// The context asked for first; the other is tried when it cannot be had (logged).
    GlApi gl = GlApi::Auto;
    /// Windowed: frames per second the loop never goes beyond, whatever the game
    /// asks (Time::targetFrameRate may ask for fewer). 0: the platform's own
    /// cap (kPhoneFrameRateCap on phones and tablets, none on a desktop, where
    /// vsync paces); -1: none.
    int maxFrameRate = 0;
};

/// Phones and tablets draw at most this many frames a second (battery and heat).
constexpr int kPhoneFrameRateCap = 60;
/// The frame rate the windowed loop paces to: the lower of the game's target
/// (Time::targetFrameRate, <= 0: none) and the cap (RunOptions::maxFrameRate,
/// 0 resolved for `phone`); -1 when neither limits it.
int PacedFrameRate(int gameTarget, int cap, bool phone);

struct Hooks {
    std::function<void(World&)> beforeFrame;  ///< after events were pumped, before World::Frame (scripted input runs here)
    std::function<void(World&)> afterFrame;   ///< after the frame was drawn and presented
};

/// Exit code of Run when no window could be opened (the message is logged).
constexpr int kExitNoDisplay = 4;

/// Runs frames until Application::Quit, the window closes, or a limit in
/// `options` is reached. Returns Application::ExitCode(), or kExitNoDisplay
/// when a window was asked for and none could be opened.
int Run(World& world, const RunOptions& options, const Hooks& hooks = {});
/// Writes a PNG of the last drawn frame when the run keeps its frames (and
/// after the run), else of the next frame, read just before it is presented
/// (true then means it was queued). False headless or when the file cannot be written.
bool SaveScreenshot(const std::string& pngPath);
/// The last drawn frame as RGBA8, top row first; false headless and in runs
/// that do not keep their frames (RunOptions::keepLastFrame).
bool ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height);
/// True while Run has a window open.
bool HasWindow();

/// Writes RGBA8 pixels (top row first) as a PNG; false (logged) when the folder does not exist.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine::platform
