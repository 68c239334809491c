#include "engine/render/font.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/core/log.hpp"

namespace engine::render {

namespace {

// Latin (with Latin-1 and Extended-A for the game's own words), then the
// typographic marks a UI needs.
struct Range {
    uint32_t first, count;
};
constexpr Range kRanges[] = {{32, 95}, {160, 224}, {0x2013, 2}, {0x2018, 2}, {0x201C, 2}, {0x2022, 1},
                             {0x2026, 1}, {0x20AC, 1}, {0xFFFD, 1}};
constexpr int kLadder[] = {10, 12, 14, 16, 18, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128, 160};
/// From this baked size up an atlas holds only the characters asked for so far:
/// big text is a few numbers and words, and every glyph of the ranges at 160 px
/// would fill 2048 × 2048.
constexpr int kOnDemandFrom = 48;
constexpr int kMaxSide = 4096;

stbtt_fontinfo* Info(void* p) { return static_cast<stbtt_fontinfo*>(p); }

bool InRanges(uint32_t cp) {
    for (const auto& r : kRanges)
        if (cp >= r.first && cp < r.first + r.count) return true;
    return false;
}

}  // namespace

struct Font::Atlas {
    int bakedSize = 0;
    std::shared_ptr<Texture> texture;
    std::map<uint32_t, stbtt_packedchar> chars;
    // On demand (big sizes): the characters in the order they were packed, one
    // batch per request that brought new ones. Packing the same batches again
    // places every glyph where it was, so new ones are added to the same texture
    // without moving the others.
    bool onDemand = false;
    std::shared_ptr<const std::vector<std::vector<uint32_t>>> batches;
    // Textures outgrown by the glyphs: text laid out on them before (a text
    // mesh, a batch not yet drawn) still draws from them.
    std::vector<std::shared_ptr<Texture>> outgrown;
};

Font::~Font() { delete Info(info_); }

std::shared_ptr<Font> Font::Load(const std::string& ttfPath) {
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) {
        Log::Warning("Render: font file not found: " + ttfPath);
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font());
    font->path_ = ttfPath;
    // Read at its size in one piece (growing a vector byte by byte peaks at twice the file).
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    auto bytes = std::make_shared<std::vector<unsigned char>>(length > 0 ? static_cast<size_t>(length) : 0);
    if (length <= 0 || !in.read(reinterpret_cast<char*>(bytes->data()), length)) {
        Log::Warning("Render: font file cannot be read: " + ttfPath);
        return nullptr;
    }
    font->data_ = bytes;
    auto* info = new stbtt_fontinfo();
    const int offset = stbtt_GetFontOffsetForIndex(bytes->data(), 0);
    if (offset < 0 || !stbtt_InitFont(info, bytes->data(), offset)) {
        delete info;
        Log::Warning("Render: not a font we can read: " + ttfPath);
        return nullptr;
    }
    font->info_ = info;
    stbtt_GetFontVMetrics(info, &font->ascent_, &font->descent_, &font->lineGap_);
    return font;
}

namespace {
std::shared_ptr<Font> FirstOf(std::initializer_list<const char*> paths, const char* what) {
    for (const char* p : paths) {
        std::ifstream probe(p);
        if (!probe) continue;
        if (auto f = Font::Load(p)) return f;
    }
    Log::Error(std::string("Render: no ") + what + " font file found (install fonts-dejavu-core); text will not show");
    return nullptr;
}
}  // namespace

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = [] {
        auto f = FirstOf({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf"},
                         "regular");
        return f ? f : std::shared_ptr<Font>(new Font());
    }();
    return font;
}

std::shared_ptr<Font> Font::DefaultBold() {
    static std::shared_ptr<Font> font = [] {
        auto f = FirstOf({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                          "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf"},
                         "bold");
        return f ? f : Default();
    }();
    return font;
}

std::vector<uint32_t> Font::DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int extra = 0;
        uint32_t cp = 0;
        if ((c >> 5) == 6) extra = 1, cp = c & 0x1F;
        else if ((c >> 4) == 14) extra = 2, cp = c & 0x0F;
        else if ((c >> 3) == 30) extra = 3, cp = c & 0x07;
        bool ok = extra > 0 && i + static_cast<size_t>(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok || cp > 0x10FFFF) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

uint32_t Font::Available(uint32_t cp) const {
    if (cp == '\n' || cp == '\t') return cp;
    if (InRanges(cp) && stbtt_FindGlyphIndex(Info(info_), static_cast<int>(cp)) != 0) return cp;
    return '?';
}

float Font::LineHeight(float pixelSize) const {
    if (!info_) return pixelSize * 1.2f;
    const float scale = stbtt_ScaleForPixelHeight(Info(info_), pixelSize);
    return (ascent_ - descent_ + lineGap_) * scale;
}

float Font::Ascent(float pixelSize) const {
    if (!info_) return pixelSize;
    return ascent_ * stbtt_ScaleForPixelHeight(Info(info_), pixelSize);
}

float Font::Advance(uint32_t cp, uint32_t next, float scale) const {
    if (cp == '\t') return 4 * Advance(' ', 0, scale);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(Info(info_), static_cast<int>(cp), &advance, &bearing);
    float a = advance * scale;
    if (next && next != '\n') a += stbtt_GetCodepointKernAdvance(Info(info_), static_cast<int>(cp), static_cast<int>(next)) * scale;
    return a;
}

Vec2 Font::Measure(const std::string& utf8, float pixelSize) const {
    if (utf8.empty() || pixelSize <= 0) return Vec2(0);
    const auto cps = DecodeUtf8(utf8);
    const float lineHeight = LineHeight(pixelSize);
    float width = 0, line = 0;
    int lines = 1;
    if (!info_) {
        for (uint32_t cp : cps) {
            if (cp == '\n') {
                width = std::max(width, line);
                line = 0;
                ++lines;
            } else {
                line += pixelSize * 0.5f;
            }
        }
        return Vec2(std::max(width, line), lines * lineHeight);
    }
    const float scale = stbtt_ScaleForPixelHeight(Info(info_), pixelSize);
    for (size_t i = 0; i < cps.size(); ++i) {
        const uint32_t cp = Available(cps[i]);
        if (cp == '\n') {
            width = std::max(width, line);
            line = 0;
            ++lines;
            continue;
        }
        const uint32_t next = i + 1 < cps.size() ? Available(cps[i + 1]) : 0;
        line += Advance(cp, next, scale);
    }
    return Vec2(std::max(width, line), lines * lineHeight);
}

namespace {

/// Packs every glyph of kRanges at `bakedSize` pixels into a `side` × `side`
/// coverage image (one byte a pixel); false when they do not fit.
bool PackGlyphs(const std::vector<unsigned char>& ttf, int bakedSize, int side, std::vector<uint8_t>& coverage,
                std::vector<std::vector<stbtt_packedchar>>& packed) {
    coverage.assign(static_cast<size_t>(side) * side, 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage.data(), side, side, 0, 1, nullptr)) return false;
    std::vector<stbtt_pack_range> ranges;
    packed.clear();
    packed.reserve(std::size(kRanges));
    for (const auto& r : kRanges) {
        packed.emplace_back(r.count);
        stbtt_pack_range pr{};
        pr.font_size = static_cast<float>(bakedSize);
        pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        pr.num_chars = static_cast<int>(r.count);
        pr.chardata_for_range = packed.back().data();
        ranges.push_back(pr);
    }
    const int ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);
    return ok != 0;
}

/// Packs `batches` of characters, one after the other, at `bakedSize` pixels
/// into a `width` × `height` coverage image; false when they do not all fit.
/// The same batches always land in the same places, whatever follows them.
bool PackBatches(const std::vector<unsigned char>& ttf, int bakedSize, int width, int height,
                 const std::vector<std::vector<uint32_t>>& batches, std::vector<uint8_t>& coverage,
                 std::map<uint32_t, stbtt_packedchar>* chars) {
    coverage.assign(static_cast<size_t>(width) * height, 0);
    // Packed one texel in from the top and left edges (and padded on the right
    // and below): every glyph has empty texels all round, so its filtered edges
    // read the same wherever it sits.
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage.data() + width + 1, width - 1, height - 1, width, 1, nullptr)) return false;
    bool ok = true;
    for (const auto& batch : batches) {
        std::vector<int> codepoints(batch.begin(), batch.end());
        std::vector<stbtt_packedchar> packed(batch.size());
        stbtt_pack_range range{};
        range.font_size = static_cast<float>(bakedSize);
        range.array_of_unicode_codepoints = codepoints.data();
        range.num_chars = static_cast<int>(codepoints.size());
        range.chardata_for_range = packed.data();
        if (!stbtt_PackFontRanges(&pack, ttf.data(), 0, &range, 1)) {
            ok = false;
            break;
        }
        if (chars)
            for (size_t i = 0; i < batch.size(); ++i) {
                stbtt_packedchar c = packed[i];
                c.x0 += 1, c.x1 += 1, c.y0 += 1, c.y1 += 1;  // from the packed area to the atlas
                (*chars)[batch[i]] = c;
            }
    }
    stbtt_PackEnd(&pack);
    return ok;
}

/// The next atlas shape up: width and height double in turn.
void Grow(int& width, int& height) {
    if (width <= height) width *= 2;
    else height *= 2;
}

}  // namespace

Font::Atlas& Font::AtlasFor(float pixelSize) const {
    int baked = kLadder[std::size(kLadder) - 1];
    for (int step : kLadder)
        if (step >= pixelSize - 0.01f) {
            baked = step;
            break;
        }
    auto it = atlases_.find(baked);
    if (it != atlases_.end()) return *it->second;

    auto atlas = std::make_unique<Atlas>();
    atlas->bakedSize = baked;
    if (baked >= kOnDemandFrom) {
        atlas->onDemand = true;
        atlas->batches = std::make_shared<const std::vector<std::vector<uint32_t>>>();
    } else {
        for (int side = 256; side <= kMaxSide; side *= 2) {
            std::vector<uint8_t> coverage;
            std::vector<std::vector<stbtt_packedchar>> packed;
            if (!PackGlyphs(*data_, baked, side, coverage, packed) && side < kMaxSide) continue;
            atlas->texture = std::make_shared<Texture>(side, side, false, TextureFormat::Alpha8);
            // Once uploaded the coverage is baked again from the font's bytes whenever it is asked for.
            atlas->texture->SetPixels(std::move(coverage), [ttf = data_, baked, side](std::vector<uint8_t>& out) {
                std::vector<std::vector<stbtt_packedchar>> unused;
                PackGlyphs(*ttf, baked, side, out, unused);
            });
            for (size_t r = 0; r < std::size(kRanges); ++r)
                for (uint32_t k = 0; k < kRanges[r].count; ++k) atlas->chars[kRanges[r].first + k] = packed[r][k];
            break;
        }
    }
    auto& ref = *atlas;
    atlases_[baked] = std::move(atlas);
    return ref;
}

void Font::AddGlyphs(Atlas& atlas, const std::vector<uint32_t>& codepoints) const {
    if (!atlas.onDemand) return;
    std::vector<uint32_t> missing;
    for (uint32_t raw : codepoints) {
        const uint32_t cp = Available(raw);
        if (cp == '\n' || cp == '\t' || cp == ' ' || atlas.chars.count(cp)) continue;
        if (std::find(missing.begin(), missing.end(), cp) == missing.end()) missing.push_back(cp);
    }
    if (missing.empty()) return;

    // Added after the glyphs already there, in the same texture while they fit.
    auto batches = std::make_shared<std::vector<std::vector<uint32_t>>>(*atlas.batches);
    batches->push_back(missing);
    int width = atlas.texture ? atlas.texture->width() : 64, height = atlas.texture ? atlas.texture->height() : 64;
    std::vector<uint8_t> coverage;
    std::map<uint32_t, stbtt_packedchar> chars;
    bool fits = PackBatches(*data_, atlas.bakedSize, width, height, *batches, coverage, &chars);
    const bool sameTexture = fits && atlas.texture;
    if (!fits) {
        // A bigger texture, every glyph in one batch.
        std::vector<uint32_t> all;
        for (const auto& b : *batches) all.insert(all.end(), b.begin(), b.end());
        std::sort(all.begin(), all.end());
        batches->assign(1, all);
        while (!fits && (width < kMaxSide || height < kMaxSide)) {
            Grow(width, height);
            chars.clear();
            fits = PackBatches(*data_, atlas.bakedSize, width, height, *batches, coverage, &chars);
        }
        if (!fits) {
            Log::Error("Render: the glyphs of " + path_ + " at " + std::to_string(atlas.bakedSize) +
                       " px do not fit a " + std::to_string(kMaxSide) + " px atlas");
            return;
        }
    }
    std::shared_ptr<const std::vector<std::vector<uint32_t>>> packedBatches = batches;
    Texture::PixelSource source = [ttf = data_, baked = atlas.bakedSize, width, height,
                                   packedBatches](std::vector<uint8_t>& out) {
        PackBatches(*ttf, baked, width, height, *packedBatches, out, nullptr);
    };
    if (!sameTexture) {
        if (atlas.texture) atlas.outgrown.push_back(atlas.texture);
        atlas.texture = std::make_shared<Texture>(width, height, false, TextureFormat::Alpha8);
    }
    // The glyphs there before keep their places: text laid out on them still draws right.
    atlas.texture->SetPixels(std::move(coverage), std::move(source));
    atlas.chars = std::move(chars);
    atlas.batches = std::move(packedBatches);
}

const Texture* Font::Layout(const std::string& utf8, float pixelSize, Vec2 topLeft, std::vector<Glyph>& out) const {
    if (!info_ || utf8.empty() || pixelSize <= 0) return nullptr;
    Atlas& atlas = AtlasFor(pixelSize);
    const auto cps = DecodeUtf8(utf8);
    AddGlyphs(atlas, cps);
    if (!atlas.texture) return nullptr;
    const float scale = stbtt_ScaleForPixelHeight(Info(info_), pixelSize);
    const float atlasScale = pixelSize / atlas.bakedSize;  // baked glyphs to requested pixels
    const float lineHeight = LineHeight(pixelSize);
    const float texW = static_cast<float>(atlas.texture->width()), texH = static_cast<float>(atlas.texture->height());
    float x = topLeft.x, baseline = topLeft.y + Ascent(pixelSize);
    for (size_t i = 0; i < cps.size(); ++i) {
        const uint32_t cp = Available(cps[i]);
        if (cp == '\n') {
            x = topLeft.x;
            baseline += lineHeight;
            continue;
        }
        auto it = atlas.chars.find(cp);
        if (it != atlas.chars.end() && cp != ' ') {
            const stbtt_packedchar& c = it->second;
            if (c.x1 > c.x0 && c.y1 > c.y0) {
                Glyph g;
                g.topLeft = Vec2(x + c.xoff * atlasScale, baseline + c.yoff * atlasScale);
                g.size = Vec2((c.xoff2 - c.xoff) * atlasScale, (c.yoff2 - c.yoff) * atlasScale);
                g.uv = Vec4(c.x0 / texW, c.y0 / texH, c.x1 / texW, c.y1 / texH);
                out.push_back(g);
            }
        }
        const uint32_t next = i + 1 < cps.size() ? Available(cps[i + 1]) : 0;
        x += Advance(cp, next, scale);
    }
    return atlas.texture.get();
}

}  // namespace engine::render
