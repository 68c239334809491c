/*
 * Draws the race screen's bar, icons and rev counter as layered shapes on a Canvas, and the effect
 * puff pixel by pixel. Each canvas picture describes its shapes by signed distance, negative
 * inside, and paints them back to front, so the order of the calls decides what covers what.
 * Coordinates start at the canvas centre with y growing downwards, in units of the shorter side,
 * so the proportions hold when a size argument changes. SoftPuff skips the canvas and fills the
 * texture bytes itself.
 */
#include "content/procedural/race_textures.hpp"

#include <cmath>
#include <numbers>
#include <string>

#include "content/procedural/canvas.hpp"

namespace content::textures {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// Half extents of a canvas in its own units (one unit is the shorter side).
V2 HalfSize(const Canvas& cv) {
    // For a 512 by 14 bar s is 14 and the result is about (18.29, 0.5): the shorter side always
    // has a half extent of 0.5.
    const float s = static_cast<float>(std::min(cv.width(), cv.height()));
    return {0.5f * cv.width() / s, 0.5f * cv.height() / s};
}

// The face of radius 0.33 lies over a rim disc of radius 0.45, leaving a ring 0.12 wide. The
// face's brightness falls from 1.1 at its top, where p.y is -0.33, to about 0.87 at its bottom.
TextureData Disc(int size, const Rgba& fill, const Rgba& rim) {
    Canvas cv(size, size);
    cv.Shadow([](V2 p) { return sdf::Circle(p, V2(0.0f), 0.40f); }, V2(0.02f, 0.04f), 0.05f, 0.45f);
    cv.Fill([](V2 p) { return sdf::Circle(p, V2(0.0f), 0.45f); }, rim);
    cv.Draw([](V2 p) { return sdf::Circle(p, V2(0.0f), 0.33f); },
            [&](V2 p, float) { return Scale(fill, 1.1f - 0.35f * (p.y + 0.33f)); });
    return cv.ToTexture();
}

}  // namespace

TextureData ProgressBar(int width, int height) {
    Canvas cv(width, height);
    const V2 h = HalfSize(cv);
    cv.Fill([&](V2 p) { return sdf::Box(p, V2(0.0f), h - V2(0.04f), 0.45f); }, Rgba{0.92f, 0.94f, 0.96f, 0.85f});
    // The inset grows by 0.12 and the corner radius shrinks by 0.12, so both outlines share their
    // corner centres and the light rim keeps its width round the ends. Change the two together.
    cv.Draw([&](V2 p) { return sdf::Box(p, V2(0.0f), h - V2(0.16f), 0.33f); },
            [](V2 p, float) { return Rgba{0.08f, 0.09f, 0.11f, 0.78f + 0.1f * p.y}; });
    return cv.ToTexture();
}

TextureData ProgressFill(int width, int height) {
    Canvas cv(width, height);
    const V2 h = HalfSize(cv);
    const Rgba from = Hex(0xE8581B), to = Hex(0xFFD23A);
    // The same box as the dark inner strip of ProgressBar, so the fill covers it exactly when both
    // are drawn at the same size.
    cv.Draw([&](V2 p) { return sdf::Box(p, V2(0.0f), h - V2(0.16f), 0.33f); }, [&](V2 p, float) {
        // The blend weight is 0 at the left edge, 0.5 in the middle and 1 at the right edge.
        Rgba c = Mix(from, to, (p.x + h.x) / (2.0f * h.x));
        return Scale(c, 1.15f - 0.45f * (p.y + 0.5f));
    });
    return cv.ToTexture();
}

TextureData ProgressStart(int width, int height) {
    Canvas cv(width, height);
    const V2 h = HalfSize(cv);
    cv.Fill([&](V2 p) { return sdf::Box(p, V2(0.0f), h - V2(0.1f), 0.2f); }, Rgba{1, 1, 1, 0.95f});
    cv.Fill([&](V2 p) { return sdf::Box(p, V2(0.0f), h - V2(0.25f), 0.1f); }, Hex(0x2DBE4E));
    return cv.ToTexture();
}

TextureData ProgressFinish(int size) {
    Canvas cv(size, size);
    // A pole on the left and a flag of 4 x 3 squares.
    cv.Fill([](V2 p) { return sdf::Box(p, V2(-0.36f, 0.0f), V2(0.04f, 0.45f), 0.02f); }, Hex(0xEDEDED));
    auto flag = [](V2 p) { return sdf::Box(p, V2(0.06f, -0.18f), V2(0.38f, 0.26f), 0.02f); };
    cv.Shadow(flag, V2(0.02f, 0.03f), 0.04f, 0.45f);
    cv.Draw(flag, [](V2 p, float) {
        // The flag's left edge is 0.06 - 0.38 = -0.32 and its top -0.18 - 0.26 = -0.44, and the
        // cells are 0.76 / 4 = 0.19 wide and 0.52 / 3 high. The height is rounded up to 0.1734 so
        // the bottom edge still falls in row 2. The point (0, 0) lands in column 1, row 2: the sum
        // is odd, so it is dark. Moving the flag means changing these offsets too.
        const int cx = static_cast<int>(std::floor((p.x + 0.32f) / 0.19f));
        const int cy = static_cast<int>(std::floor((p.y + 0.44f) / 0.1734f));
        return (cx + cy) % 2 == 0 ? Hex(0xFAFAFA) : Hex(0x15161A);
    });
    return cv.ToTexture();
}

TextureData ProgressLap(int width, int height) {
    Canvas cv(width, height);
    const V2 h = HalfSize(cv);
    // The segment's ends are pulled in by 0.42 and its radius is 0.32, so the tick stops 0.1 short
    // of the top and bottom.
    cv.Fill([&](V2 p) { return sdf::Segment(p, V2(0.0f, -h.y + 0.42f), V2(0.0f, h.y - 0.42f), 0.32f); },
            Rgba{1, 1, 1, 0.92f});
    return cv.ToTexture();
}

TextureData RacerIcon(int size) {
    Canvas cv(size, size);
    cv.Shadow([](V2 p) { return sdf::Circle(p, V2(0.0f), 0.42f); }, V2(0.02f, 0.04f), 0.05f, 0.5f);
    cv.Fill([](V2 p) { return sdf::Circle(p, V2(0.0f), 0.47f); }, Hex(0x1A1B20));
    cv.Draw([](V2 p) { return sdf::Circle(p, V2(0.0f), 0.38f); },
            [](V2 p, float) { return Scale(Hex(0xFFC21F), 1.12f - 0.3f * (p.y + 0.38f)); });
    // The tip points right, and the third vertex cuts a notch into the tail. Taking 0.01 off the
    // distance below grows the outline by that much and softens its corners.
    const std::vector<V2> arrow = {{0.20f, 0.0f}, {-0.12f, -0.20f}, {-0.04f, 0.0f}, {-0.12f, 0.20f}};
    cv.Fill([&](V2 p) { return sdf::Polygon(p, arrow) - 0.01f; }, Hex(0xFFFFFF));
    return cv.ToTexture();
}

TextureData RivalIcon(int size) { return Disc(size, Hex(0xE0342B), Rgba{1, 1, 1, 0.95f}); }

TextureData DestroyedIcon(int size) {
    Canvas cv(size, size);
    cv.Fill([](V2 p) { return sdf::Circle(p, V2(0.0f), 0.45f); }, Rgba{0.2f, 0.2f, 0.22f, 0.9f});
    cv.Fill([](V2 p) { return sdf::Circle(p, V2(0.0f), 0.36f); }, Hex(0x7C7F86));
    auto cross = [](V2 p) {
        // The smaller of two distances is the union of the shapes, so both strokes are filled as
        // one.
        return std::min(sdf::Segment(p, V2(-0.2f, -0.2f), V2(0.2f, 0.2f), 0.06f),
                        sdf::Segment(p, V2(-0.2f, 0.2f), V2(0.2f, -0.2f), 0.06f));
    };
    cv.Fill(cross, Hex(0xF2F2F2));
    return cv.ToTexture();
}

TextureData RevDial(int size) {
    Canvas cv(size, size);
    // Face: a dark disc with a thin light bezel.
    cv.Shadow([](V2 p) { return sdf::Circle(p, V2(0.0f), 0.46f); }, V2(0.0f, 0.02f), 0.04f, 0.55f);
    cv.Fill([](V2 p) { return sdf::Circle(p, V2(0.0f), 0.49f); }, Rgba{0.85f, 0.87f, 0.9f, 0.9f});
    cv.Draw([](V2 p) { return sdf::Circle(p, V2(0.0f), 0.47f); },
            [](V2 p, float) { return Rgba{0.06f, 0.07f, 0.09f, 0.82f + 0.1f * p.y}; });
    // Dial angle a (degrees clockwise from up) of an rpm.
    auto dir = [](float rpm1000) {
        // 0 gives -120 degrees, 4 gives 0 (straight up) and 8 gives 120. The red zone, ticks and
        // numerals all take their angles from the same two constants, so they move together.
        const float a = (-kRevDialZeroDegrees + kRevDialDegreesPer1000 * rpm1000) * kPi / 180.0f;
        return V2(std::sin(a), -std::cos(a));
    };
    // Red zone from 7 to 8.
    cv.Draw(
        [&](V2 p) {
            const float len = glm::length(p);
            // atan2 jumps between 180 and -180 at straight down, which lies in the gap below the
            // scale, so the red zone never crosses the jump.
            const float a = std::atan2(p.x, -p.y) * 180.0f / kPi;  // clockwise from up
            const float from = -kRevDialZeroDegrees + 7 * kRevDialDegreesPer1000;
            const float to = -kRevDialZeroDegrees + 8 * kRevDialDegreesPer1000;
            // Turns the angular distance to the nearer end of the zone into an arc length, so that
            // it can be compared with the radial distance. The ends are at 90 and 120 degrees; an
            // angle of 100 gives -10 degrees, negative and so inside.
            const float along = std::max(from - a, a - to) * kPi / 180.0f * len;
            // The larger of two distances is the intersection: the band from radius 0.365 to
            // 0.435, cut to the zone's angles.
            return std::max(std::abs(len - 0.40f) - 0.035f, along);
        },
        [](V2, float) { return Hex(0xE0281F); });
    // Ticks: long at each thousand, short between.
    for (int i = 0; i <= 16; ++i) {
        const float r1000 = i * 0.5f;
        const bool major = i % 2 == 0;
        const V2 d = dir(r1000);
        const float outer = 0.44f, inner = major ? 0.35f : 0.39f;
        const Rgba c = r1000 >= 7.0f ? Hex(0xFF5A4E) : Hex(0xF4F4F4);
        cv.Fill([&](V2 p) { return sdf::Segment(p, d * inner, d * outer, major ? 0.014f : 0.008f); }, c);
    }
    // Numerals 0..8 as small seven-segment figures: crisp at any size without a font.
    static const char* kSegments[9] = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg"};
    for (int n = 0; n <= 8; ++n) {
        // Only the centre follows the dial, so the figures stay upright. Radius 0.27 keeps them
        // inside the long ticks, which end at 0.35.
        const V2 c = dir(static_cast<float>(n)) * 0.27f;
        const float w = 0.028f, hh = 0.04f, t = 0.008f;
        const std::string seg = kSegments[n];
        auto has = [&](char s) { return seg.find(s) != std::string::npos; };
        auto digit = [&](V2 p) {
            float d = 1e9f;
            const V2 q = p - c;
            // Segment a is the top stroke, b and c the right side from top to bottom, d the
            // bottom, e and f the left side from bottom to top, and g the middle. "bc" therefore
            // draws a 1.
            if (has('a')) d = std::min(d, sdf::Segment(q, V2(-w, -hh), V2(w, -hh), t));
            if (has('g')) d = std::min(d, sdf::Segment(q, V2(-w, 0.0f), V2(w, 0.0f), t));
            if (has('d')) d = std::min(d, sdf::Segment(q, V2(-w, hh), V2(w, hh), t));
            if (has('f')) d = std::min(d, sdf::Segment(q, V2(-w, -hh), V2(-w, 0.0f), t));
            if (has('b')) d = std::min(d, sdf::Segment(q, V2(w, -hh), V2(w, 0.0f), t));
            if (has('e')) d = std::min(d, sdf::Segment(q, V2(-w, 0.0f), V2(-w, hh), t));
            if (has('c')) d = std::min(d, sdf::Segment(q, V2(w, 0.0f), V2(w, hh), t));
            return d;
        };
        cv.Fill(digit, n >= 7 ? Hex(0xFF5A4E) : Hex(0xDADDE2));
    }
    return cv.ToTexture();
}

TextureData RevNeedle(int width, int height) {
    Canvas cv(width, height);
    const V2 h = HalfSize(cv);
    // Tapered from the pivot at the bottom to the tip at the top.
    const std::vector<V2> shape = {{0.0f, -h.y + 0.1f}, {0.22f, h.y - 0.6f}, {0.0f, h.y - 0.35f}, {-0.22f, h.y - 0.6f}};
    cv.Shadow([&](V2 p) { return sdf::Polygon(p, shape); }, V2(0.06f, 0.06f), 0.08f, 0.5f);
    cv.Draw([&](V2 p) { return sdf::Polygon(p, shape); },
            [](V2 p, float) { return p.x < 0 ? Hex(0xFF4A2E) : Hex(0xD8321C); });
    // The hub is painted last to hide the needle's tail. Its centre is half a unit above the
    // bottom edge, 8 pixels at the default size, and the needle has to turn about that point.
    cv.Fill([&](V2 p) { return sdf::Circle(p, V2(0.0f, h.y - 0.5f), 0.45f); }, Hex(0x2A2C31));
    return cv.ToTexture();
}

TextureData SoftPuff(int size) {
    TextureData t;
    t.width = t.height = size;
    t.pixels.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres, mapping 64 pixels to -0.984 up to 0.984, which keeps the puff
            // symmetric.
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The corners lie beyond radius 1, where the base would be negative and pow with a
            // fractional exponent would return NaN. At r = 0.5 alpha is 0.75^1.6, about 0.63,
            // stored as 161.
            const float a = r >= 1 ? 0.0f : std::pow(1.0f - r * r, 1.6f);
            uint8_t* p = t.At(x, y);
            // The colour stays white even where alpha is 0, so texture filtering does not pull
            // dark fringes into the edge.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    return t;
}

}  // namespace content::textures
