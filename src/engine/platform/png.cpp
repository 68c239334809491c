#include <filesystem>

#include <stb_image_write.h>

#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"

namespace engine::platform {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Warning("Platform: no pixels to write to " + path);
        return false;
    }
    // Pictures go where they are asked, into folders that exist: a path from the
    // command line or a script never makes folders of its own.
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        Log::Warning("Platform: cannot write " + Shown(path, 160) + ": the folder does not exist");
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Warning("Platform: cannot write " + Shown(path, 160));
        return false;
    }
    return true;
}

}  // namespace engine::platform
