#pragma once
// The game's command line (README and the tests rely on it):
//   korvanta [--headless] [--frames N] [--seconds S] [--scene N] [--prefs-dir DIR]
//            [--seed N] [--script FILE] [--screenshot FILE] [--size WxH]
//            [--fullscreen] [--log-file FILE]

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvanta {

struct GameOptions {
    bool headless = false;
    int frames = -1;          ///< stop after this many frames (-1: run until quit)
    double seconds = -1.0;    ///< stop after this many real seconds (-1: no limit)
    int scene = -1;           ///< first scene (-1: the game's own start, the consent screen)
    std::string prefsDir;     ///< save directory (empty: the default one)
    std::optional<uint64_t> seed;
    std::string scriptFile;
    std::string screenshotFile;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string logFile;
    /// Windowed: every frame advances by 1/fixedFps s of real time (0: as long as it took).
    int fixedFps = 0;
    bool help = false;
};

struct ParseResult {
    GameOptions options;
    std::string error;  ///< empty when the command line was understood
};

ParseResult ParseGameCommandLine(const std::vector<std::string>& args);
std::string GameUsage();

}  // namespace korvanta
