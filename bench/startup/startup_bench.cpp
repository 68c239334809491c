// How long a player waits: the launch up to the first drawn frame of the
// main menu, and a track scene's load up to its first drawn frame. One
// measurement per process (bench/report runs it several times, pinned to a
// core, and takes the median):
//
//   bench_startup --menu --save-from DIR [--headless] [--size WxH]
//   bench_startup --track N --save-from DIR [--headless] [--size WxH]
//
// The game is started as korvanta's main starts it: the save (a copy of DIR,
// made fresh each run, so a returning player's save passes the consent screen
// straight through to the menu), the platform services, every scene, the
// consent screen first. With --track, once the menu has drawn its first frame
// the track's scene is loaded in its place, its layout read from the track
// file (nothing of the track is made before), and its first frame drawn.
// In a window a frame counts as drawn once the swap is done and the GPU has
// finished it; headless, once the world has run it.
//
// Prints one JSON line. With $KORVANTA_LAUNCH_NS (the wall clock in ns when
// the process was launched, `date +%s%N`) it also gives the time before main:
// the loader, the libraries and static initialisers.
//   menu:  {"what":"menu","window":true,"launch_to_main_ms":..,"main_to_menu_ms":..,"launch_to_menu_ms":..,"frames":2}
//   track: {"what":"track","track":5,"window":true,"build_ms":..,"first_frame_ms":..,"load_ms":..}

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/procedural/house_ad_art.hpp"
#include "content/scenes/scene_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui_system.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/gl.hpp"
#include "engine/services/services_config.hpp"
#include "game/services/platform_services.hpp"

using namespace engine;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

/// A scene that never draws a frame has failed; this many frames is far beyond any load.
constexpr int kFrameLimit = 600;

struct Options {
    bool menu = false;
    int track = 0;
    bool headless = false;
    int width = 1280, height = 720;
    std::string saveFrom;
};

const char* kUsage =
    "usage: bench_startup (--menu | --track 1-9) --save-from DIR [--headless] [--size WxH]\n"
    "  --save-from DIR  a returning player's save folder (prefs.json, ads_consent.json), copied for the run\n";

bool ParseArgs(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--menu") {
            o.menu = true;
        } else if (a == "--track" && (v = next())) {
            char* end = nullptr;
            const long n = std::strtol(v, &end, 10);
            if (*end != '\0' || n < 1 || n > 9) {
                error = "--track wants a track 1 to 9, not \"" + Shown(v) + "\"";
                return false;
            }
            o.track = static_cast<int>(n);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--size" && (v = next())) {
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64 || o.width > 8192 ||
                o.height > 8192) {
                error = "--size wants WxH (64 to 8192 each), not \"" + Shown(v) + "\"";
                return false;
            }
        } else if (a == "--save-from" && (v = next())) {
            o.saveFrom = v;
        } else {
            error = "cannot use \"" + Shown(a) + "\"";
            return false;
        }
    }
    if (o.menu == (o.track != 0)) {
        error = "give one of --menu and --track N";
        return false;
    }
    std::error_code ec;
    if (o.saveFrom.empty() || !fs::is_regular_file(fs::path(o.saveFrom) / "prefs.json", ec)) {
        error = "--save-from needs a folder holding a returning player's prefs.json";
        return false;
    }
    return true;
}

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainWallNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch()).count();
    const Clock::time_point mainAt = Clock::now();
    Options o;
    std::string error;
    if (!ParseArgs(argc, argv, o, error)) {
        std::fprintf(stderr, "bench_startup: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    setenv("KORVANTA_VSYNC", "0", 0);
    Log::SetStderrLevel(LogLevel::Warning);
    Random::InitState(1);

    // The save, copied fresh: the run may write to it (sign-in, the options).
    std::string pattern = (fs::temp_directory_path() / "korvanta-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "bench_startup: cannot make a temporary save folder\n");
        return 1;
    }
    const fs::path saveDir = pattern;
    std::error_code ec;
    fs::copy(o.saveFrom, saveDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "bench_startup: cannot copy the save from %s: %s\n", Shown(o.saveFrom, 160).c_str(),
                     ec.message().c_str());
        fs::remove_all(saveDir, ec);
        return 1;
    }

    // As the game starts (src/apps/korvanta/main.cpp).
    Prefs::Open(saveDir.string());
    Application::SetHeadless(o.headless);
    int code = 0;
    nlohmann::ordered_json out;
    {
        World world;
        world.GetSubsystem<GuiSystem>();
        content::house_ads::InstallServiceArtwork();
        game::InstallPlatformServices(world, services::ServicesConfig::Load(services::ServicesConfig::DefaultPath()),
                                      {saveDir.string()});
        content::RegisterGameScenes(world);
        content::StartGame(world, -1);

        enum class Phase { Menu, Track, Done } phase = Phase::Menu;
        int frames = 0;
        bool drawsMenu = false, drawsTrack = false;
        Clock::time_point menuAt, loadAt, builtAt, frameStart, trackFrameAt;
        auto settled = [&world](int scene) { return world.ActiveScene() == scene && !world.SceneLoadPending(); };

        platform::RunOptions run;
        run.headless = o.headless;
        run.width = o.width;
        run.height = o.height;
        run.frames = kFrameLimit;
        run.saveDirectory = saveDir.string();
        platform::Hooks hooks;
        hooks.beforeFrame = [&](World&) {
            frameStart = Clock::now();
            drawsMenu = settled(content::kMainMenuScene);
            drawsTrack = settled(content::TrackScene(o.track));
        };
        hooks.afterFrame = [&](World& w) {
            ++frames;
            if (!o.headless && render::gl::Available()) render::gl::Finish();
            const Clock::time_point now = Clock::now();
            if (phase == Phase::Menu && drawsMenu) {
                menuAt = now;
                if (o.menu) {
                    phase = Phase::Done;
                    Application::Quit(0);
                    return;
                }
                // The menu is up: now the track, in its place.
                phase = Phase::Track;
                loadAt = Clock::now();
                w.LoadSceneNow(content::TrackScene(o.track));
                builtAt = Clock::now();
            } else if (phase == Phase::Track && drawsTrack) {
                trackFrameAt = now;
                phase = Phase::Done;
                Application::Quit(0);
            }
        };
        code = platform::Run(world, run, hooks);
        game::RemovePlatformServices();
        if (code == platform::kExitNoDisplay) {
            std::fprintf(stderr, "bench_startup: no display (run under xvfb-run, or give --headless)\n");
        } else if (phase != Phase::Done) {
            std::fprintf(stderr, "bench_startup: %s drew no frame within %d frames\n",
                         phase == Phase::Menu ? "the main menu" : "the track scene", kFrameLimit);
            code = 1;
        } else if (o.menu) {
            out["what"] = "menu";
            out["window"] = !o.headless;
            out["main_to_menu_ms"] = Ms(mainAt, menuAt);
            if (const char* launched = std::getenv("KORVANTA_LAUNCH_NS")) {
                const double beforeMain = static_cast<double>(mainWallNs - std::atoll(launched)) / 1e6;
                out["launch_to_main_ms"] = beforeMain;
                out["launch_to_menu_ms"] = beforeMain + Ms(mainAt, menuAt);
            }
            out["frames"] = frames;
        } else {
            // The frame of the track's first drawing only: what the loop waits
            // between frames (the frame-rate cap) is not the load's.
            out["what"] = "track";
            out["track"] = o.track;
            out["window"] = !o.headless;
            out["build_ms"] = Ms(loadAt, builtAt);
            out["first_frame_ms"] = Ms(frameStart, trackFrameAt);
            out["load_ms"] = Ms(loadAt, builtAt) + Ms(frameStart, trackFrameAt);
        }
    }
    fs::remove_all(saveDir, ec);
    if (code != 0) return code;
    std::printf("%s\n", out.dump().c_str());
    return 0;
}
