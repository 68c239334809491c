#include "content/procedural/track_art.hpp"

#include <algorithm>
#include <cmath>

namespace content::textures {
namespace {

float Smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

TextureData RacingLine(int width, int height) {
    TextureData t;
    t.width = width;
    t.height = height;
    t.tilesX = false;
    t.tilesY = true;
    t.pixels.resize(static_cast<size_t>(width) * height * 4);
    const float aspect = static_cast<float>(height) / static_cast<float>(width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = (x + 0.5f) / width;        // across the strip
            const float v = (y + 0.5f) / height;       // rows run against the driving direction
            const float across = std::fabs(u - 0.5f) * 2.0f;  // 0 centre .. 1 edge
            const float band = 1.0f - Smooth01((across - 0.55f) / 0.45f);
            // Two chevrons per repeat, their points toward row 0 (ahead).
            const float along = std::fmod(v * 2.0f, 1.0f);      // 0..1 within one chevron period
            const float d = std::fabs(along - 0.35f - across * 0.18f * aspect * 0.5f);
            const float chevron = (1.0f - Smooth01((d - 0.07f) / 0.03f)) * (1.0f - Smooth01((across - 0.8f) / 0.2f));
            const float alpha = band * (0.55f + 0.45f * chevron);
            const float shade = 0.82f + 0.18f * chevron;
            uint8_t* p = t.At(x, y);
            p[0] = p[1] = p[2] = Byte(shade);
            p[3] = Byte(alpha);
        }
    return t;
}

}  // namespace content::textures
