#pragma once
// Scripted input for tests and demos (--script FILE): one command per line,
// '#' starts a comment, arguments with spaces go in double quotes.
//
//   wait S                      real seconds
//   wait-scene N [TIMEOUT]      until scene N is the active scene
//   wait-visible NAME [TIMEOUT] until the object (or a GUI text) is visible
//   click NAME                  a UI object by name or path, or a GUI button by its text
//   tap X Y                     a finger down and up (window pixels from the top-left, or "50%")
//   touch down|move|up ID X Y   one finger event
//   key NAME down|up|press      SDL key names: "Up", "W", "Space", "R"...
//   tilt X Y Z                  an accelerometer reading in g
//   autopilot on                hands the player's car to the computer (a hook the game sets)
//   expect-text NAME "TEXT"     the object's UI text (or 3D text) equals TEXT
//   expect-visible NAME / expect-hidden NAME
//   expect-scene N
//   expect-pref KEY VALUE       the stored preference equals VALUE
//   screenshot FILE             through a hook the platform sets
//   quit                        ends the game with exit code 0
//
// Each frame BeforeFrame runs commands until one waits. Commands that inject
// input or click take effect in the coming frame and let one frame pass
// before the next command (a tap takes two: down, then up). Times are real
// seconds of the main loop (unscaled frame time), timeouts default to 20 s.
// A failed expectation or timeout logs "<file>:<line>: expected … found …"
// and quits with exit code 3. A script that ends without `quit` leaves the
// game running.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.hpp"

namespace engine {

class ScriptRunner {
public:
    static constexpr int kExitExpectationFailed = 3;
    static constexpr double kDefaultTimeoutSeconds = 20;
    /// The finger `tap` uses (away from the desktop mouse's finger 0).
    static constexpr int kTapFingerId = 9;

    /// Reads and parses a script file. On failure `error` gets every problem,
    /// one "<file>:<line>: ..." per line, and nothing is loaded.
    bool Load(const std::string& path, std::string* error = nullptr);
    /// Parses script text; `name` is used in messages.
    bool LoadFromString(const std::string& text, const std::string& name = "script", std::string* error = nullptr);

    /// Runs the commands due this frame (call before World::Frame).
    void BeforeFrame(World& world);

    /// Called by `autopilot on`; returns whether the car was handed over.
    void SetAutopilotHandler(std::function<bool()> handler) { autopilot_ = std::move(handler); }
    /// Called by `screenshot FILE`; returns whether the file was written.
    void SetScreenshotHandler(std::function<bool(const std::string&)> handler) { screenshot_ = std::move(handler); }

    bool loaded() const { return !commands_.empty(); }
    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    /// The failure message ("script.txt:4: expected ... found ..."), empty while none.
    const std::string& failure() const { return failure_; }
    size_t commandCount() const { return commands_.size(); }
    /// Index of the command running or next to run.
    size_t position() const { return pc_; }

    enum class Op {
        Wait, WaitScene, WaitVisible, Click, Tap, Touch, Key, Tilt, Autopilot,
        ExpectText, ExpectVisible, ExpectHidden, ExpectScene, ExpectPref, Screenshot, Quit
    };
    struct Command {
        Op op;
        int line = 0;
        std::vector<std::string> args;  // as written (without quotes)
        double number = 0;              // seconds, scene number, ...
        double timeout = kDefaultTimeoutSeconds;
    };

private:
    enum class Result { Done, Wait, Yield, Fail };
    Result Run(Command& c, World& world, double now);
    void Fail(const Command& c, const std::string& message);

    std::string name_;
    std::vector<Command> commands_;
    size_t pc_ = 0;
    bool started_ = false;
    double startTime_ = 0;
    int stage_ = 0;  // steps of multi-frame commands (tap, key press)
    bool finished_ = false;
    bool failed_ = false;
    std::string failure_;
    std::function<bool()> autopilot_;
    std::function<bool(const std::string&)> screenshot_;
};

}  // namespace engine
