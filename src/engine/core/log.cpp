/*
 * Sends each log line to stderr, an optional file and the registered sinks, all held in one shared
 * state. Message, Warning and Error funnel into Write, which does its own output under the mutex
 * and calls the sinks after releasing it. Two helpers stand apart: one breaks into an attached
 * debugger, the other makes outside text printable.
 */
#include "engine/core/log.hpp"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;  // only for the rare log line from an audio or service thread
    std::ofstream file;
    bool quiet = false;
    LogLevel stderrLevel = LogLevel::Message;
    // Ordered by id, so sinks are called in the order they were added.
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Message: return "message";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Message(std::string_view text) { Write(LogLevel::Message, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = state();
    // A string_view need not end in a null byte, which %s requires; sinks also take a std::string.
    std::string line(text);
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (!s.quiet && level >= s.stderrLevel) {
            std::fprintf(stderr, "[%s] %s\n", ToString(level), line.c_str());
        }
        if (s.file.is_open()) {
            s.file << '[' << ToString(level) << "] " << line << '\n';
            // Flushed per line so that the log survives a crash right after it.
            s.file.flush();
        }
        // Sinks are copied under the lock and called outside it: the mutex is not recursive, so a
        // sink that logs or removes itself would otherwise deadlock. A sink removed meanwhile may
        // still get this line.
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, line);
}

bool Log::SetFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The old file is closed before the new one is tried, so a failed open leaves no log file.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::SetQuiet(bool quiet) { state().quiet = quiet; }
void Log::SetStderrLevel(LogLevel level) { state().stderrLevel = level; }

int Log::AddSink(Sink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void DebugBreak() {
    // A debugger on Linux shows itself as the tracer in /proc/self/status.
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return;
    char line[256];
    bool traced = false;
    while (std::fgets(line, sizeof line, f)) {
        int pid = 0;
        // Returns 1 just for the line that starts with the label; a tracer pid of 0 means that no
        // process is tracing this one.
        if (std::sscanf(line, "TracerPid: %d", &pid) == 1) {
            traced = pid != 0;
            break;
        }
    }
    std::fclose(f);
    // Without a tracer, SIGTRAP would by default end the process.
    if (traced) std::raise(SIGTRAP);
}

std::string Shown(std::string_view outside, size_t maxChars) {
    std::string out;
    const size_t n = std::min(outside.size(), maxChars);
    // The extra 24 bytes hold the cut notice: 12 fixed characters plus up to 12 digits.
    out.reserve(n + 24);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(outside[i]);
        out.push_back(c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?');
    }
    // With the default limit, 60 bytes give 48 characters followed by "... (60 bytes)".
    if (outside.size() > maxChars) out += "... (" + std::to_string(outside.size()) + " bytes)";
    return out;
}

}  // namespace engine
