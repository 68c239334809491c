#pragma once
// The engine log: three levels, written to stderr and optionally to a file.
// Tests attach a sink to read what was logged.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Message, Warning, Error };

class Log {
public:
    static void Message(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// Also append every line to `path` (empty closes it). Returns false if it cannot be opened.
    static bool SetFile(const std::string& path);
    /// Stop writing to stderr (tests keep their output readable); the file and sinks still get lines.
    static void SetQuiet(bool quiet);
    /// Lowest level written to stderr (Message by default).
    static void SetStderrLevel(LogLevel level);

    using Sink = std::function<void(LogLevel, const std::string&)>;
    /// Adds a sink; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

/// Text from outside (a command-line value, a script word, a file's key) fit
/// to be shown in a message: at most `maxChars` bytes of it, control and
/// non-ASCII bytes as '?', and "... (N bytes)" when it was cut.
std::string Shown(std::string_view outside, size_t maxChars = 48);

/// Stops in the debugger when one is attached; does nothing otherwise.
void DebugBreak();

const char* ToString(LogLevel level);

}  // namespace engine
