/*
 * Gives the fuzz targets a scratch folder, whole-file reads and writes, and the abort that marks a
 * finding. The folder's path lives in a function-local static, so the first request creates it and
 * later ones return the same string. Harness trouble and failed checks both print to stderr and
 * abort.
 */
#include "fuzz_support.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"

namespace fuzz {
namespace fs = std::filesystem;

void QuietLog() {
    engine::Log::SetQuiet(true);
}

namespace {
struct Scratch {
    std::string path;
    Scratch() {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                            ? fs::path("/dev/shm")
                            : fs::temp_directory_path();
        path = (base / ("korvanta-fuzz-" + std::to_string(::getpid()))).string();
        // An aborted run never reaches ~Scratch, so a reused process id can find old files here.
        // The creation below overwrites ec, so only its result is tested.
        fs::remove_all(path, ec);
        fs::create_directories(path, ec);
        if (ec) {
            std::fprintf(stderr, "fuzz: cannot make the scratch folder %s: %s\n", path.c_str(), ec.message().c_str());
            std::abort();
        }
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};
}  // namespace

const std::string& ScratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

void EmptyFolder(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

void WriteFile(const std::string& path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // A file that did not open also ends here, since its stream is already in a failed state.
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Failed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz: %s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

}  // namespace fuzz
