// Korvanta, the game: parses the command line, opens the save, builds the
// world with every scene, and hands it to the platform's main loop.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/korvanta/command_line.hpp"
#include "content/procedural/house_ad_art.hpp"
#include "content/scenes/autopilot.hpp"
#include "content/scenes/scene_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui_system.hpp"
#include "engine/platform/platform.hpp"
#include "engine/script/script_runner.hpp"
#include "engine/services/services_config.hpp"
#include "game/services/platform_services.hpp"

int main(int argc, char** argv) {
    using namespace engine;
    std::vector<std::string> args(argv + 1, argv + argc);
    korvanta::ParseResult parsed = korvanta::ParseGameCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "korvanta: %s\n%s", parsed.error.c_str(), korvanta::GameUsage().c_str());
        return 2;
    }
    const korvanta::GameOptions& o = parsed.options;
    if (o.help) {
        std::fputs(korvanta::GameUsage().c_str(), stdout);
        return 0;
    }
    if (!o.screenshotFile.empty()) {
        const std::filesystem::path folder = std::filesystem::path(o.screenshotFile).parent_path();
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            std::fprintf(stderr, "korvanta: --screenshot: the folder %s does not exist\n", Shown(folder.string(), 160).c_str());
            return 2;
        }
    }
    if (!o.logFile.empty() && !Log::SetFile(o.logFile)) {
        std::fprintf(stderr, "korvanta: cannot open the log file %s\n", Shown(o.logFile, 160).c_str());
        return 2;
    }

    Random::InitState(o.seed ? *o.seed
                             : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::string saveDir = o.prefsDir.empty() ? Prefs::DefaultDirectory() : o.prefsDir;
    Prefs::Open(saveDir);

    // The first scene is built before the main loop starts: headless, it must
    // already know there is no sound device or window to open.
    Application::SetHeadless(o.headless);
    World world;
    world.GetSubsystem<GuiSystem>();  // the GUI passes of the HUDs and screens
    // Ads, game services and links, as the shipped configuration has them.
    content::house_ads::InstallServiceArtwork();
    game::InstallPlatformServices(world, services::ServicesConfig::Load(services::ServicesConfig::DefaultPath()),
                                  {saveDir});
    content::RegisterGameScenes(world);
    content::StartGame(world, o.scene);

    ScriptRunner script;
    if (!o.scriptFile.empty()) {
        std::string error;
        if (!script.Load(o.scriptFile, &error)) {
            std::fprintf(stderr, "korvanta: %s\n", error.c_str());  // names the file, bounded
            return 2;
        }
    }

    platform::RunOptions run;
    run.headless = o.headless;
    run.frames = o.frames;
    run.seconds = o.seconds;
    run.width = o.width;
    run.height = o.height;
    run.fullscreen = o.fullscreen;
    run.screenshotPath = o.screenshotFile;
    run.saveDirectory = saveDir;
    if (o.fixedFps > 0) run.windowFrameSeconds = 1.0 / o.fixedFps;
    platform::Hooks hooks;
    if (!o.scriptFile.empty()) hooks.beforeFrame = [&](World& w) { script.BeforeFrame(w); };
    // `autopilot on` hands the player's car to the computer driver, as korvanta-sim does.
    script.SetAutopilotHandler([&world] { return content::EngageAutopilot(world); });
    script.SetScreenshotHandler([](const std::string& path) { return platform::SaveScreenshot(path); });

    int code = platform::Run(world, run, hooks);
    game::RemovePlatformServices();
    if (!Prefs::Save()) Log::Warning("korvanta: the save could not be written at quit");
    return code;
}
