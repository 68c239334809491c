/*
 * Turns a text script into a checked list of commands, then plays that list against the world
 * frame by frame. Loading splits a line into words, looks up the first word in the command table
 * and checks the arguments, so the running side can index and convert them without reporting
 * format errors. BeforeFrame steps through the list from pc_ and hands the current command to Run,
 * whose result decides whether to go on, stay or leave the frame. The state of the current command
 * lives in started_, startTime_ and stage_ between frames. Loading comes first, because it resets
 * that state.
 */
#include "engine/script/script_runner.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "engine/core/application.hpp"
#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/gui/gui_system.hpp"
#include "engine/input/input.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace engine {

namespace {

using Op = ScriptRunner::Op;

// Both bounds are inclusive and leave out the command word itself, so `tap 10 20` counts as 2.
struct Syntax {
    Op op;
    size_t minArgs, maxArgs;
};

// Built on the first call and shared afterwards. The minimum counts are a contract: Check and Run
// index c.args up to them without looking at the size. A new command needs an entry here and a
// case in Run, plus one in Check if its arguments have a fixed form.
const std::map<std::string, Syntax>& Commands() {
    static const std::map<std::string, Syntax> table = {
        {"wait", {Op::Wait, 1, 1}},
        {"wait-scene", {Op::WaitScene, 1, 2}},
        {"wait-visible", {Op::WaitVisible, 1, 2}},
        {"click", {Op::Click, 1, 1}},
        {"tap", {Op::Tap, 2, 2}},
        {"touch", {Op::Touch, 4, 4}},
        {"key", {Op::Key, 2, 2}},
        {"tilt", {Op::Tilt, 3, 3}},
        {"autopilot", {Op::Autopilot, 1, 1}},
        {"expect-text", {Op::ExpectText, 2, 2}},
        {"expect-visible", {Op::ExpectVisible, 1, 1}},
        {"expect-hidden", {Op::ExpectHidden, 1, 1}},
        {"expect-scene", {Op::ExpectScene, 1, 1}},
        {"expect-pref", {Op::ExpectPref, 2, 2}},
        {"screenshot", {Op::Screenshot, 1, 1}},
        {"quit", {Op::Quit, 0, 0}},
    };
    return table;
}

/// Splits a line into words; double quotes group words (\" and \\ escape), '#' outside quotes ends the line.
bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    std::string word;
    // inWord is kept apart from word.empty() so that "" yields an empty argument instead of
    // vanishing. Quotes may also open in the middle of a word: a"b c"d becomes the single word ab
    // cd.
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // A backslash escapes just a quote or another backslash. Before anything else it stays
            // as written, so "a\nb" keeps its backslash and n, and outside quotes it is an
            // ordinary character.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) word += line[++i];
            else if (c == '"') quoted = false;
            else word += c;
            continue;
        }
        // This also cuts a word short: key#1 yields key, which the push after the loop still
        // delivers.
        if (c == '#') break;
        if (c == '"') {
            quoted = inWord = true;
            continue;
        }
        // Counting the carriage return as a blank lets files with Windows line endings parse,
        // since getline leaves it at the end of the line.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) out.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        word += c;
        inWord = true;
    }
    // The caller passes one line at a time, so a quoted text cannot run on into the next line. The
    // words gathered so far stay in out, and the caller must drop them.
    if (quoted) {
        error = "a quoted text is not closed";
        return false;
    }
    if (inWord) out.push_back(word);
    return true;
}

bool ParseNumber(const std::string& s, double& out) {
    // Without this test an empty string would pass as 0, because strtod would leave end on the
    // terminating null.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole word must be consumed, so "5s" is refused. The finite test refuses "inf", "nan"
    // and overflowing input such as 1e999.
    return end && *end == '\0' && std::isfinite(out);
}

/// A number Check has already accepted, as a float (tiny values become 0, never an error).
float Number(const std::string& s) {
    double v = 0;
    ParseNumber(s, v);
    return static_cast<float>(v);
}

/// A device's reading stays within a few g; anything beyond this is a typing slip.
constexpr double kMaxTiltG = 16;

/// A whole number of int range (scene numbers and finger ids are ints; a
/// number beyond the range is refused rather than converted).
bool ParseInt(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE would make
    // a good number fail.
    errno = 0;
    out = std::strtol(s.c_str(), &end, 10);
    // long can be wider than int, so the int limits are tested separately. Callers rely on this
    // when they narrow the result.
    return end && *end == '\0' && errno != ERANGE && out >= std::numeric_limits<int>::min() &&
           out <= std::numeric_limits<int>::max();
}

/// A coordinate: pixels, or a percentage of the screen's size ("50%").
bool ValidCoordinate(const std::string& s) {
    // The value is thrown away; this just tests the form. A lone "%" is refused because the part
    // before it is empty, while "150%" or a negative number passes, as no range is applied.
    double v;
    if (!s.empty() && s.back() == '%') return ParseNumber(s.substr(0, s.size() - 1), v);
    return ParseNumber(s, v);
}
float Coordinate(const std::string& s, int screenSize) {
    // Converted when the command runs, so a percentage follows the screen size of that moment:
    // "50%" of 1280 gives 640. Nothing is clamped to the screen.
    double v = 0;
    if (!s.empty() && s.back() == '%') {
        ParseNumber(s.substr(0, s.size() - 1), v);
        return static_cast<float>(v / 100.0 * screenSize);
    }
    ParseNumber(s, v);
    return static_cast<float>(v);
}

std::string Quote(const std::string& s) { return "\"" + Shown(s) + "\""; }

std::string FormatSeconds(double s) {
    // Stream formatting drops trailing zeros, so 20 prints as "20", where std::to_string would
    // give "20.000000".
    std::ostringstream out;
    out << s;
    return out.str();
}

/// Checks the arguments of one command; returns an error text or "".
std::string Check(ScriptRunner::Command& c, const std::string& word) {
    // The argument count must already match the table. Besides checking, this stores the parsed
    // seconds or scene number in c.number and an optional timeout in c.timeout, which Run reads
    // instead of parsing again.
    const auto& a = c.args;
    double d = 0;
    long n = 0;
    switch (c.op) {
        case Op::Wait:
            if (!ParseNumber(a[0], d) || d < 0) return "wait needs seconds (a number >= 0), got " + Quote(a[0]);
            c.number = d;
            break;
        case Op::WaitScene:
        case Op::ExpectScene:
            if (!ParseInt(a[0], n) || n < 0) return word + " needs a scene number, got " + Quote(a[0]);
            c.number = static_cast<double>(n);
            break;
        case Op::Tap:
            for (const auto& s : a)
                if (!ValidCoordinate(s)) return "tap needs X Y in pixels or percent, got " + Quote(s);
            break;
        case Op::Touch:
            if (a[0] != "down" && a[0] != "move" && a[0] != "up")
                return "touch needs down, move or up, got " + Quote(a[0]);
            if (!ParseInt(a[1], n) || n < 0) return "touch needs a finger id (a whole number >= 0), got " + Quote(a[1]);
            for (size_t i = 2; i < 4; ++i)
                if (!ValidCoordinate(a[i])) return "touch needs X Y in pixels or percent, got " + Quote(a[i]);
            break;
        case Op::Key:
            // Just the action is checked here. The key name goes to Input unchecked when the
            // command runs.
            if (a[1] != "down" && a[1] != "up" && a[1] != "press")
                return "key needs down, up or press after the key name, got " + Quote(a[1]);
            break;
        case Op::Tilt:
            for (const auto& s : a)
                if (!ParseNumber(s, d) || std::abs(d) > kMaxTiltG)
                    return "tilt needs X Y Z in g (each from -" + FormatSeconds(kMaxTiltG) + " to " +
                           FormatSeconds(kMaxTiltG) + "), got " + Quote(s);
            break;
        case Op::Autopilot:
            if (a[0] != "on") return "autopilot only knows \"on\", got " + Quote(a[0]);
            break;
        default: break;
    }
    // With one argument, c.timeout keeps the default from Command.
    if ((c.op == Op::WaitScene || c.op == Op::WaitVisible) && a.size() == 2) {
        if (!ParseNumber(a[1], d) || d < 0) return word + " needs a timeout in seconds, got " + Quote(a[1]);
        c.timeout = d;
    }
    return "";
}

GameObject* FindObject(World& world, const std::string& name) { return world.Find(name); }

bool IsVisible(World& world, const std::string& name) {
    // An object found by this name settles the answer. GUI texts are consulted just when there is
    // none, so an inactive object hides a GUI text of the same name. Group alpha counts for
    // objects with a RectTransform; others need only be active.
    if (GameObject* go = FindObject(world, name)) {
        if (!go->activeInHierarchy()) return false;
        if (go->GetComponent<ui::RectTransform>() && ui::GroupAlpha(*go) <= 0) return false;
        return true;
    }
    if (auto* gs = world.FindSubsystem<GuiSystem>()) return gs->WasShown(name);
    return false;
}

/// The text an object shows: its canvas text, else its 3D text (also from a child).
bool TextOf(GameObject& go, std::string& out) {
    // The first canvas text found wins even if its string is empty; the 3D text is not tried then.
    if (auto* t = go.GetComponentInChildren<ui::Text>()) {
        out = t->text;
        return true;
    }
    if (auto* m = go.GetComponentInChildren<TextMesh>()) {
        out = m->text;
        return true;
    }
    return false;
}

}  // namespace

// --- loading ---

bool ScriptRunner::Load(const std::string& path, std::string* error) {
    std::string text, why;
    // Success returns straight from the switch, so the code after it handles failures alone. For
    // an unreadable file, the reason is whatever ReadSmallFile put into why.
    switch (ReadSmallFile(path, text, &why, 4u << 20)) {
        case ReadResult::Ok: return LoadFromString(text, path, error);
        case ReadResult::Missing: why = "no such file"; break;
        case ReadResult::Unreadable: break;
    }
    if (error) *error = "cannot read the script " + Shown(path, 160) + " (" + why + ")";
    return false;
}

bool ScriptRunner::LoadFromString(const std::string& text, const std::string& name, std::string* error) {
    // Commands are gathered in a local list and moved into the runner at the end, so a failed load
    // leaves a script loaded earlier, and its progress, untouched.
    std::vector<Command> commands;
    std::vector<std::string> problems;
    std::stringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so messages give the line number an
        // editor shows.
        ++number;
        std::vector<std::string> words;
        std::string tokenError;
        const std::string where = name + ":" + std::to_string(number) + ": ";
        if (!Tokenize(line, words, tokenError)) {
            problems.push_back(where + tokenError);
            continue;
        }
        if (words.empty()) continue;
        auto it = Commands().find(words[0]);
        if (it == Commands().end()) {
            problems.push_back(where + "unknown command " + Quote(words[0]));
            continue;
        }
        const Syntax& syntax = it->second;
        Command c;
        c.op = syntax.op;
        c.line = number;
        c.args.assign(words.begin() + 1, words.end());
        // Must come before Check, which reads the arguments by index.
        if (c.args.size() < syntax.minArgs || c.args.size() > syntax.maxArgs) {
            const std::string wanted = syntax.minArgs == syntax.maxArgs
                                           ? std::to_string(syntax.minArgs)
                                           : std::to_string(syntax.minArgs) + " or " + std::to_string(syntax.maxArgs);
            problems.push_back(where + words[0] + " takes " + wanted + " argument" + (syntax.maxArgs == 1 ? "" : "s") +
                               ", got " + std::to_string(c.args.size()));
            continue;
        }
        const std::string problem = Check(c, words[0]);
        if (!problem.empty()) {
            problems.push_back(where + problem);
            continue;
        }
        commands.push_back(std::move(c));
    }
    if (!problems.empty()) {
        if (error) {
            error->clear();
            // Problems are joined with line breaks between them and none at the end. Parsing
            // carried on past bad lines, so one load reports them together.
            for (size_t i = 0; i < problems.size(); ++i) *error += (i ? "\n" : "") + problems[i];
        }
        return false;
    }
    name_ = name;
    commands_ = std::move(commands);
    pc_ = 0;
    started_ = false;
    stage_ = 0;
    // A script with no commands is finished at once, so BeforeFrame returns early and logs
    // nothing. The handlers are not reset and carry over to the new script.
    finished_ = commands_.empty();
    failed_ = false;
    failure_.clear();
    return true;
}

// --- running ---

void ScriptRunner::Fail(const Command& c, const std::string& message) {
    // failed_ makes BeforeFrame return at once from now on, so the first failure is the one kept.
    // finished_ stays false and pc_ stays on the failing command.
    failed_ = true;
    failure_ = name_ + ":" + std::to_string(c.line) + ": " + message;
    Log::Error("Script: " + failure_);
    Application::Quit(kExitExpectationFailed);
}

void ScriptRunner::BeforeFrame(World& world) {
    if (finished_ || failed_) return;
    // Read once, so commands run in the same frame share one time. A wait starts at the frame that
    // reaches it: if `wait 1` ends at 11.02 instead of 11, a second `wait 1` counts from 11.02.
    const double now = world.time.unscaledTime;
    while (pc_ < commands_.size()) {
        Command& c = commands_[pc_];
        // Runs once per command. A command that returns Wait comes back with started_ still true,
        // so its start time and stage survive into the next frame.
        if (!started_) {
            started_ = true;
            startTime_ = now;
            stage_ = 0;
        }
        // Done moves on within this frame, Wait calls the same command again next frame, Yield
        // moves on but ends this frame, and Fail stops the script.
        const Result r = Run(c, world, now);
        // The finished_ test is for `quit`, which returns Done after advancing pc_ itself. Without
        // it, pc_ would advance twice and commands after `quit` could run.
        if (r == Result::Fail || finished_) return;
        if (r == Result::Wait) return;
        ++pc_;
        started_ = false;
        if (r == Result::Yield) {
            // When the last command yields, the script finishes now instead of one frame later.
            if (pc_ == commands_.size()) break;
            return;
        }
    }
    finished_ = true;
    Log::Message("Script: " + name_ + " finished");
}

ScriptRunner::Result ScriptRunner::Run(Command& c, World& world, double now) {
    const auto& a = c.args;
    const double elapsed = now - startTime_;
    const int w = Application::screenWidth(), h = Application::screenHeight();
    switch (c.op) {
        case Op::Wait:
            // The small tolerance absorbs rounding in the subtraction, which could otherwise cost
            // an extra frame. `wait 0` is done in the frame that reaches it.
            return elapsed >= c.number - 1e-9 ? Result::Done : Result::Wait;

        case Op::WaitScene: {
            const int scene = static_cast<int>(c.number);
            // A pending load holds the command back even when the number matches, so reloading the
            // current scene is waited out. Success is tested before the timeout, so a scene that
            // arrives in a late frame still counts.
            if (world.ActiveScene() == scene && !world.SceneLoadPending()) return Result::Done;
            if (elapsed > c.timeout + 1e-6) {
                Fail(c, "expected scene " + std::to_string(scene) + " within " + FormatSeconds(c.timeout) +
                            " s, found scene " + std::to_string(world.ActiveScene()));
                return Result::Fail;
            }
            return Result::Wait;
        }

        case Op::WaitVisible:
            if (IsVisible(world, a[0])) return Result::Done;
            if (elapsed > c.timeout + 1e-6) {
                Fail(c, "expected " + a[0] + " to become visible within " + FormatSeconds(c.timeout) + " s, found " +
                            (FindObject(world, a[0]) ? "it faded out" : "no visible object or GUI text by that name"));
                return Result::Fail;
            }
            return Result::Wait;

        case Op::Click: {
            // World objects take precedence; a GUI button is tried just when no object has this
            // name. A refused click fails at once with no retry, so a script should wait for the
            // object first.
            if (GameObject* go = FindObject(world, a[0])) {
                const ui::ClickResult r = world.GetSubsystem<ui::EventSystem>().Click(go);
                if (r != ui::ClickResult::Clicked) {
                    Fail(c, "expected " + a[0] + " to be clickable, found it " + ui::ToString(r));
                    return Result::Fail;
                }
                return Result::Yield;
            }
            if (auto* gs = world.FindSubsystem<GuiSystem>(); gs && gs->HadButton(a[0])) {
                gs->RequestClick(a[0]);
                return Result::Yield;
            }
            Fail(c, "expected a UI object or GUI button named " + a[0] + ", found none");
            return Result::Fail;
        }

        case Op::Tap: {
            const float x = Coordinate(a[0], w), y = Coordinate(a[1], h);
            // Stage 0 sends the press and returns Wait, which brings the command back next frame
            // with stage_ at 1 to send the release. Sending both here would put press and release
            // in the same frame.
            if (stage_ == 0) {
                Input::OnTouch(kTapFingerId, TouchPhase::Began, x, y);
                stage_ = 1;
                return Result::Wait;
            }
            Input::OnTouch(kTapFingerId, TouchPhase::Ended, x, y);
            return Result::Yield;
        }

        case Op::Touch: {
            // atoi cannot overflow here, as Check accepted only whole numbers from 0 to the int
            // maximum.
            const int id = std::atoi(a[1].c_str());
            const float x = Coordinate(a[2], w), y = Coordinate(a[3], h);
            const TouchPhase phase = a[0] == "down" ? TouchPhase::Began : a[0] == "up" ? TouchPhase::Ended : TouchPhase::Moved;
            Input::OnTouch(id, phase, x, y);
            return Result::Yield;
        }

        case Op::Key:
            if (a[1] == "press") {
                if (stage_ == 0) {
                    Input::OnKey(a[0], true);
                    stage_ = 1;
                    return Result::Wait;
                }
                Input::OnKey(a[0], false);
                return Result::Yield;
            }
            // `down` sends no release, so a script that wants the key let go needs its own `up`
            // later.
            Input::OnKey(a[0], a[1] == "down");
            return Result::Yield;

        case Op::Tilt:
            Input::OnAccelerometer(Number(a[0]), Number(a[1]), Number(a[2]));
            // Done, not Yield: the next command runs in the same frame, before the world has seen
            // a frame with this reading.
            return Result::Done;

        case Op::Autopilot:
            if (!autopilot_) {
                Fail(c, "expected an autopilot to hand the car to, found none (the game has not set one)");
                return Result::Fail;
            }
            if (!autopilot_()) {
                Fail(c, "expected the autopilot to take the player's car, found it refused (no player car?)");
                return Result::Fail;
            }
            return Result::Done;

        case Op::ExpectText: {
            GameObject* go = FindObject(world, a[0]);
            std::string text;
            if (!go) {
                Fail(c, "expected text " + Quote(a[1]) + " on " + a[0] + ", found no such object");
                return Result::Fail;
            }
            if (!TextOf(*go, text)) {
                Fail(c, "expected text " + Quote(a[1]) + " on " + a[0] + ", found no text on it");
                return Result::Fail;
            }
            // Compared once and exactly, including case and spaces; there is no waiting for the
            // text to change.
            if (text != a[1]) {
                Fail(c, "expected text " + Quote(a[1]) + " on " + a[0] + ", found " + Quote(text));
                return Result::Fail;
            }
            return Result::Done;
        }

        case Op::ExpectVisible:
            if (!IsVisible(world, a[0])) {
                Fail(c, "expected " + a[0] + " to be visible, found " +
                            (FindObject(world, a[0]) ? "it faded out" : "no visible object or GUI text by that name"));
                return Result::Fail;
            }
            return Result::Done;

        case Op::ExpectHidden:
            // A name that matches nothing also counts as hidden, so this passes for an object that
            // does not exist.
            if (IsVisible(world, a[0])) {
                Fail(c, "expected " + a[0] + " to be hidden, found it visible");
                return Result::Fail;
            }
            return Result::Done;

        case Op::ExpectScene: {
            const int scene = static_cast<int>(c.number);
            // Unlike wait-scene, this looks at the active scene alone and ignores a pending load.
            if (world.ActiveScene() != scene) {
                Fail(c, "expected scene " + std::to_string(scene) + ", found scene " + std::to_string(world.ActiveScene()));
                return Result::Fail;
            }
            return Result::Done;
        }

        case Op::ExpectPref: {
            const std::string& key = a[0];
            const std::string& want = a[1];
            if (!Prefs::HasKey(key)) {
                Fail(c, "expected preference " + key + " = " + want + ", found no stored value");
                return Result::Fail;
            }
            // A key lives in one of three kinds; find which by asking with impossible defaults.
            static const std::string kNoString = "\x01\x02<none>";
            std::string found;
            bool equal = false;
            const std::string s = Prefs::GetString(key, kNoString);
            const float f = Prefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
            double wanted = 0;
            if (s != kNoString) {
                found = Quote(s);
                equal = s == want;
            } else if (!std::isnan(f)) {
                found = std::to_string(f);
                // The tolerance is relative but never below 1e-4, since a stored float rarely
                // equals the decimal in the script. Wanting 0.5 accepts a difference of 0.0001,
                // wanting 2000 one of 0.2.
                equal = ParseNumber(want, wanted) && std::abs(f - wanted) <= 1e-4 * std::max(1.0, std::abs(wanted));
            } else {
                const int i = Prefs::GetInt(key);
                found = std::to_string(i);
                long wantedInt = 0;
                // An integer must be written as one: "5" matches a stored 5, "5.0" does not.
                equal = ParseInt(want, wantedInt) && wantedInt == i;
            }
            if (!equal) {
                Fail(c, "expected preference " + key + " = " + want + ", found " + found);
                return Result::Fail;
            }
            return Result::Done;
        }

        case Op::Screenshot:
            // A missing hook or failed write is a warning only, and the script goes on.
            if (!screenshot_) Log::Warning("Script: " + name_ + ":" + std::to_string(c.line) + ": no screenshot hook; " + a[0] + " not written");
            else if (!screenshot_(a[0])) Log::Warning("Script: " + name_ + ":" + std::to_string(c.line) + ": the screenshot " + a[0] + " could not be written");
            return Result::Done;

        case Op::Quit:
            Application::Quit(0);
            // Setting finished_ makes BeforeFrame return before its own bookkeeping, so pc_ is
            // advanced here to leave position() just past `quit`.
            finished_ = true;
            ++pc_;
            Log::Message("Script: " + name_ + " asked to quit");
            return Result::Done;
    }
    return Result::Done;
}

}  // namespace engine
