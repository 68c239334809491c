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
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Warning("Platform: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace engine::platform
