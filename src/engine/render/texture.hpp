#pragma once
// An image for materials, the 2D batch and font atlases: RGBA8, or one
// channel of coverage (Alpha8: font atlases and masks, a quarter of the
// memory, drawn as white with that alpha). The GPU copy is made on first use
// while a GL context exists and re-made after Apply() or when a new context
// appears.
//
// The pixels stay on the CPU side (headless runs and tests read them) unless
// the owner can make them again: ReleasePixelsAfterUpload gives a source and
// lets the CPU copy go once the GPU has it; pixels() and a new context bring
// it back from the source. Textures kept for the life of the process
// (surfaces, sprites, font atlases) then hold one copy in the GPU only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::render {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Clamp, Repeat };
/// RGBA8: 4 bytes a pixel (red, green, blue, alpha). Alpha8: 1 byte a pixel,
/// read as (1, 1, 1, alpha).
enum class TextureFormat { RGBA8, Alpha8 };

class Texture {
public:
    /// A texture of `width` × `height` RGBA8 pixels (row 0 is the top row),
    /// copied from `rgba` (4 bytes per pixel; null gives transparent black).
    static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba, bool repeat = false,
                                               bool mipmaps = false);
    /// An Alpha8 texture copied from `alpha` (1 byte per pixel, row 0 the top
    /// row; null gives 0 everywhere).
    static std::shared_ptr<Texture> FromAlpha(int width, int height, const uint8_t* alpha, bool mipmaps = false);
    /// A 1×1 texture of one colour (0..1 components).
    static std::shared_ptr<Texture> Solid(Vec4 color);
    /// A shared 1×1 opaque white texture (materials without a texture use it).
    static const std::shared_ptr<Texture>& White();
    /// Whether Trilinear textures blend between mip levels (true, the default)
    /// or read the nearest level only (bilinear within it: half the texel reads
    /// per pixel). Textures already uploaded pick the change up at their next bind.
    static void SetMipmapBlending(bool blend);
    static bool mipmapBlending();
    /// Bytes of every texture's GPU copy now (mip levels included).
    static size_t UploadedBytes();

    Texture(int width, int height, bool mipmaps, TextureFormat format = TextureFormat::RGBA8);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool mipmaps() const { return mipmaps_; }
    TextureFormat format() const { return format_; }
    /// 4 for RGBA8, 1 for Alpha8.
    int bytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    /// width × height × bytesPerPixel() bytes, rows top to bottom (made again
    /// from the source when they were released).
    const std::vector<uint8_t>& pixels() const;
    /// Writable pixels; call Apply() after changing them. The texture keeps
    /// its CPU copy from then on (the source no longer describes it).
    std::vector<uint8_t>& mutablePixels();
    /// Alpha8 keeps only the colour's alpha. Keeps the CPU copy, as mutablePixels().
    void SetPixel(int x, int y, Vec4 color);
    /// The pixel as 0..1 RGBA (Alpha8: white with its alpha); edges clamp.
    Vec4 GetPixel(int x, int y) const;
    /// Marks the pixels (and filter/wrap settings) for upload at the next use.
    void Apply() {
        dirty_ = true;
        averageKnown_ = false;
        shrunk_.clear();
    }
    /// The mean of every pixel, 0..1 RGBA (Alpha8: white with the mean alpha):
    /// what the smallest mip level shows, and what far surfaces are drawn with
    /// where they are not sampled.
    Vec4 averageColor() const;

    /// Fills `out` with exactly the pixels the texture was made with (in its
    /// format's layout), whenever asked.
    using PixelSource = std::function<void(std::vector<uint8_t>& out)>;
    /// Lets the CPU copy go after each upload; `source` makes it again when
    /// it is needed (pixels(), GetPixel, a new GL context). Headless (never
    /// uploaded) the copy simply stays.
    void ReleasePixelsAfterUpload(PixelSource source);
    /// Takes `pixels` (width × height × bytesPerPixel() bytes; anything else
    /// gives zeros) as the texture's new content, uploaded at its next use. With
    /// a source the CPU copy goes after that upload, as ReleasePixelsAfterUpload.
    void SetPixels(std::vector<uint8_t> pixels, PixelSource source = nullptr);
    /// Whether the CPU copy is held now.
    bool pixelsResident() const { return !pixels_.empty(); }

    /// The GL texture name, uploading first if needed; 0 without a context.
    uint32_t Bind(int unit = 0) const;

    /// This texture shrunk to `width` × `height` (each pixel the alpha-weighted
    /// mean of the texels it covers) and read texel for pixel, for a sprite
    /// drawn that much smaller: a software GPU then reads one texel a pixel
    /// instead of filtering a mip level. Made once a size has been asked for
    /// kAsksBeforeShrinking times (a size that changes every frame never gets
    /// one); null until then, for a size not smaller each way, and for Alpha8.
    const Texture* ShrunkTo(int width, int height) const;
    static constexpr int kAsksBeforeShrinking = 3;

    /// Where a sprite's picture lies within its texels: the smallest
    /// rectangle holding every texel that is not wholly clear, from (x0, y0)
    /// to (x1, y1) in texels; empty when every texel is clear. (Cutting a
    /// round button's corners off too was measured: the extra triangles'
    /// edges cost a software GPU more than the clear pixels they leave out.)
    struct Footprint {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    /// Worked out from the pixels (RGBA8; Alpha8 reads its one channel).
    Footprint FootprintOfPixels() const;
    /// The footprint of a shrunk copy (drawn texel for pixel, so what lies
    /// outside it need not be drawn): null for any other texture.
    const Footprint* footprint() const { return footprint_ ? &*footprint_ : nullptr; }

private:
    void EnsurePixels() const;
    void KeepPixels();
    size_t GpuBytes() const;

    int width_;
    int height_;
    bool mipmaps_;
    TextureFormat format_;
    mutable std::vector<uint8_t> pixels_;
    PixelSource source_;
    mutable uint32_t id_ = 0;
    mutable uint32_t generation_ = 0;
    mutable bool dirty_ = true;
    mutable size_t uploadedBytes_ = 0;
    mutable int appliedBlending_ = -1;  // the mip blending the GL copy was set up with
    mutable Vec4 average_{1};
    mutable bool averageKnown_ = false;
    struct Shrunk {
        int width = 0, height = 0, asked = 0;
        std::shared_ptr<Texture> texture;
    };
    mutable std::vector<Shrunk> shrunk_;
    std::optional<Footprint> footprint_;
    std::vector<uint8_t> ShrunkPixels(int width, int height) const;
};

}  // namespace engine::render
namespace engine { using render::Texture; using render::FilterMode; using render::WrapMode; using render::TextureFormat; }
