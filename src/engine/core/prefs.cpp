#include "engine/core/prefs.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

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

void MoveAside(const std::string& path, const std::string& why) {
    std::string aside = path + ".corrupt-" + std::to_string(std::time(nullptr));
    std::error_code ec;
    fs::rename(path, aside, ec);
    Log::Warning("prefs: " + path + " could not be read (" + why + "); kept as " + aside +
                 ", starting from defaults");
}

void Load() {
    auto& s = state();
    s.ints.clear();
    s.floats.clear();
    s.strings.clear();
    s.dirty = false;
    if (s.directory.empty()) return;
    std::string path = FilePath();
    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // first launch
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(buffer.str());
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
            s.ints[k] = v.get<int>();
        }
        for (auto& [k, v] : section("float").items()) {
            if (!v.is_number()) throw std::runtime_error("float value of " + k);
            s.floats[k] = v.get<float>();
        }
        for (auto& [k, v] : section("string").items()) {
            if (!v.is_string()) throw std::runtime_error("string value of " + k);
            s.strings[k] = v.get<std::string>();
        }
    } catch (const std::exception& e) {
        s.ints.clear();
        s.floats.clear();
        s.strings.clear();
        MoveAside(path, e.what());
    }
}

bool WriteAll(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void Prefs::Open(const std::string& directory) {
    auto& s = state();
    s.directory = directory;
    s.lastError.reset();
    if (!directory.empty()) {
        std::error_code ec;
        fs::create_directories(directory, ec);
        if (ec) Log::Warning("prefs: cannot create " + directory + ": " + ec.message());
    }
    Load();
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
    nlohmann::json j;
    j["version"] = 1;
    j["int"] = s.ints;
    j["float"] = s.floats;
    j["string"] = s.strings;
    std::string data = j.dump(1) + "\n";

    std::string path = FilePath();
    std::string tmp = path + ".tmp";
    auto fail = [&](const std::string& what) {
        s.lastError = what + ": " + std::strerror(errno);
        Log::Warning("prefs: cannot write " + path + " (" + *s.lastError + ")");
        return false;
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("open");
    ::fchmod(fd, 0600);
    if (!WriteAll(fd, data) || ::fsync(fd) != 0) {
        int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = e;
        return fail("write");
    }
    if (::close(fd) != 0) return fail("close");
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        errno = e;
        return fail("rename");
    }
    // Make the rename itself durable.
    int dfd = ::open(s.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    s.dirty = false;
    s.lastError.reset();
    return true;
}

}  // namespace engine
