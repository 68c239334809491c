#pragma once
// The command line of korvanta-sim:
//   korvanta-sim [--track T|all] [--car C] [--laps L] [--opponents N] [--seed S]
//                [--prefs-dir DIR] [--no-save] [--json] [--bench] [--car-test C] [--soak N]

#include <optional>
#include <string>

namespace sim {

struct SimOptions {
    /// Track 1..9; 0 means every track ("all").
    int track = 1;
    bool trackGiven = false;
    int car = 1;
    int laps = 3;
    int opponents = 7;
    unsigned seed = 1;
    std::string prefsDir;
    bool noSave = false;
    bool json = false;
    bool bench = false;
    /// Car 1..3 for the test pad; 0 when not asked for.
    int carTest = 0;
    /// Races of the soak (--soak N); 0 when not asked for.
    int soak = 0;
    bool help = false;
};

/// Parses argv; on a bad option or value returns nothing and puts the reason in `error`.
std::optional<SimOptions> ParseSimOptions(int argc, const char* const* argv, std::string& error);

/// The usage text.
const char* SimUsage();

}  // namespace sim
