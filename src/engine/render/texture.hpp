#pragma once
// An RGBA8 image for materials, the 2D batch and font atlases. The pixels
// stay on the CPU side (so headless runs and tests can read them); the GPU
// copy is made on first use while a GL context exists and re-made after
// Apply() or when a new context appears.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::render {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
public:
    /// A texture of `width` × `height` RGBA8 pixels (row 0 is the top row),
    /// copied from `rgba` (4 bytes per pixel; null gives transparent black).
    static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba, bool repeat = false,
                                               bool mipmaps = false);
    /// A 1×1 texture of one colour (0..1 components).
    static std::shared_ptr<Texture> Solid(Vec4 color);
    /// A shared 1×1 opaque white texture (materials without a texture use it).
    static const std::shared_ptr<Texture>& White();
    /// Whether Trilinear textures blend between mip levels (true, the default)
    /// or read the nearest level only (bilinear within it: half the texel reads
    /// per pixel). Textures already uploaded pick the change up at their next bind.
    static void SetMipmapBlending(bool blend);
    static bool mipmapBlending();

    Texture(int width, int height, bool mipmaps);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool mipmaps() const { return mipmaps_; }
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Writable pixels; call Apply() after changing them.
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    void SetPixel(int x, int y, Vec4 color);
    Vec4 GetPixel(int x, int y) const;
    /// Marks the pixels (and filter/wrap settings) for upload at the next use.
    void Apply() { dirty_ = true; }

    /// The GL texture name, uploading first if needed; 0 without a context.
    uint32_t Bind(int unit = 0) const;

private:
    int width_;
    int height_;
    bool mipmaps_;
    std::vector<uint8_t> pixels_;
    mutable uint32_t id_ = 0;
    mutable uint32_t generation_ = 0;
    mutable bool dirty_ = true;
    mutable int appliedBlending_ = -1;  // the mip blending the GL copy was set up with
};

}  // namespace engine::render
namespace engine { using render::Texture; using render::FilterMode; using render::WrapMode; }
