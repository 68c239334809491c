// korvanta-author: the track authoring commands.
//
//   korvanta-author racing-line --track N|all [--out DIR]
//
// racing-line builds each track's scene headless, lays the racing line on
// its road from its waypoints and stores it as tracks/track<N>_racing_line.json
// in the assets folder (or DIR). Run it after changing a track's course.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/scenes/scene_registry.hpp"
#include "content/tracks/racing_line_asset.hpp"
#include "engine/core/application.hpp"
#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/world.hpp"

namespace {

const char* kUsage =
    "usage: korvanta-author racing-line --track N|all [--out DIR]\n"
    "  racing-line   lay each track's racing line on its road and store it with the track\n"
    "  --track N     track 1 to 9, or all\n"
    "  --out DIR     folder for track<N>_racing_line.json (default: the assets' tracks folder)\n";

// Usage errors end with 2, which keeps them apart from the 1 of a track that could not be authored
// or written.
int Fail(const std::string& what) {
    std::fprintf(stderr, "korvanta-author: %s\n%s", what.c_str(), kUsage);
    return 2;
}

// Each track gets a World of its own, and the scenes are registered in it before one is loaded by
// name. Returns 0 when the file is stored, else 1.
int AuthorRacingLine(int track, const std::string& outDir) {
    engine::World world;
    content::RegisterGameScenes(world);
    world.LoadSceneNow(content::TrackScene(track));
    const auto line = content::AuthorRacingLine(world, track);
    if (!line) return 1;
    const std::string name = content::RacingLineAssetName(track);
    // With --out only the file name is kept, so the file lands directly in that folder and not in
    // a sub-folder of it.
    const std::string path = outDir.empty() ? engine::Resources::Path(name)
                                            : (std::filesystem::path(outDir) / std::filesystem::path(name).filename()).string();
    std::string error;
    if (!engine::WriteFileAtomically(path, content::RacingLineToJson(*line), &error, 0644)) {
        std::fprintf(stderr, "korvanta-author: cannot write %s (%s)\n", path.c_str(), error.c_str());
        return 1;
    }
    // A quad has four vertices of its own, so 400 vertices print as 100 quads.
    std::printf("track %d: %d sections, %zu quads -> %s\n", track, line->sections, line->vertices.size() / 4,
                path.c_str());
    return 0;
}

}  // namespace

// The whole command line is checked before the first track is built, so a bad option writes
// nothing.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::printf("%s", kUsage);
        // Asking for help succeeds, while a bare call prints the same text but counts as a usage
        // error.
        return args.empty() ? 2 : 0;
    }
    if (args[0] != "racing-line") return Fail("unknown command \"" + args[0] + "\"");
    std::vector<int> tracks;
    std::string outDir;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Both options read their value with ++i below, and this test keeps that index inside
        // args.
        if ((a == "--track" || a == "--out") && i + 1 >= args.size()) return Fail(a + " needs a value");
        if (a == "--track") {
            const std::string v = args[++i];
            if (v == "all") {
                // Tracks add up over repeated options: "--track 2 --track 5" lays both, in that
                // order. For --out the last one wins.
                for (int t = 1; t <= 9; ++t) tracks.push_back(t);
            } else if (v.size() == 1 && v[0] >= '1' && v[0] <= '9') {
                // The length test has already turned away "10", so a single digit is left: '7' -
                // '0' gives 7.
                tracks.push_back(v[0] - '0');
            } else {
                return Fail("--track \"" + v + "\": want a track number 1 to 9 or all");
            }
        } else if (a == "--out") {
            outDir = args[++i];
            if (!std::filesystem::is_directory(outDir)) return Fail("--out \"" + outDir + "\" is not a folder");
        } else {
            return Fail("unknown option \"" + a + "\"");
        }
    }
    if (tracks.empty()) return Fail("racing-line needs --track N or --track all");

    engine::Application::SetHeadless(true);
    int status = 0;
    // A failed track does not stop the rest, and its 1 stays in status: results 0, 1, 0 end as 1.
    for (int track : tracks) status |= AuthorRacingLine(track, outDir);
    return status;
}
