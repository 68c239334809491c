/*
 * Reads the game's arguments from left to right into the options of a ParseResult, with small
 * parsers that check the form and range of each value. The first problem is put in error and ends
 * the loop, and the result comes back with whatever was filled in before it. A caller therefore
 * has to look at error before using the options.
 */
#include "apps/korvanta/command_line.hpp"

#include <charconv>
#include <cstdlib>

#include "engine/core/log.hpp"

namespace korvanta {
namespace {

// The whole text must be a number, so "12x" and empty text fail. A number out of range is still
// written to out, so out counts only when the result is true.
bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= lo && out <= hi;
}

bool ParseDouble(const std::string& text, double& out) {
    // strtod reads nothing from empty text and leaves end at the start, which is also the end, so
    // it would pass as 0 without this test.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // NaN fails both comparisons and infinity the upper one. Exponents are accepted: "1e3" is 1000
    // seconds.
    return end == text.c_str() + text.size() && out >= 0.0 && out < 1e9;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    // Splits at the first small x: "1280x720" gives 1280 and 720, while "800x600x2" leaves
    // "600x2", which ParseInt refuses.
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long a, b;
    if (!ParseInt(text.substr(0, x), 64, 16384, a) || !ParseInt(text.substr(x + 1), 64, 16384, b)) return false;
    // Both sides are written only once both are valid, so a bad height does not leave a new width
    // behind.
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

std::string GameUsage() {
    return "usage: korvanta [--headless] [--frames N] [--seconds S] [--scene N] [--prefs-dir DIR]\n"
           "                [--seed N] [--script FILE] [--screenshot FILE] [--size WxH]\n"
           "                [--fullscreen] [--log-file FILE] [--fixed-fps N]\n"
           "  --headless         no window or sound device; fixed 1/60 s frames\n"
           "  --frames N         quit after N frames\n"
           "  --seconds S        quit after S seconds of real time\n"
           "  --scene N          start in scene N (0 consent, 1 menu, 2 garage, 3-11 tracks 1-9, 12 loading)\n"
           "  --prefs-dir DIR    save directory (default $XDG_DATA_HOME/korvanta or ~/.local/share/korvanta)\n"
           "  --seed N           seed every random generator (repeatable runs)\n"
           "  --script FILE      feed scripted input (see README)\n"
           "  --screenshot FILE  save a PNG of the last frame at exit\n"
           "  --size WxH         window size in pixels (default 1280x720)\n"
           "  --fullscreen       start in fullscreen\n"
           "  --log-file FILE    also write the log to FILE\n"
           "  --fixed-fps N      in a window, advance every frame by exactly 1/N s (repeatable runs)\n";
}

ParseResult ParseGameCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    GameOptions& o = r.options;
    // Starts at 0, so args must not hold the program's name; it would be refused as an unknown
    // option.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = engine::Shown(a) + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not read again as an option. A text that
            // begins with dashes is taken as a value too.
            out = args[++i];
            return true;
        };
        std::string v;
        long long n;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--frames") {
            if (!value(v)) break;
            // The limit of a thousand million fits an int, so the cast below is exact. The break
            // leaves the for loop, as this is a chain of ifs and not a switch.
            if (!ParseInt(v, 0, 1'000'000'000, n)) { r.error = "--frames takes a whole number, not '" + engine::Shown(v) + "'"; break; }
            o.frames = static_cast<int>(n);
        } else if (a == "--seconds") {
            if (!value(v)) break;
            // Parsed straight into the options, so a refused number such as -5 stays in seconds
            // beside the error.
            if (!ParseDouble(v, o.seconds)) { r.error = "--seconds takes a number of seconds, not '" + engine::Shown(v) + "'"; break; }
        } else if (a == "--scene") {
            if (!value(v)) break;
            if (!ParseInt(v, 0, 12, n)) { r.error = "--scene takes a scene number from 0 to 12, not '" + engine::Shown(v) + "'"; break; }
            o.scene = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v)) break;
            // Limited to the positive half of 64 bits because ParseInt works on signed numbers;
            // the cast to unsigned keeps the value.
            if (!ParseInt(v, 0, INT64_MAX, n)) { r.error = "--seed takes a whole number, not '" + engine::Shown(v) + "'"; break; }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--size") {
            if (!value(v)) break;
            if (!ParseSize(v, o.width, o.height)) { r.error = "--size takes WIDTHxHEIGHT (e.g. 1280x720), not '" + engine::Shown(v) + "'"; break; }
        } else if (a == "--fixed-fps") {
            if (!value(v)) break;
            // Starts at 1 because a frame lasts 1/N s, which has no meaning for 0.
            if (!ParseInt(v, 1, 1000, n)) { r.error = "--fixed-fps takes frames per second from 1 to 1000, not '" + engine::Shown(v) + "'"; break; }
            o.fixedFps = static_cast<int>(n);
        } else if (a == "--prefs-dir") {
            // This and the three file options below take their text as it stands; no path is
            // checked or opened here.
            if (!value(o.prefsDir)) break;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) break;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) break;
        } else if (a == "--log-file") {
            if (!value(o.logFile)) break;
        } else {
            r.error = "unknown option '" + engine::Shown(a) + "'";
            break;
        }
    }
    return r;
}

}  // namespace korvanta
