/*
 * Turns the command line into a SimOptions in one pass from left to right. The value and number
 * helpers move the loop's own index past the text they take, so an option and its value are used
 * up together. The first problem ends the parse with an empty result and a message in error; on
 * success error is left untouched. When an option is repeated, the last one wins.
 */
#include "sim_options.hpp"

#include <charconv>
#include <cstring>
#include <string_view>

#include "engine/core/log.hpp"

namespace sim {
namespace {

/// A whole number in [lo, hi], or nothing.
std::optional<long> Whole(std::string_view text, long lo, long hi) {
    // from_chars takes no leading space or plus sign and stops at the first character that does
    // not fit, so the end check refuses "3x". Empty text fails through the error code.
    long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

}  // namespace

// The ranges and defaults in this text are written by hand and must be changed together with
// ParseSimOptions and SimOptions.
const char* SimUsage() {
    return "usage: korvanta-sim [--track T|all] [--car C] [--laps L] [--opponents N] [--seed S]\n"
           "                    [--prefs-dir DIR] [--no-save] [--json] [--bench] [--car-test C] [--soak N]\n"
           "  --track T|all    track 1-9, or every track (default 1)\n"
           "  --car C          the player's car 1-3 (default 1)\n"
           "  --laps L         laps per race 1-99 (default 3)\n"
           "  --opponents N    computer cars 0-7 (default 7)\n"
           "  --seed S         random seed (default 1)\n"
           "  --prefs-dir DIR  where prefs.json is read and written\n"
           "  --no-save        do not write the save file\n"
           "  --json           print one JSON object\n"
           "  --bench          time the races\n"
           "  --car-test C     drive car 1-3 on the flat test pad and print its figures\n"
           "  --soak N         N races in one process over every track and car: finishes, NaN, memory\n";
}

std::optional<SimOptions> ParseSimOptions(int argc, const char* const* argv, std::string& error) {
    SimOptions o;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = engine::Shown(arg) + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like: in "--car --json" the text
            // "--json" becomes the car's value, which number then refuses.
            out = argv[++i];
            return true;
        };
        auto number = [&](long lo, long hi, long& out) {
            std::string_view text;
            if (!value(text)) return false;
            auto v = Whole(text, lo, hi);
            if (!v) {
                error = engine::Shown(arg) + ": \"" + engine::Shown(text) + "\" is not a whole number from " +
                        std::to_string(lo) + " to " + std::to_string(hi);
                return false;
            }
            // Written only after the range check, so the casts to int and unsigned in the branches
            // below lose nothing.
            out = *v;
            return true;
        };
        long n = 0;
        // Handled without number because "all" is also accepted. It is stored as 0, which cannot
        // be typed as a number since the range starts at 1.
        if (arg == "--track") {
            std::string_view text;
            if (!value(text)) return std::nullopt;
            // Lets the caller tell "--track 1" from the default, which is also 1.
            o.trackGiven = true;
            if (text == "all") {
                o.track = 0;
            } else if (auto v = Whole(text, 1, 9)) {
                o.track = static_cast<int>(*v);
            } else {
                error = "--track: \"" + engine::Shown(text) + "\" is not a track 1 to 9 or \"all\"";
                return std::nullopt;
            }
        } else if (arg == "--car") {
            if (!number(1, 3, n)) return std::nullopt;
            o.car = static_cast<int>(n);
        } else if (arg == "--laps") {
            if (!number(1, 99, n)) return std::nullopt;
            o.laps = static_cast<int>(n);
        } else if (arg == "--opponents") {
            if (!number(0, 7, n)) return std::nullopt;
            o.opponents = static_cast<int>(n);
        } else if (arg == "--seed") {
            // The upper limit is the largest 32-bit unsigned value, so this relies on a long of 64
            // bits.
            if (!number(0, 4294967295L, n)) return std::nullopt;
            o.seed = static_cast<unsigned>(n);
        } else if (arg == "--prefs-dir") {
            std::string_view text;
            if (!value(text)) return std::nullopt;
            // An empty prefsDir is what the default holds, so an empty value could not be told
            // from an option not given.
            if (text.empty()) {
                error = "--prefs-dir needs a directory";
                return std::nullopt;
            }
            o.prefsDir = std::string(text);
        } else if (arg == "--no-save") {
            o.noSave = true;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--bench") {
            o.bench = true;
        } else if (arg == "--car-test") {
            if (!number(1, 3, n)) return std::nullopt;
            o.carTest = static_cast<int>(n);
        } else if (arg == "--soak") {
            if (!number(1, 100000, n)) return std::nullopt;
            o.soak = static_cast<int>(n);
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after the flag is set, so a bad option later on the line is still an
            // error.
            o.help = true;
        } else {
            error = "unknown option \"" + engine::Shown(arg) + "\"";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace sim
