/*
 * Computes tiling surface pictures texel by texel. A maker typically builds its noise fields for
 * the whole texture first, then hands Generate() a function that blends colours from them;
 * StartGrid() paints over a finished asphalt instead. The blends run in order, so later ones cover
 * earlier ones, and the result is turned into bytes at the very end. Repeating without a seam
 * depends on what the function computes: patterns made from u and v must fit a whole number of
 * periods into the texture. Seeds differ from use to use, so that the layers don't line up with
 * one another.
 */
#include "content/procedural/ground_textures.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/procedural/noise.hpp"

namespace content::textures {
namespace {

using noise::Hash01;

// Channels may leave [0, 1] while colours are being mixed, since Mul() doesn't limit them;
// ToByte() clamps at the end.
struct Rgb {
    float r, g, b;
};

Rgb Lerp(const Rgb& a, const Rgb& b, float t) {
    // Callers lean on this clamp. Snow(), for one, passes 0.55 + 0.6 * drift, which a drift of 1
    // would take to 1.15.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Mul(const Rgb& a, float k) { return {a.r * k, a.g * k, a.b * k}; }
// Eases in and out with a flat slope at both ends: 0.25 gives about 0.16, 0.5 gives 0.5.
float Smooth01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
Rgb Hex(unsigned v) { return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f}; }

// [0, 1] to a byte, rounded to nearest (an inline add and truncate: no library call per channel).
inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Fills a w × h texture from fn(u, v, x, y) -> Rgb, u and v in [0, 1).
template <class Fn>
TextureData Generate(int w, int h, bool tilesX, bool tilesY, Fn&& fn) {
    TextureData t;
    t.width = w;
    t.height = h;
    // The flags merely record what the caller promises; nothing here makes the picture tile.
    t.tilesX = tilesX;
    t.tilesY = tilesY;
    // The cast comes first so that the product is computed in size_t and can't overflow int.
    t.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at texel centres: with w = 256, u runs from about 0.002 to 0.998 and never
            // reaches 1, so floor(u * 4) stays within 0..3.
            Rgb c = fn((x + 0.5f) / w, (y + 0.5f) / h, x, y);
            uint8_t* p = t.At(x, y);
            p[0] = ToByte(c.r);
            p[1] = ToByte(c.g);
            p[2] = ToByte(c.b);
            p[3] = 255;
        }
    return t;
}

// Per-pixel grain in [-1, 1]; it wraps with the texture because it is per texel.
float Grain(int x, int y, uint32_t seed) { return Hash01(x, y, seed) * 2.0f - 1.0f; }

using noise::CellularField;
using noise::FbmField;

// The asphalt's noise layers, computed once per texture.
struct AsphaltLayers {
    noise::Field patches, mid, wear;
    std::vector<noise::Cell> stones;
    explicit AsphaltLayers(int size)
        : patches(FbmField(size, size, 4, 4, 11u)),
          mid(FbmField(size, size, 16, 3, 12u)),
          wear(FbmField(size, size, 2, 3, 16u)),
          stones(CellularField(size, size, size / 6, 15u)) {}
};

Rgb AsphaltAt(const AsphaltLayers& l, int x, int y, int size) {
    // Halving the coordinates gives 2 x 2 blocks, so fine and coarser grain mix; the equal weights
    // keep the sum in [-1, 1].
    float grain = Grain(x, y, 13u) * 0.5f + Grain(x / 2, y / 2, 14u) * 0.5f;
    float shade = 0.30f + 0.035f * l.patches.At(x, y) + 0.03f * l.mid.At(x, y) + 0.045f * grain;
    Rgb c{shade, shade, shade * 1.04f};
    // Light aggregate stones and a few dark pits.
    const noise::Cell& cell = l.stones[size_t(y) * size + x];
    // Full strength up to f1 = 0.18, then fading to nothing at 0.305.
    float stone = 1.0f - std::clamp((cell.f1 - 0.18f) * 8.0f, 0.0f, 1.0f);
    // The id is the same across a cell, so a stone has one brightness. Above 0.55 it is lightened,
    // below 0.12 it is a dark pit, and in between the road stays plain. At 0.8 the middle of a
    // stone is blended by 0.25 * 1.6 = 0.4.
    float bright = (cell.id & 255u) / 255.0f;
    if (bright > 0.55f) c = Lerp(c, Rgb{0.52f, 0.51f, 0.50f}, stone * (bright - 0.55f) * 1.6f);
    else if (bright < 0.12f) c = Lerp(c, Rgb{0.16f, 0.16f, 0.17f}, stone * 0.8f);
    // Oily darker wear.
    float wear = l.wear.At(x, y);
    // Darkening starts at a wear of 0.35 without a step and reaches its full 18 % near 0.68.
    if (wear > 0.35f) c = Mul(c, 1.0f - 0.18f * std::min((wear - 0.35f) * 3.0f, 1.0f));
    return c;
}

}  // namespace

TextureData Asphalt(int size) {
    AsphaltLayers layers(size);
    return Generate(size, size, true, true, [&](float, float, int x, int y) { return AsphaltAt(layers, x, y, size); });
}

TextureData Grass(int size) {
    const Rgb dark = Hex(0x2F5A1E), mid = Hex(0x4E8A2C), light = Hex(0x8DBA4A), dry = Hex(0x9A9A4A);
    noise::Field field = FbmField(size, size, 4, 4, 21u);
    // Blades: noise stretched along y, thin across x.
    noise::Field blades = noise::GradientField(size, size, size / 2, 16, 22u);
    noise::Field tufts = FbmField(size, size, 16, 2, 23u);
    noise::Field patches = FbmField(size, size, 2, 3, 24u);
    return Generate(size, size, true, true, [&](float, float, int x, int y) {
        float blade = blades.At(x, y);
        Rgb c = Lerp(dark, mid, 0.55f + 0.45f * field.At(x, y));
        // Positive blade values lighten here and negative ones darken in the next step, so one
        // field gives both the lit blades and the shade between them.
        c = Lerp(c, light, std::clamp(blade * 0.9f + tufts.At(x, y) * 0.3f, 0.0f, 1.0f) * 0.6f);
        c = Lerp(c, dark, std::clamp(-blade, 0.0f, 1.0f) * 0.5f);
        float patch = patches.At(x, y);
        if (patch > 0.4f) c = Lerp(c, dry, (patch - 0.4f) * 0.8f);
        return Mul(c, 1.0f + 0.06f * Grain(x, y, 25u));
    });
}

TextureData Sand(int size) {
    const Rgb base = Hex(0xD8BD86), shadow = Hex(0xB8955C), light = Hex(0xEBD6A6);
    noise::Field warp = FbmField(size, size, 3, 3, 31u);
    noise::Field dunes = FbmField(size, size, 2, 3, 32u);
    return Generate(size, size, true, true, [&](float u, float v, int x, int y) {
        // Six whole turns along v and one along u let the ripples meet at the tile's edges while
        // they run at a slant; a fraction in either would leave a seam. The warp bends the lines.
        float ripple = std::sin(2.0f * std::numbers::pi_v<float> * (6.0f * v + 1.0f * u + 0.6f * warp.At(x, y)));
        Rgb c = Lerp(shadow, base, 0.6f + 0.4f * dunes.At(x, y));
        // The sign picks the colour and the size gives the strength, so both sides fade to nothing
        // where the ripple crosses zero.
        c = Lerp(c, ripple > 0 ? light : shadow, std::abs(ripple) * 0.35f);
        float speck = Hash01(x, y, 33u);
        if (speck > 0.985f) c = Mul(c, 0.75f);
        else if (speck < 0.02f) c = Lerp(c, Rgb{1, 1, 1}, 0.3f);
        return Mul(c, 1.0f + 0.05f * Grain(x, y, 34u));
    });
}

TextureData Snow(int size) {
    const Rgb white = Hex(0xF4F7FB), blue = Hex(0xC3D3E6), deep = Hex(0xA5BAD6);
    noise::Field drifts = FbmField(size, size, 3, 5, 41u);
    noise::Field crust = FbmField(size, size, 24, 2, 42u);
    return Generate(size, size, true, true, [&](float, float, int x, int y) {
        float drift = drifts.At(x, y);
        Rgb c = Lerp(blue, white, 0.55f + 0.6f * drift);
        c = Lerp(c, deep, std::clamp(-drift - 0.4f, 0.0f, 1.0f));
        c = Mul(c, 1.0f + 0.035f * crust.At(x, y) + 0.02f * Grain(x, y, 43u));
        // Comes after the grain so that the glints stay pure white.
        if (Hash01(x, y, 44u) > 0.996f) c = Rgb{1.0f, 1.0f, 1.0f};  // glints
        return c;
    });
}

TextureData Gravel(int size) {
    std::vector<noise::Cell> cells = CellularField(size, size, size / 10, 51u);
    return Generate(size, size, true, true, [&](float, float, int x, int y) {
        const noise::Cell& cell = cells[size_t(y) * size + x];
        float edge = cell.f2 - cell.f1;  // 0 at a boundary between stones
        // Tone uses the lowest ten bits of the id and warmth the next eight, so the two vary
        // independently from stone to stone.
        float tone = (cell.id & 1023u) / 1023.0f;
        float warm = ((cell.id >> 10) & 255u) / 255.0f;
        Rgb stone = Lerp(Hex(0x6E6A64), Hex(0xB5ADA0), tone);
        stone = Lerp(stone, Hex(0x8A7358), warm * 0.4f);
        // Rounded stones, brighter toward their middle.
        float dome = std::clamp(1.0f - cell.f1 * 1.4f, 0.0f, 1.0f);
        stone = Mul(stone, 0.8f + 0.3f * dome);
        Rgb gap = Hex(0x2E2822);
        // Pure gap up to an edge of 0.05, pure stone from about 0.16.
        Rgb c = Lerp(gap, stone, Smooth01((edge - 0.05f) * 9.0f));
        return Mul(c, 1.0f + 0.07f * Grain(x, y, 52u));
    });
}

TextureData Dirt(int size) {
    const Rgb dark = Hex(0x4A3323), mid = Hex(0x7A5636), light = Hex(0x9E7B55);
    noise::Field clods = FbmField(size, size, 4, 5, 61u);
    noise::Field streaks = noise::GradientField(size, size, 3, 24, 62u);  // worn along y
    std::vector<noise::Cell> cells = CellularField(size, size, size / 12, 63u);
    return Generate(size, size, true, true, [&](float, float, int x, int y) {
        Rgb c = Lerp(dark, mid, 0.5f + 0.5f * clods.At(x, y));
        c = Lerp(c, light, std::clamp(streaks.At(x, y), 0.0f, 1.0f) * 0.3f);
        const noise::Cell& cell = cells[size_t(y) * size + x];
        // One id value in eight carries a pebble. Its low three bits are therefore zero, and the
        // pebble's tone comes from bits 8 to 15 instead.
        if ((cell.id & 7u) == 0u) {
            float pebble = 1.0f - std::clamp((cell.f1 - 0.22f) * 10.0f, 0.0f, 1.0f);
            c = Lerp(c, Lerp(Hex(0x8C8378), Hex(0xB3A797), (cell.id >> 8 & 255u) / 255.0f), pebble);
        }
        return Mul(c, 1.0f + 0.08f * Grain(x, y, 64u));
    });
}

TextureData Kerb(int width, int height, unsigned colourA, unsigned colourB) {
    const Rgb red = Hex(colourA), white = Hex(colourB);
    noise::Field grime = FbmField(width, height, 4, 4, 71u);
    return Generate(width, height, true, true, [&](float u, float v, int x, int y) {
        // floor(u * 4) gives blocks 0 to 3, and the even ones take colourA. An even number of
        // blocks is needed for the colours to alternate across the tile's edge too.
        bool isRed = static_cast<int>(std::floor(u * 4.0f)) % 2 == 0;
        Rgb c = isRed ? red : white;
        // A raised edge across v: lit in the middle, darker toward both sides (wraps).
        float bevel = 0.82f + 0.18f * std::sin(std::numbers::pi_v<float> * v);
        // Soft gaps between blocks.
        float block = std::abs(std::fmod(u * 4.0f, 1.0f) - 0.5f) * 2.0f;  // 1 at a block joint
        // The joint's shade covers the outer 3 % of a block on each side, about two texels at a
        // width of 256. The bevel goes from 0.82 at both edges to 1 in the middle.
        c = Mul(c, bevel * (1.0f - 0.25f * Smooth01((block - 0.94f) * 16.0f)));
        // Rubber marks and wear.
        c = Lerp(c, Hex(0x3A3634), std::clamp(grime.At(x, y) - 0.25f, 0.0f, 1.0f) * 0.6f);
        return Mul(c, 1.0f + 0.05f * Grain(x, y, 72u));
    });
}

TextureData Checker(int size) {
    noise::Field wear = FbmField(size, size, 8, 3, 81u);
    return Generate(size, size, true, true, [&](float u, float v, int x, int y) {
        int cx = static_cast<int>(std::floor(u * 8.0f)), cy = static_cast<int>(std::floor(v * 8.0f));
        // Eight squares each way is an even count, so the pattern carries on correctly across the
        // edges.
        bool white = (cx + cy) % 2 == 0;
        Rgb c = white ? Hex(0xEEEEEA) : Hex(0x1C1C1E);
        c = Mul(c, 0.94f + 0.06f * wear.At(x, y));
        return Mul(c, 1.0f + 0.04f * Grain(x, y, 82u));
    });
}

// An empty asphalt gives an empty texture, because Generate() then has no texels to visit.
TextureData StartGrid(const TextureData& asphalt) {
    const Rgb paint = Hex(0xF0EFE8);
    const int size = asphalt.width;
    return Generate(size, asphalt.height, true, true, [&](float u, float v, int x, int y) {
        const uint8_t* a = asphalt.At(x, y);
        // Dividing by 255 is undone exactly by ToByte()'s rounding, so texels without paint keep
        // the asphalt's bytes.
        Rgb c{a[0] / 255.0f, a[1] / 255.0f, a[2] / 255.0f};
        // A grid box bracket: a line across the front and short legs down both sides,
        // in the middle of the tile so the edges stay asphalt and the tile repeats.
        float line = 0.03f;
        bool front = v > 0.28f && v < 0.28f + line && u > 0.22f && u < 0.78f;
        // The legs are 0.03 wide around u 0.235 and 0.765, so their outer sides meet the ends of
        // the front line at 0.22 and 0.78.
        bool legs = (std::abs(u - 0.235f) < line * 0.5f || std::abs(u - 0.765f) < line * 0.5f) && v > 0.28f &&
                    v < 0.52f;
        // Chipped paint: a few texels of the line are missing.
        if ((front || legs) && Hash01(x / 3, y / 3, 91u) > 0.08f) c = Lerp(c, paint, 0.9f);
        return c;
    });
}

TextureData ArrowPanel(int width, int height) {
    const Rgb yellow = Hex(0xFFC21A), black = Hex(0x141414);
    noise::Field grime = FbmField(width, height, 4, 3, 95u);
    return Generate(width, height, true, false, [&](float u, float v, int x, int y) {
        // Two chevrons across; each a "greater than" of thickness t.
        float aspect = static_cast<float>(height) / width;
        float lx = std::fmod(u * 2.0f, 1.0f);          // 0..1 within one chevron period
        float ly = std::abs(v - 0.5f) * aspect * 2.0f;  // 0 at the middle line
        // The centre line lies at lx = 0.65 - 0.8 * ly, furthest right at mid height, so the tip
        // points to +x. At 256 x 128 the band spans lx from about 0.14 to 0.82 and stays inside
        // its period; a height above roughly 0.71 of the width would cut it off at the left.
        float d = std::abs(lx - 0.65f + ly * 0.8f);     // distance to the chevron's centre line
        float inBand = v > 0.08f && v < 0.92f ? 1.0f : 0.0f;
        // A period is width / 2 texels, so this factor softens the edge over one texel at any
        // width.
        float cover = (1.0f - Smooth01((d - 0.17f) * width / 2.0f)) * inBand;
        Rgb c = Lerp(black, yellow, cover);
        // Border stripes and a little grime.
        if (v < 0.04f || v > 0.96f) c = Hex(0x2A2A2A);
        c = Mul(c, 0.9f + 0.1f * grime.At(x, y));
        return Mul(c, 1.0f + 0.04f * Grain(x, y, 96u));
    });
}

}  // namespace content::textures
