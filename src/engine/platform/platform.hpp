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

struct RunOptions {
    bool headless = false;          ///< no window, null renderer, fixed frame time
    int frames = -1;                ///< stop after N frames (-1: no limit)
    double seconds = -1;            ///< stop after S seconds of real (headless: simulated real) time
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string screenshotPath;     ///< PNG of the last frame at exit (windowed only)
    double headlessFrameSeconds = 1.0 / 60.0;
    /// Windowed: when > 0, every frame advances the game by this much real time
    /// instead of the time it took (pictures taken at a frame count are then
    /// the same however fast the machine draws).
    double windowFrameSeconds = 0;
    std::string saveDirectory;      ///< F12 screenshots go here, numbered
};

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
/// Writes a PNG of the last drawn frame (read back from the GL framebuffer);
/// false headless or when the file cannot be written.
bool SaveScreenshot(const std::string& pngPath);
/// The last drawn frame as RGBA8, top row first; false headless.
bool ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height);
/// True while Run has a window open.
bool HasWindow();

/// Writes RGBA8 pixels (top row first) as a PNG; false (logged) when the folder does not exist.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine::platform
