/*
 * Computes three RGBA pictures for the track. The racing line and the masonry are worked out pixel
 * by pixel from simple formulas and hashed values, and written straight into the pixel array. The
 * banner is layered on a Canvas from signed-distance shapes, where a negative distance is inside,
 * so the order of its draw calls is the order of the layers. The noise and hash calls take fixed
 * seeds, which is how a repeated call arrives at the same picture.
 */
#include "content/procedural/track_art.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/procedural/canvas.hpp"
#include "content/procedural/noise.hpp"

namespace content::textures {
namespace {

// Eases from 0 to 1 with zero slope at both ends. The clamp lets callers pass a raw ramp such as
// (x - start) / width and get a flat 0 or 1 outside it; 0.25 gives 0.156.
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
            // Fully opaque out to 0.55 of the half width, then eased to nothing at the edge.
            const float band = 1.0f - Smooth01((across - 0.55f) / 0.45f);
            // Two chevrons per repeat, their points toward row 0 (ahead).
            const float along = std::fmod(v * 2.0f, 1.0f);      // 0..1 within one chevron period
            // The chevron's centre slides to a larger v away from the middle, which puts the tip
            // nearest row 0. At 64 × 128 the aspect is 2, so it runs from 0.35 in the middle to
            // 0.53 at the edge. The distance does not wrap, so the whole arm, 0.10 to each side,
            // has to fit inside one period.
            const float d = std::fabs(along - 0.35f - across * 0.18f * aspect * 0.5f);
            // Solid within 0.07 of the centre line and gone by 0.10; the second factor fades the
            // arms over the outer fifth of the strip.
            const float chevron = (1.0f - Smooth01((d - 0.07f) / 0.03f)) * (1.0f - Smooth01((across - 0.8f) / 0.2f));
            const float alpha = band * (0.55f + 0.45f * chevron);
            const float shade = 0.82f + 0.18f * chevron;
            uint8_t* p = t.At(x, y);
            p[0] = p[1] = p[2] = Byte(shade);
            p[3] = Byte(alpha);
        }
    return t;
}

// Size must be a positive multiple of 4, because y / course indexes the four joint lists. A size
// of 130 would give courses of 32 rows and index 4 at row 128.
TextureData Masonry(int size) {
    TextureData t;
    t.width = t.height = size;
    t.tilesX = t.tilesY = true;
    t.pixels.resize(static_cast<size_t>(size) * size * 4);
    const int courses = 4, course = size / courses;
    const noise::Field grain = noise::FbmField(size, size, 16, 3, 131u);
    // Each course: joints at hashed places that add up to the width, the course shifted.
    std::vector<std::vector<int>> joints(courses);
    for (int c = 0; c < courses; ++c) {
        // Two or three blocks per course; the hashed shift below staggers the courses against each
        // other.
        const int blocks = 2 + static_cast<int>(noise::Hash(c, 0, 132u) % 2);
        const int shift = static_cast<int>(noise::Hash(c, 1, 133u) % static_cast<uint32_t>(size));
        for (int b = 0; b < blocks; ++b) {
            const float jitter = (noise::Hash01(c, b, 134u) - 0.5f) * 0.3f;
            // Example for size 128, two blocks and no jitter or shift: the joints fall at 32 and
            // 96. The modulo brings a joint pushed past the right edge back to the left, which
            // keeps the course tiling.
            joints[c].push_back((shift + static_cast<int>((b + 0.5f + jitter) * size / blocks)) % size);
        }
    }
    for (int y = 0; y < size; ++y) {
        const int c = y / course;
        const int inCourse = y % course;
        for (int x = 0; x < size; ++x) {
            // Distance to the nearest joint of this course (wrapping) picks the block and the mortar.
            int nearest = size, block = 0;
            for (size_t j = 0; j < joints[c].size(); ++j) {
                int d = std::abs(x - joints[c][j]);
                // The shorter way round the tile: with size 128, x = 2 and a joint at 126 are 4
                // apart, not 124.
                d = std::min(d, size - d);
                nearest = std::min(nearest, d);
                // Measures how far the pixel lies to the right of the joint, wrapping. With size
                // 128 and three blocks, x = 10 is 38 past a joint at 100, under the limit of 42,
                // so it takes that joint's block.
                if ((x - joints[c][j] + size) % size < size / static_cast<int>(joints[c].size())) block = static_cast<int>(j);
            }
            // Mortar is measured in pixels and does not scale with size: three columns around a
            // joint and the top two rows of a course.
            const bool mortar = nearest < 2 || inCourse < 2;
            // Hashed from course and block, so every pixel of a block shares one tone.
            const float tone = 0.78f + 0.16f * noise::Hash01(c, block, 135u);
            float v = mortar ? 0.52f : tone * (0.93f + 0.07f * grain.At(x, y));
            // Block faces a touch darker toward their lower edge.
            if (!mortar) v *= 1.0f - 0.10f * static_cast<float>(inCourse) / static_cast<float>(course);
            uint8_t* p = t.At(x, y);
            p[0] = Byte(v);
            // Green and blue are held slightly below red for a faintly warm grey.
            p[1] = Byte(v * 0.99f);
            p[2] = Byte(v * 0.96f);
            p[3] = 255;
        }
    }
    return t;
}

namespace {

/// Strokes of the banner's capitals in a unit box (y down): pairs of points.
std::vector<std::pair<V2, V2>> LetterStrokes(char c) {
    // A letter without a case gives no strokes and so draws nothing. 'O' is one of them: Banner
    // makes it from an ellipse. A new letter in the name needs its strokes here.
    switch (c) {
        case 'K': return {{{0, 0}, {0, 1}}, {{0.95f, 0}, {0.05f, 0.55f}}, {{0.32f, 0.40f}, {0.95f, 1}}};
        case 'R':
            return {{{0, 1}, {0, 0}}, {{0, 0}, {0.62f, 0}}, {{0.62f, 0}, {0.92f, 0.16f}}, {{0.92f, 0.16f}, {0.92f, 0.34f}},
                    {{0.92f, 0.34f}, {0.62f, 0.5f}}, {{0.62f, 0.5f}, {0, 0.5f}}, {{0.48f, 0.5f}, {0.95f, 1}}};
        case 'V': return {{{0, 0}, {0.5f, 1}}, {{0.5f, 1}, {1, 0}}};
        case 'A': return {{{0, 1}, {0.5f, 0}}, {{0.5f, 0}, {1, 1}}, {{0.22f, 0.64f}, {0.78f, 0.64f}}};
        case 'N': return {{{0, 1}, {0, 0}}, {{0, 0}, {1, 1}}, {{1, 1}, {1, 0}}};
        case 'T': return {{{0, 0}, {1, 0}}, {{0.5f, 0}, {0.5f, 1}}};
        default: return {};
    }
}

}  // namespace

// Coordinates are centred with y down. The height spans -0.5..0.5 and the width ±0.5 × width /
// height, which is ±2 at 512 × 128.
TextureData Banner(int width, int height) {
    Canvas canvas(width, height);
    const float halfW = 0.5f * static_cast<float>(width) / static_cast<float>(height), halfH = 0.5f;
    // The board: deep blue, lighter toward the top.
    canvas.Draw([&](V2 p) { return sdf::Box(p, {0, 0}, {halfW, halfH}, 0.0f); },
                [&](V2 p, float) { return Mix(Hex(0x1E56C0), Hex(0x0C2660), Smooth(-0.5f, 0.5f, p.y)); });
    // A speed stripe across the board, yellow into orange.
    canvas.Draw([&](V2 p) { return std::fabs(p.x + 0.9f * p.y + 0.25f) - 0.10f; },
                [&](V2 p, float) { return Mix(Hex(0xFFC21A, 0.9f), Hex(0xF26A1B, 0.9f), Smooth(-0.5f, 0.5f, p.y)); });
    // Same slope as the wide stripe, 0.30 further right, so the two run parallel.
    canvas.Draw([&](V2 p) { return std::fabs(p.x + 0.9f * p.y - 0.05f) - 0.035f; },
                [&](V2, float) { return Hex(0xFFD84A, 0.8f); });
    // Chequered ends, 4 squares high.
    const float check = 0.25f;
    for (float side : {-1.0f, 1.0f}) {
        // x0 is the left edge of a patch two squares wide: the left patch starts at the board's
        // edge and the right one ends at it.
        const float x0 = side < 0 ? -halfW : halfW - 2 * check;
        canvas.Draw([&](V2 p) { return sdf::Box(p, {x0 + check, 0}, {check, halfH}, 0.0f); },
                    [&](V2 p, float) {
                        const int cx = static_cast<int>(std::floor((p.x - x0) / check));
                        const int cy = static_cast<int>(std::floor((p.y + halfH) / check));
                        return (cx + cy) % 2 == 0 ? Hex(0xF4F4F0) : Hex(0x151517);
                    });
    }
    // The name: italic capitals, a soft shadow, a dark edge, white with a cool shine.
    const char* name = "KORVANTA";
    // Must equal the length of the name, as it bounds the index into it and centres the text.
    const int letters = 8;
    const float letterH = 0.50f, letterW = 0.27f, advance = 0.36f, stroke = 0.05f, slant = 0.16f;
    // The name is 7 × 0.36 + 0.27 = 2.79 wide, so it starts at -1.395, clear of the chequers that
    // begin at ±1.5 on a 512 × 128 board.
    const float left = -0.5f * (advance * (letters - 1) + letterW);
    // The minimum over all strokes joins them into one shape. Shadow, dark edge and white face all
    // use it, so they stay aligned.
    auto distance = [&](V2 p) {
        float d = 1e9f;
        for (int i = 0; i < letters; ++i) {
            const V2 origin{left + advance * i, -0.5f * letterH};
            for (const auto& [a, b] : LetterStrokes(name[i])) {
                auto place = [&](V2 q) {
                    // The slant moves a letter's top right by 0.08 and leaves its foot in place.
                    return V2{origin.x + q.x * letterW + (1.0f - q.y) * slant * letterH, origin.y + q.y * letterH};
                };
                if (name[i] == 'O') continue;
                d = std::min(d, sdf::Segment(p, place(a), place(b), stroke));
            }
            if (name[i] == 'O') {
                // The centre takes half of the slant's shift, as it sits halfway up the letter.
                const V2 c{origin.x + 0.5f * letterW + 0.5f * slant * letterH, origin.y + 0.5f * letterH};
                // An upright ellipse ring, leaned like the other letters.
                const V2 q{p.x - c.x + (p.y - c.y) * slant, p.y - c.y};
                d = std::min(d, std::fabs(sdf::Ellipse(q, {0, 0}, {0.5f * letterW, 0.5f * letterH})) - stroke);
            }
        }
        return d;
    };
    canvas.Shadow(distance, {0.025f, 0.035f}, 0.03f, 0.55f);
    // Subtracting 0.018 grows the letters by that much. It has to come before the white face,
    // which covers all but the rim.
    canvas.Fill([&](V2 p) { return distance(p) - 0.018f; }, Hex(0x08163A));
    canvas.Draw(distance, [&](V2 p, float) { return Mix(Hex(0xFFFFFF), Hex(0xC9DAF5), Smooth(-0.25f, 0.25f, p.y)); });
    // A yellow rim.
    canvas.Fill([&](V2 p) { return std::fabs(sdf::Box(p, {0, 0}, {halfW - 0.02f, halfH - 0.02f}, 0.0f)) - 0.018f; },
                Hex(0xFFC21A));
    TextureData t = canvas.ToTexture();
    // Opaque everywhere: the board fills the picture.
    for (size_t i = 3; i < t.pixels.size(); i += 4) t.pixels[i] = 255;
    return t;
}

}  // namespace content::textures
