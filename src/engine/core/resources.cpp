/*
 * Finds the assets folder on first use and reads files below it. LoadText adds the extension and
 * goes through ReadFile, which gets its path from Path, where names are checked before they are
 * joined to the folder. A refused name and a file that cannot be opened both come back as nullopt.
 */
#include "engine/core/resources.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"

#ifndef KORVANTA_SOURCE_ASSETS
#define KORVANTA_SOURCE_ASSETS "assets"
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string& assetDir() {
    static std::string dir;
    return dir;
}

std::string FindAssetDirectory() {
    if (const char* env = std::getenv("KORVANTA_ASSETS"); env && *env) return env;
    std::error_code ec;
    // On Linux this link names the running executable, so these candidates do not depend on the
    // working directory.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path candidate : {exe.parent_path() / "../../assets", exe.parent_path() / "assets",
                                   exe.parent_path() / "../share/korvanta/assets"}) {
            if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
        }
    }
    return KORVANTA_SOURCE_ASSETS;
}

bool SafeName(const std::string& name) {
    // Joining an absolute path would replace the assets folder instead of extending it.
    if (name.empty() || name.front() == '/') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.' || c == '/';
        if (!ok) return false;
    }
    return name.find("..") == std::string::npos;
}

}  // namespace

const std::string& Resources::AssetDirectory() {
    // Empty means not looked up yet; the result is kept, so later changes to the environment
    // variable have no effect.
    if (assetDir().empty()) assetDir() = FindAssetDirectory();
    return assetDir();
}

void Resources::SetAssetDirectory(const std::string& dir) { assetDir() = dir; }

std::string Resources::Path(const std::string& relative) {
    if (!SafeName(relative)) return {};
    return (fs::path(AssetDirectory()) / relative).string();
}

std::optional<std::string> Resources::ReadFile(const std::string& relative) {
    std::string path = Path(relative);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    return ReadFile(name + ".txt");
}

}  // namespace engine
