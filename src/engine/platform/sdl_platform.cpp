// The SDL main loop, window and event translation (see platform.hpp).
//
// Design note: frames go straight into the window's back buffer. Reading that
// buffer after the swap gives undefined contents on most drivers, so a
// screenshot asked for during the run is read from the back buffer just
// before the next swap. Runs that read frames after they were presented
// (RunOptions::keepLastFrame, or a screenshot at exit) draw into an
// off-screen framebuffer instead and copy it to the window; on a software GPU
// that copy costs as much as a fifth of a frame, so it is not the default.

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/platform/sanitizer_support.hpp"
#include "engine/platform/url_opener.hpp"
#include "engine/platform/sdl_events.hpp"
#include "engine/render/frame_target.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/renderer.hpp"

#if KORVANTA_HAS_INPUT
#include "engine/input/input.hpp"
#endif

namespace engine::platform {

namespace {

namespace gl = render::gl;

// Everything the window loop keeps between calls. `window` and `context` are both set or both null
// once CreateWindowAndContext returns. The listener maps are not cleared when a run ends, so
// listeners outlive the window and get the next context too.
struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool es = false;
    render::FrameTarget target;
    std::map<int, EventListener> eventListeners;
    std::map<int, ContextListener> contextListeners;
    // Shared by both listener maps and only ever counted up, so an id is not handed out twice,
    // even after its listener was removed.
    int nextId = 1;
    // Keyed by joystick instance id, which stays with a pad while it is connected; a device index
    // shifts as pads come and go.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    SDL_Sensor* accelerometer = nullptr;
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> our small id
    bool focused = true, minimized = false;
    int screenshotNumber = 0;
    bool keepFrames = false;                  // this run draws into `target`
    std::vector<std::string> pendingShots;    // written from the back buffer before the next swap
};

// Built on first use, so a listener can be added before Run has been called. There is no lock:
// callers are expected on the main loop's thread.
State& S() {
    static State s;
    return s;
}

// --- input forwarding (compiled out until the input module exists) ---
void InputBeginFrame() {
#if KORVANTA_HAS_INPUT
    Input::BeginFrame();
#endif
}

[[maybe_unused]] float Scale(float windowCoordinate, int drawable, int window) {
    // In a window 800 points wide with a 1600 pixel drawable, 100 becomes 200. A window size of 0
    // leaves the coordinate as it is instead of dividing by zero.
    return window > 0 ? windowCoordinate * static_cast<float>(drawable) / static_cast<float>(window) : windowCoordinate;
}

void DrawableSize(int& w, int& h) { SDL_GL_GetDrawableSize(S().window, &w, &h); }

/// Mouse coordinates come in window points; the game works in drawable pixels.
[[maybe_unused]] void ToPixels(float& x, float& y) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(S().window, &ww, &wh);
    DrawableSize(dw, dh);
    x = Scale(x, dw, ww);
    y = Scale(y, dh, wh);
}

// Gives each touching finger a small id that it keeps until HandleEvent erases it on finger up.
// With `create` false an unknown finger gets -1, so a move or lift with no press before it is
// dropped.
[[maybe_unused]] int FingerId(SDL_FingerID finger, bool create) {
    auto& map = S().fingers;
    auto it = map.find(finger);
    if (it != map.end()) return it->second;
    if (!create) return -1;
    // Smallest free id; on a desktop the mouse already acts as finger 0.
    int id = Application::isMobilePlatform() ? 0 : 1;
    // Each clash moves to the next id and asks for another full pass, because an entry already
    // passed may hold the new one. With 1 and 2 in use and a start at 1, the search ends at 3;
    // once finger 1 lifts, the next touch gets 1 again.
    for (bool taken = true; taken; ) {
        taken = false;
        for (auto& [k, v] : map)
            if (v == id) taken = true, ++id;
    }
    map[finger] = id;
    return id;
}

// Takes a device index, as SDL gives it in the "added" event, and files the pad under its instance
// id.
void OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // A pad present at start-up can arrive twice, from the loop in RunWindowed and from SDL's own
    // "added" event. SDL counts opens of the same pad, so this close only gives back the extra one
    // and the stored pointer stays valid.
    if (S().controllers.count(id)) {
        SDL_GameControllerClose(c);
        return;
    }
    S().controllers[id] = c;
    Log::Message(std::string("Platform: game pad connected: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
}

void UpdatePause(World& world) {
    // Losing the focus is enough to pause, even with the window still visible. The result is
    // compared with the world's own flag, so the many window events that change nothing do not
    // call SetApplicationPaused.
    const bool paused = S().minimized || !S().focused;
    if (paused != world.applicationPaused()) world.SetApplicationPaused(paused);
}

void ToggleFullscreen() {
    // The desktop fullscreen flag contains the plain fullscreen bit, so this test is true in
    // either fullscreen mode.
    const bool full = SDL_GetWindowFlags(S().window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(S().window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Finds the first free numbered name after the last one handed out. With 001 and 002 in the folder
// and a counter at 0 it returns screenshot-003.png. An empty directory means the current one; past
// number 99999 it falls back to one fixed name.
std::string NextScreenshotPath(const std::string& directory) {
    namespace fs = std::filesystem;
    const fs::path dir = directory.empty() ? fs::path(".") : fs::path(directory);
    // A failure is not reported here: WritePng refuses a folder that does not exist and logs it.
    std::error_code made;
    fs::create_directories(dir, made);  // the save folder is the game's own
    for (int n = S().screenshotNumber + 1; n < 100000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot-%03d.png", n);
        std::error_code ec;
        if (!fs::exists(dir / name, ec)) {
            // The file is often written only later in the frame, so the disk alone cannot tell
            // that this name is taken. Remembering the number gives two presses within one frame
            // two different files.
            S().screenshotNumber = n;
            return (dir / name).string();
        }
    }
    return (dir / "screenshot.png").string();
}

// Sends one SDL event first to the raw listeners, then to the window state, the shortcuts or the
// input module. RunWindowed calls it for each queued event before the frame runs, so the frame
// sees them all.
void HandleEvent(World& world, const SDL_Event& e, const RunOptions& options) {
    // Loops over a copy, because a listener may add or remove listeners while it runs, which could
    // break the loop over the map itself. Such changes count from the next event on.
    for (auto& [id, listener] : std::map<int, EventListener>(S().eventListeners)) listener(e);
    switch (e.type) {
        // Passes on the exit code already set, so closing the window does not replace it. The loop
        // notices the request once the queue is empty.
        case SDL_QUIT: Application::Quit(Application::ExitCode()); break;
        // Going to the background on a phone shares the `minimized` flag, so it pauses the world
        // just as minimising a desktop window does.
        case SDL_APP_WILLENTERBACKGROUND: S().minimized = true; UpdatePause(world); break;
        case SDL_APP_DIDENTERFOREGROUND: S().minimized = false; UpdatePause(world); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: S().focused = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: S().focused = true; break;
                case SDL_WINDOWEVENT_MINIMIZED: S().minimized = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: S().minimized = false; break;
                default: break;
            }
            UpdatePause(world);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // Repeats are dropped before the shortcuts are checked; otherwise holding F11 would
            // flip the window back and forth.
            if (e.key.repeat) break;
            const SDL_Keycode key = e.key.keysym.sym;
            if (down && (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))) {
                ToggleFullscreen();
                break;
            }
            if (down && key == SDLK_F12) {
                SaveScreenshot(NextScreenshotPath(options.saveDirectory));
                break;
            }
#if KORVANTA_HAS_INPUT
            Input::OnKey(SDL_GetKeyName(key), down);
#endif
            break;
        }
#if KORVANTA_HAS_INPUT
        case SDL_TEXTINPUT: Input::OnTextInput(e.text.text); break;
        case SDL_MOUSEMOTION: {
            // Skips mouse events that SDL makes up from touches: the finger cases below already
            // deliver those.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            float x = static_cast<float>(e.motion.x), y = static_cast<float>(e.motion.y);
            ToPixels(x, y);
            Input::OnMouseMove(x, y);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
            ToPixels(x, y);
            Input::OnMouseButton(e.button.button, e.type == SDL_MOUSEBUTTONDOWN, x, y);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float dy = e.wheel.preciseY;
            // With a flipped ("natural") wheel SDL reports the opposite sign; negating it gives
            // the game one direction on every system.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            Input::OnMouseWheel(dy);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int dw = 0, dh = 0;
            DrawableSize(dw, dh);
            // SDL gives finger positions as a fraction of the window, so they are multiplied by
            // the drawable size directly, without ToPixels: 0.5 on a 1920 pixel drawable is 960.
            const float x = e.tfinger.x * dw, y = e.tfinger.y * dh;
            const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            Input::OnTouch(id, phase, x, y);
            // Erased only after OnTouch has reported the end under the finger's id; from here on a
            // new finger may take that id.
            if (e.type == SDL_FINGERUP) S().fingers.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            // The raw range is -32768 to 32767, so full left comes to about -1.00003 and is
            // clamped to -1.
            Input::OnGamepadAxis(e.caxis.axis, std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Input::OnGamepadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_SENSORUPDATE:
            // Updates from other sensors arrive through the same event, so the id must match the
            // one opened in RunWindowed.
            if (S().accelerometer && e.sensor.which == SDL_SensorGetInstanceID(S().accelerometer)) {
                // SDL reports m/s² with +z out of the screen when lying flat; the
                // game reads g with a flat, face-up device at (0, 0, -1).
                constexpr float kG = SDL_STANDARD_GRAVITY;
                Input::OnAccelerometer(-e.sensor.data[0] / kG, -e.sensor.data[1] / kG, -e.sensor.data[2] / kG);
            }
            break;
#endif
        // `which` is a device index here but an instance id in the "removed" event below, hence
        // the map lookup there and not here.
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = S().controllers.find(e.cdevice.which);
            if (it != S().controllers.end()) {
                SDL_GameControllerClose(it->second);
                S().controllers.erase(it);
            }
            break;
        }
        default: break;
    }
}

// --- window and context ---

/// Whether to ask for OpenGL ES first: the run's choice, else $KORVANTA_GL, else the platform's.
bool PreferEs(GlApi api) {
    // An explicit choice in the options wins over the environment variable; an unknown value of
    // the variable is logged and falls through to the platform's default.
    if (api != GlApi::Auto) return api == GlApi::Es;
    if (const char* env = std::getenv("KORVANTA_GL"); env && *env) {
        const std::string value = env;
        if (value == "es" || value == "gles") return true;
        if (value == "desktop" || value == "gl") return false;
        Log::Warning("Platform: KORVANTA_GL=" + Shown(value) + " is neither \"es\" nor \"desktop\"; ignored");
    }
    return Application::isMobilePlatform();
}

// Tries both kinds of OpenGL in turn. On true the window and context exist, the context is current
// and the GL functions are loaded; on false both pointers are null, since each failed attempt
// takes down what it made.
bool CreateWindowAndContext(const RunOptions& options) {
    State& s = S();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Desktop GL 3.3 core first (phones, or when asked: ES 3.0 first), then the other.
    const bool preferEs = PreferEs(options.gl);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // With ES preferred, attempt 0 is ES and attempt 1 desktop; without, the comparison turns
        // round and desktop comes first.
        const bool es = (attempt == 0) == preferEs;
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both. The reset keeps values of the first attempt out of the second.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // No depth or stencil: the renderer's 3D pass has its own; only the
        // copy of it and the 2D pass draw here.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        s.window = SDL_CreateWindow("Korvanta", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(64, options.width),
                                    std::max(64, options.height), flags);
        if (!s.window) {
            Log::Warning(std::string("Platform: cannot create a window: ") + SDL_GetError());
            continue;
        }
        s.context = SDL_GL_CreateContext(s.window);
        if (!s.context) {
            Log::Warning(std::string("Platform: no ") + (es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context: " + SDL_GetError());
            // The window goes too, because it was made for this attempt's attributes; the next
            // attempt needs a fresh one.
            SDL_DestroyWindow(s.window);
            s.window = nullptr;
            continue;
        }
        SDL_GL_MakeCurrent(s.window, s.context);
        // Runs after the context is made current, as function addresses may depend on the current
        // context on some platforms.
        if (!gl::Load(reinterpret_cast<gl::GetProcAddressFn>(&SDL_GL_GetProcAddress), es)) {
            SDL_GL_DeleteContext(s.context);
            SDL_DestroyWindow(s.window);
            s.context = nullptr;
            s.window = nullptr;
            continue;
        }
        s.es = es;
        const char* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
        const char* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
        Log::Message(std::string("Platform: ") + SDL_GetCurrentVideoDriver() + " window, OpenGL " +
                     (version ? version : "?") + " on " + (renderer ? renderer : "?"));
        const char* vsync = std::getenv("KORVANTA_VSYNC");
        const bool wantVsync = !(vsync && std::string(vsync) == "0");
        // Falls back to an interval of 0 when vsync is refused or KORVANTA_VSYNC is "0"; any other
        // value leaves vsync wanted.
        if (!wantVsync || SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
        return true;
    }
    return false;
}

// The order matters: libraries are pinned before anything can unload them, and listeners and the
// frame target let go of their GL objects while the context still exists and the GL functions are
// still loaded. Only then do the context and its window go.
void DestroyWindowAndContext() {
    PinLoadedLibrariesForLeakReports();
    State& s = S();
    for (auto& [id, listener] : std::map<int, ContextListener>(s.contextListeners)) listener(false);
    s.target.Release();
    gl::Unload();
    for (auto& [id, c] : s.controllers) SDL_GameControllerClose(c);
    s.controllers.clear();
    if (s.accelerometer) SDL_SensorClose(s.accelerometer);
    s.accelerometer = nullptr;
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    // Fingers still down will send no lift to this window, so their ids are freed for the next
    // run.
    s.fingers.clear();
}

/// Reads the window's back buffer (the frame about to be presented) as RGBA8, top row first.
bool ReadBackBuffer(std::vector<uint8_t>& rgba, int& width, int& height) {
    DrawableSize(width, height);
    if (width <= 0 || height <= 0) return false;
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // OpenGL returns the bottom row first, while callers and PNG files want the top row first.
    render::FrameTarget::FlipAndMakeOpaque(rgba, width, height);
    return true;
}

void WritePendingScreenshots() {
    if (S().pendingShots.empty()) return;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // One read serves all queued paths, as they all ask for the same frame.
    const bool ok = ReadBackBuffer(rgba, w, h);
    for (const std::string& path : S().pendingShots) {
        if (!ok || !WritePng(path, w, h, rgba)) Log::Warning("Platform: the screenshot " + path + " could not be written");
        else Log::Message("Platform: screenshot saved to " + path);
    }
    S().pendingShots.clear();
}

// A negative limit is no limit. RunHeadless asks before each frame, so `frames` = 0 draws none;
// RunWindowed asks after each frame, so it draws one first unless a quit request comes earlier.
bool ShouldStop(const RunOptions& options, int frames, double elapsedSeconds) {
    if (Application::QuitRequested()) return true;
    if (options.frames >= 0 && frames >= options.frames) return true;
    // A hair of tolerance: ten frames of 0.1 s make one second, not 0.9999999.
    if (options.seconds >= 0 && elapsedSeconds >= options.seconds - 1e-9) return true;
    return false;
}

// Runs frames back to back with no window, SDL events or waiting. Time is simulated: 60 frames at
// the default step count as one second, however long they took.
int RunHeadless(World& world, const RunOptions& options, const Hooks& hooks) {
    Application::SetHeadless(true);
    Application::SetScreenSize(options.width, options.height);
    world.GetSubsystem<Renderer>();
    int frames = 0;
    double elapsed = 0;
    const double dt = options.headlessFrameSeconds > 0 ? options.headlessFrameSeconds : 1.0 / 60.0;
    while (!ShouldStop(options, frames, elapsed)) {
        InputBeginFrame();
        if (hooks.beforeFrame) hooks.beforeFrame(world);
        world.Frame(dt);
        if (hooks.afterFrame) hooks.afterFrame(world);
        ++frames;
        // Multiplied rather than summed, so rounding errors do not pile up over a long run.
        elapsed = frames * dt;
    }
    return Application::ExitCode();
}

int RunWindowed(World& world, const RunOptions& options, const Hooks& hooks) {
    State& s = S();
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches reach the game once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the input module makes the mouse a finger itself
    // Keeps a fullscreen window on screen when another window takes the focus; the world is still
    // paused through the focus event.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Platform: cannot start SDL video (no display?): ") + SDL_GetError());
        return kExitNoDisplay;
    }
    // Game pads and sensors are extras: the run goes on without them, while missing video or a
    // missing context ends it.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("Platform: game pads unavailable: ") + SDL_GetError());
    SDL_InitSubSystem(SDL_INIT_SENSOR);
    if (!CreateWindowAndContext(options)) {
        Log::Error("Platform: cannot open a window with OpenGL 3.3 or OpenGL ES 3.0");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
        return kExitNoDisplay;
    }
    Application::SetHeadless(false);
    InstallUrlOpener();  // only the configured links open
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            s.accelerometer = SDL_SensorOpen(i);
            break;
        }
    // The state outlives a run, so flags and queued screenshots of an earlier one are reset here.
    s.focused = true;
    s.minimized = false;
    // A screenshot at exit needs the last frame after it was presented, which the window's own
    // buffer cannot give, so it turns on the off-screen target as well.
    s.keepFrames = options.keepLastFrame || !options.screenshotPath.empty();
    s.pendingShots.clear();
    for (auto& [id, listener] : std::map<int, ContextListener>(s.contextListeners)) listener(true);

    auto& renderer = world.GetSubsystem<Renderer>();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 last = start;
    // The first frame has no measured time yet and advances by 1/60 s; later ones use the time
    // measured at the end of the loop.
    double dt = options.windowFrameSeconds > 0 ? options.windowFrameSeconds : 1.0 / 60.0;
    int frames = 0;
    while (true) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        InputBeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(world, e, options);
        // Leaves before drawing, so a quit found among the events does not cost another frame.
        if (Application::QuitRequested()) break;

        int dw = 0, dh = 0;
        DrawableSize(dw, dh);
        // A window can report a size of 0; at least 1 keeps divisions by the screen size and the
        // target's size valid.
        Application::SetScreenSize(std::max(1, dw), std::max(1, dh));
        if (hooks.beforeFrame) hooks.beforeFrame(world);
        if (s.keepFrames) {
            s.target.Resize(Application::screenWidth(), Application::screenHeight(), true, false);
            s.target.Bind();
        }
        world.Frame(dt);
        renderer.EnsureRendered(world);
        if (s.keepFrames) s.target.BlitToWindow(dw, dh);
        else WritePendingScreenshots();
        SDL_GL_SwapWindow(s.window);
        // Bound again after the swap, so GL drawing in afterFrame goes to the kept picture and not
        // to the window.
        if (s.keepFrames) s.target.Bind();
        if (hooks.afterFrame) hooks.afterFrame(world);
        ++frames;

        // The frame's own time (the adaptive render scale follows it), then
        // pace to the frame-rate cap (vsync may already hold us back). A run
        // on a fixed frame time is not paced: its game time does not follow
        // the clock, so waiting would only make a recording or a test slower.
        renderer.ReportFrameTime(
            static_cast<float>(static_cast<double>(SDL_GetPerformanceCounter() - frameStart) * 1000.0 / frequency));
        const int target = options.windowFrameSeconds > 0
                               ? -1
                               : PacedFrameRate(world.time.targetFrameRate, options.maxFrameRate,
                                                Application::isMobilePlatform());
        if (target > 0) {
            const double period = 1.0 / target;
            for (;;) {
                // Measured from the start of the frame, so the work already done counts towards
                // the period.
                const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
                if (spent >= period) break;
                const double left = period - spent;
                // Sleeps until about 1 ms before the end and spins through the rest, because
                // SDL_Delay may wake late. At 60 frames a second, with 10 ms spent, 6.67 ms are
                // left: it sleeps 5 ms and spins for the last 1.67.
                if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
            }
        } else if (s.minimized) {
            SDL_Delay(10);  // nothing is visible; do not spin
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // `now` is taken after the pacing wait, so the next frame's step covers the whole loop,
        // wait included. The lower bound keeps the step above zero.
        if (options.windowFrameSeconds <= 0) dt = std::max(1e-6, static_cast<double>(now - last) / frequency);
        last = now;
        // The limit in seconds follows the real clock, even when the game advances by a fixed
        // frame time.
        if (ShouldStop(options, frames, static_cast<double>(now - start) / frequency)) break;
    }
    // Must come before the window is destroyed: ReadLastFrame needs both the window and the
    // target. The frame is written at once, not queued, since this run keeps its frames.
    if (!options.screenshotPath.empty()) SaveScreenshot(options.screenshotPath);
    for (const std::string& path : s.pendingShots)
        Log::Warning("Platform: the run ended before the screenshot " + path + " was drawn");
    s.pendingShots.clear();
    InstallUrlOpener();  // links still go through the allowed list, with no window to open them
    DestroyWindowAndContext();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    return Application::ExitCode();
}

}  // namespace

int PacedFrameRate(int gameTarget, int cap, bool phone) {
    // Turns 0 into the platform's cap; a negative cap stays "none". On a phone with cap 0, a
    // target of 30 gives 30, and 120 gives 60. On a desktop with cap 0, a target of 144 stays 144
    // and no target gives -1.
    if (cap == 0) cap = phone ? kPhoneFrameRateCap : -1;
    if (gameTarget > 0 && cap > 0) return std::min(gameTarget, cap);
    return gameTarget > 0 ? gameTarget : (cap > 0 ? cap : -1);
}

int Run(World& world, const RunOptions& options, const Hooks& hooks) {
    return options.headless ? RunHeadless(world, options, hooks) : RunWindowed(world, options, hooks);
}

bool HasWindow() { return S().window != nullptr; }

bool ReadLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    // `keepFrames` keeps its value after a run, so the window is checked as well.
    if (!HasWindow() || !S().keepFrames) return false;
    const bool ok = S().target.ReadPixels(rgba, width, height);
    S().target.Bind();
    return ok;
}

bool SaveScreenshot(const std::string& pngPath) {
    // Without kept frames the last picture is already gone, so the path waits for
    // WritePendingScreenshots, which logs the outcome. If the run ends first, RunWindowed logs a
    // warning instead.
    if (HasWindow() && !S().keepFrames) {
        S().pendingShots.push_back(pngPath);  // the next frame, read before it is presented
        return true;
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadLastFrame(rgba, w, h)) {
        Log::Warning("Platform: no frame to save as " + pngPath + " (no window)");
        return false;
    }
    if (!WritePng(pngPath, w, h, rgba)) return false;
    Log::Message("Platform: screenshot saved to " + pngPath);
    return true;
}

// --- raw SDL access ---

int AddEventListener(EventListener listener) {
    const int id = S().nextId++;
    S().eventListeners[id] = std::move(listener);
    return id;
}
void RemoveEventListener(int id) { S().eventListeners.erase(id); }

int AddContextListener(ContextListener listener) {
    const int id = S().nextId++;
    // Stored as a copy, not moved, because the listener is still called on the next line.
    S().contextListeners[id] = listener;
    // A late listener learns of an existing context at once; otherwise it would wait for a
    // creation that has already happened.
    if (S().context) listener(true);
    return id;
}
void RemoveContextListener(int id) { S().contextListeners.erase(id); }

SDL_Window* Window() { return S().window; }
void* GLContext() { return S().context; }
// Before the first context exists this gives the desktop line, as `es` is set only when a context
// succeeds.
const char* GlslVersion() { return S().es ? "#version 300 es" : "#version 330 core"; }

}  // namespace engine::platform
