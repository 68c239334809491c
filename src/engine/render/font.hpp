#pragma once
// A TrueType font with glyph atlases baked on demand, one per size step.
// Measuring uses the font's own metrics and works without a GL context
// (headless layout, tests); drawing uses the atlas texture, white with the
// glyph coverage in alpha, through Batch2D::Text or TextMesh.
//
// Atlases are one channel (Alpha8). Once on the GPU their CPU copy goes;
// it is baked again from the font file's bytes if it is ever needed.
//
// Sizes: a request is served from the nearest baked size at or above it from
// a fixed ladder (10 … 160 px) and scaled, so a UI that animates its text size
// does not bake a new atlas every frame. Up to 40 px an atlas holds every
// glyph of the font's ranges; bigger ones hold the characters asked for so
// far, and a character asked for later is added (the texture grows when it
// must; text laid out before keeps drawing from the texture it was laid out on).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace engine::render {

class Font {
public:
    /// Loads a .ttf file; null (logged) when it cannot be read or parsed.
    static std::shared_ptr<Font> Load(const std::string& ttfPath);
    /// DejaVu Sans (Roboto Regular when DejaVu is missing). Never null: without any
    /// font file it is an empty font that measures with a fixed advance and draws nothing.
    static std::shared_ptr<Font> Default();
    /// DejaVu Sans Bold (Roboto Bold when it is missing); never null.
    static std::shared_ptr<Font> DefaultBold();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    bool valid() const { return info_ != nullptr; }
    /// The font file's bytes (null without a font file): shared, so another
    /// user of the same file need not read it again.
    std::shared_ptr<const std::vector<unsigned char>> fileBytes() const { return data_; }

    /// Width of the widest line and the height of all lines (line height × lines), pixels.
    Vec2 Measure(const std::string& utf8, float pixelSize) const;
    /// Distance from one baseline to the next, pixels.
    float LineHeight(float pixelSize) const;
    /// Height above the baseline, pixels.
    float Ascent(float pixelSize) const;

    /// One glyph's rectangle (pixels, y down) and atlas uv (u0, v0, u1, v1).
    struct Glyph {
        Vec2 topLeft;
        Vec2 size;
        Vec4 uv;
    };
    /// Lays out `utf8` with its top-left at `topLeft` (y down), one entry per
    /// visible glyph; returns the atlas they sample (null without a font file).
    const Texture* Layout(const std::string& utf8, float pixelSize, Vec2 topLeft, std::vector<Glyph>& out) const;

    /// Decodes UTF-8; bad bytes become U+FFFD.
    static std::vector<uint32_t> DecodeUtf8(const std::string& utf8);

private:
    Font() = default;
    struct Atlas;
    Atlas& AtlasFor(float pixelSize) const;
    /// Packs the characters of `codepoints` an on-demand atlas lacks.
    void AddGlyphs(Atlas& atlas, const std::vector<uint32_t>& codepoints) const;
    float Advance(uint32_t codepoint, uint32_t next, float scale) const;
    uint32_t Available(uint32_t codepoint) const;

    std::string path_;
    /// The font file's bytes (shared with the atlases' pixel sources).
    std::shared_ptr<const std::vector<unsigned char>> data_;
    void* info_ = nullptr;  // stbtt_fontinfo
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    mutable std::map<int, std::unique_ptr<Atlas>> atlases_;
};

}  // namespace engine::render
