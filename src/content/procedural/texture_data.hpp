#pragma once
// Pixels made in code for the renderer to upload: RGBA8, rows top to bottom.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content {

struct TextureData {
    int width = 0;
    int height = 0;
    /// width × height × 4 bytes: red, green, blue, alpha (straight, not premultiplied).
    std::vector<uint8_t> pixels;
    /// Whether the texture repeats seamlessly left-right and top-bottom.
    bool tilesX = false;
    bool tilesY = false;

    bool empty() const { return pixels.empty(); }
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

}  // namespace content
