#include "engine/core/prefs.hpp"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace fs = std::filesystem;
namespace {

// A key lives in exactly one of the three maps; setting it as another kind
// moves it (as a store of typed values would).
struct PrefsState {
    std::string directory;
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
    bool dirty = false;
    std::optional<std::string> lastError;
    /// A save file is there but could not be read: never write over it.
    bool keepFileUntouched = false;
    /// The last write error logged (a failing write is retried every frame; it is logged once).
    std::string loggedError;
};

PrefsState& state() {
    static PrefsState s;
    return s;
}

std::string FilePath() { return (fs::path(state().directory) / "prefs.json").string(); }

void Erase(const std::string& key) {
    auto& s = state();
    s.ints.erase(key);
    s.floats.erase(key);
    s.strings.erase(key);
}

/// Keeps a save the store cannot read beside it; false when it could not be moved.
bool MoveAside(const std::string& path, const std::string& why) {
    // Never over an earlier copy: two bad files in the same second keep both.
    std::string aside = UnusedName(path, ".corrupt-" + std::to_string(std::time(nullptr)));
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("prefs: " + path + " could not be read (" + why + ") nor kept aside (" + ec.message() +
                   "); playing from defaults without saving, and the file is left as it is");
        return false;
    }
    Log::Warning("prefs: " + path + " could not be read (" + why + "); kept as " + aside +
                 ", starting from defaults");
    return true;
}

/// Reads the three sections into `s`; throws with the reason on anything the
/// store could not write back the same way (wrong kinds, values out of range).
void ReadSections(const std::string& text, PrefsState& s) {
    nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    if (!j.contains("version") || j["version"] != 1) throw std::runtime_error("unknown version");
    auto section = [&](const char* name) -> const nlohmann::json& {
        static const nlohmann::json empty = nlohmann::json::object();
        auto it = j.find(name);
        if (it == j.end()) return empty;
        if (!it->is_object()) throw std::runtime_error(std::string(name) + " is not an object");
        return *it;
    };
    for (auto& [k, v] : section("int").items()) {
        if (!v.is_number_integer()) throw std::runtime_error("int value of " + k);
        const bool fits = v.is_number_unsigned()
                              ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                              : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                    v.get<int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) throw std::runtime_error("int value of " + k + " is out of range");
        s.ints[k] = v.get<int>();
    }
    for (auto& [k, v] : section("float").items()) {
        if (!v.is_number()) throw std::runtime_error("float value of " + k);
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            throw std::runtime_error("float value of " + k + " is out of range");
        s.floats[k] = static_cast<float>(d);
    }
    for (auto& [k, v] : section("string").items()) {
        if (!v.is_string()) throw std::runtime_error("string value of " + k);
        s.strings[k] = v.get<std::string>();
    }
}

void Load() {
    auto& s = state();
    s.ints.clear();
    s.floats.clear();
    s.strings.clear();
    s.dirty = false;
    s.keepFileUntouched = false;
    if (s.directory.empty()) return;
    const std::string path = FilePath();
    RemoveStaleTemporaries(path);
    std::string text, why;
    switch (ReadSmallFile(path, text, &why)) {
        case ReadResult::Missing: return;  // first launch
        case ReadResult::Unreadable:
            // Not a first launch: the progress is there, we just cannot see it.
            s.keepFileUntouched = true;
            s.lastError = "the save file cannot be read (" + why + ")";
            Log::Error("prefs: " + path + " exists but cannot be read (" + why +
                       "); playing from defaults without saving, and the file is left as it is");
            return;
        case ReadResult::Ok: break;
    }
    try {
        ReadSections(text, s);
    } catch (const std::exception& e) {
        s.ints.clear();
        s.floats.clear();
        s.strings.clear();
        if (!MoveAside(path, e.what())) {
            s.keepFileUntouched = true;
            s.lastError = std::string("the save file cannot be read (") + e.what() + ")";
        }
    }
}

/// Whether the folder can take a new file (one clear line at start-up when not).
void CheckWritable(const std::string& directory) {
    if (::access(directory.c_str(), W_OK | X_OK) == 0) return;
    const int code = errno;
    auto& s = state();
    s.loggedError = std::string("the save folder cannot be written: ") + std::strerror(code);
    Log::Error("prefs: " + directory + " cannot be written (" + std::strerror(code) +
               "); the game runs, but progress will not be saved");
}

}  // namespace

void Prefs::Open(const std::string& directory) {
    auto& s = state();
    s.directory = directory;
    s.lastError.reset();
    s.loggedError.clear();
    if (!directory.empty()) {
        std::error_code ec;
        fs::create_directories(directory, ec);
        if (ec) Log::Warning("prefs: cannot create " + directory + ": " + ec.message());
    }
    Load();
    if (!directory.empty() && !s.keepFileUntouched) CheckWritable(directory);
}

std::string Prefs::DefaultDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "korvanta").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local/share/korvanta").string();
    return "korvanta-save";
}

const std::string& Prefs::Directory() { return state().directory; }

int Prefs::GetInt(const std::string& key, int defaultValue) {
    auto& m = state().ints;
    auto it = m.find(key);
    return it == m.end() ? defaultValue : it->second;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    auto& m = state().floats;
    auto it = m.find(key);
    return it == m.end() ? defaultValue : it->second;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& m = state().strings;
    auto it = m.find(key);
    return it == m.end() ? defaultValue : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
    auto& s = state();
    auto it = s.ints.find(key);
    if (it != s.ints.end() && it->second == value) return;
    Erase(key);
    s.ints[key] = value;
    s.dirty = true;
}

void Prefs::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no infinity or NaN: the file could not hold it and read back.
        Log::Warning("prefs: " + key + " not stored: " + std::to_string(value) + " is not a finite number");
        return;
    }
    auto& s = state();
    auto it = s.floats.find(key);
    if (it != s.floats.end() && it->second == value) return;
    Erase(key);
    s.floats[key] = value;
    s.dirty = true;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    auto& s = state();
    auto it = s.strings.find(key);
    if (it != s.strings.end() && it->second == value) return;
    Erase(key);
    s.strings[key] = value;
    s.dirty = true;
}

bool Prefs::HasKey(const std::string& key) {
    auto& s = state();
    return s.ints.count(key) || s.floats.count(key) || s.strings.count(key);
}

void Prefs::DeleteKey(const std::string& key) {
    if (!HasKey(key)) return;
    Erase(key);
    state().dirty = true;
}

void Prefs::DeleteAll() {
    auto& s = state();
    s.ints.clear();
    s.floats.clear();
    s.strings.clear();
    s.dirty = true;
}

bool Prefs::IsDirty() { return state().dirty; }
std::optional<std::string> Prefs::LastError() { return state().lastError; }

bool Prefs::FlushIfDirty() { return state().dirty ? Save() : true; }

bool Prefs::Save() {
    auto& s = state();
    if (s.directory.empty()) {
        s.dirty = false;
        return true;
    }
    const std::string path = FilePath();
    if (s.keepFileUntouched) return false;  // reported once at start-up
    nlohmann::json j;
    j["version"] = 1;
    j["int"] = s.ints;
    j["float"] = s.floats;
    j["string"] = s.strings;
    std::string error;
    if (!WriteFileAtomically(path, j.dump(1) + "\n", &error, 0600)) {
        s.lastError = error;
        // A failing write is retried every frame something changes: say it once
        // (and not at all when start-up already said the folder is read-only).
        if (s.loggedError.empty()) {
            Log::Error("prefs: cannot write " + path + " (" + error + "); the previous save is kept");
            s.loggedError = error;
        }
        return false;
    }
    s.dirty = false;
    s.lastError.reset();
    s.loggedError.clear();
    return true;
}

}  // namespace engine
