// The save file. Whatever prefs.json holds, the store loads it without a
// crash or a sanitizer report; what it writes after that load is a file it
// loads again without setting it aside, and writing that second load gives
// the same file byte for byte. The game's state read from the store always
// has its nine-entry per-track arrays, and its totals never overflow.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/prefs.hpp"
#include "fuzz_support.hpp"
#include "game/progress/main_variables.hpp"

namespace {

namespace fs = std::filesystem;

/// Files in `folder` other than the save itself (copies kept aside, temporaries).
int OtherFiles(const std::string& folder) {
    int n = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename() != "prefs.json") ++n;
    return n;
}

void CheckGameState() {
    using game::MainVariables;
    MainVariables::ResetForTests();
    MainVariables::readMemory();
    FUZZ_CHECK(MainVariables::pointArray.size() == MainVariables::kTrackCount);
    FUZZ_CHECK(MainVariables::positionArray.size() == MainVariables::kTrackCount);
    FUZZ_CHECK(MainVariables::scoreArray.size() == MainVariables::kTrackCount);
    const int total = MainVariables::PointsTotal();
    FUZZ_CHECK(MainVariables::IsTrackUnlocked(1, total));
    (void)MainVariables::SaturatingSum(MainVariables::scoreArray);
    (void)MainVariables::UnlockedTrackCount(total);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        fuzz::QuietLog();
        std::string f = fuzz::ScratchFolder() + "/save";
        fs::create_directories(f);
        return f;
    }();
    const std::string path = folder + "/prefs.json";
    fuzz::EmptyFolder(folder);
    fuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));

    // First load: the input as the player's save.
    engine::Prefs::Open(folder);
    CheckGameState();
    FUZZ_CHECK(engine::Prefs::Save());
    const std::string first = fuzz::ReadFile(path);
    const int asideAfterFirst = OtherFiles(folder);
    FUZZ_CHECK(asideAfterFirst <= 1);  // at most the bad input, kept aside

    // Second load: what the store wrote must be a save it takes as it is.
    engine::Prefs::Open(folder);
    FUZZ_CHECK(OtherFiles(folder) == asideAfterFirst);
    FUZZ_CHECK(engine::Prefs::Save());
    const std::string second = fuzz::ReadFile(path);
    FUZZ_CHECK(first == second);
    CheckGameState();
    return 0;
}
