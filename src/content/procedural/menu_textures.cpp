/*
 * Builds the menu, garage and promotion pictures pixel by pixel on the CPU. Icons, buttons and
 * badges go through a Canvas, where a shape is a function giving the distance to its edge,
 * negative inside: min joins two shapes, Intersect keeps their overlap and Subtract cuts one out
 * of the other. The backdrop, vignette, shade and garage surfaces fill a TextureData directly,
 * four bytes per pixel. MenuTextureMakers pairs names with makers and draws nothing until a maker
 * is called. Noise and hashes use fixed seeds, and no mutable state is shared.
 */
#include "content/procedural/menu_textures.hpp"

#include <cmath>
#include <numbers>

#include "content/procedural/canvas.hpp"
#include "content/procedural/noise.hpp"

namespace content::textures {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Rgba kWhite{1, 1, 1, 1};

// With y pointing down, a positive angle turns a point clockwise on screen. Turning the sample
// point instead of the shape turns the picture the other way.
V2 Rotate(V2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

std::vector<V2> StarPoints(V2 c, float outer, float inner) {
    std::vector<V2> pts;
    for (int i = 0; i < 10; ++i) {
        // Starts at the top and steps 36 degrees, with even points on the outer radius and odd
        // ones on the inner, so the result is a closed five-pointed outline ready for
        // sdf::Polygon.
        float a = -kPi / 2 + i * kPi / 5;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back(c + V2(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}

// --- icons: one distance function each, drawn white with a soft shadow ---

float Gear(V2 p) {
    float r = glm::length(p);
    float a = std::atan2(p.y, p.x);
    // Eight teeth: the outline radius steps between 0.30 and 0.40 with rounded flanks.
    float tooth = std::clamp(std::cos(a * 8.0f) * 2.2f + 0.4f, -1.0f, 1.0f) * 0.5f + 0.5f;
    // tooth runs from 0 to 1, so the radius goes from 0.30 in a gap to 0.385 on a tooth: at angle
    // 0 the clamp gives 1, at 22.5 degrees it gives 0. This is a difference along the radius, not
    // a true distance, so it is only approximate on the flanks.
    float outer = r - (0.30f + 0.085f * tooth);
    return sdf::Subtract(outer, sdf::Circle(p, V2(0.0f), 0.13f));
}

float Trophy(V2 p) {
    // The second term is negative below y = -0.24, which keeps the lower half of the ellipse and
    // gives the cup a flat rim.
    float bowl = sdf::Intersect(sdf::Ellipse(p, V2(0.0f, -0.24f), V2(0.22f, 0.34f)), -(p.y + 0.24f));
    float handles = std::min(sdf::Ring(p, V2(-0.22f, -0.12f), 0.085f, 0.026f), sdf::Ring(p, V2(0.22f, -0.12f), 0.085f, 0.026f));
    // bowl - 0.01 is the bowl grown by 0.01; cutting that from the handles leaves a fine slit
    // between them and the cup.
    handles = sdf::Subtract(handles, bowl - 0.01f);
    float stem = sdf::Box(p, V2(0.0f, 0.17f), V2(0.04f, 0.08f), 0.01f);
    float base = sdf::Box(p, V2(0.0f, 0.33f), V2(0.18f, 0.055f), 0.02f);
    return std::min(std::min(bowl, handles), std::min(stem, base));
}

float Leaderboard(V2 p) {
    // The bars stand on a common floor at y = 0.32 (0.02 + 0.30, 0.12 + 0.20, 0.18 + 0.14). The
    // star's lowest points are near -0.31, just clear of the tallest bar's top at -0.28.
    float d = sdf::Box(p, V2(0.0f, 0.02f), V2(0.10f, 0.30f), 0.02f);
    d = std::min(d, sdf::Box(p, V2(-0.23f, 0.12f), V2(0.10f, 0.20f), 0.02f));
    d = std::min(d, sdf::Box(p, V2(0.23f, 0.18f), V2(0.10f, 0.14f), 0.02f));
    // A small star over the winner's bar.
    return std::min(d, sdf::Polygon(p, StarPoints(V2(0.0f, -0.38f), 0.09f, 0.04f)));
}

float Speaker(V2 p) {
    std::vector<V2> cone = {{-0.32f, -0.10f}, {-0.16f, -0.10f}, {0.02f, -0.27f}, {0.02f, 0.27f}, {-0.16f, 0.10f}, {-0.32f, 0.10f}};
    // Subtracting a constant from a distance moves the outline outwards by that much and rounds
    // its corners. Several shapes below use the same trick.
    return sdf::Polygon(p, cone) - 0.02f;
}

float SoundOn(V2 p) {
    // Larger than any distance in the picture, so the first arc replaces it in the min.
    float waves = 1e9f;
    for (float r : {0.16f, 0.29f}) {
        float ring = sdf::Ring(p, V2(0.02f, 0.0f), r, 0.03f);
        // Only the right-hand arcs, within ±50 degrees.
        float a = std::atan2(p.y, p.x - 0.02f);
        // The angle left over beyond 0.85 radians is multiplied by the radius to become a length.
        // Only then can it be compared with the ring's distance and give edges of similar
        // sharpness on both arcs.
        float wedge = (std::abs(a) - 0.85f) * glm::length(p - V2(0.02f, 0.0f));
        waves = std::min(waves, sdf::Intersect(ring, wedge));
    }
    return std::min(Speaker(p), waves);
}

float SoundOff(V2 p) {
    float cross = std::min(sdf::Segment(p, V2(0.12f, -0.12f), V2(0.36f, 0.12f), 0.035f),
                           sdf::Segment(p, V2(0.12f, 0.12f), V2(0.36f, -0.12f), 0.035f));
    return std::min(Speaker(p), cross);
}

float BackArrow(V2 p) {
    float head = std::min(sdf::Segment(p, V2(-0.28f, 0.0f), V2(-0.04f, -0.24f), 0.055f),
                          sdf::Segment(p, V2(-0.28f, 0.0f), V2(-0.04f, 0.24f), 0.055f));
    // The shaft starts at -0.26, inside the tip where the two head strokes meet, so no notch shows
    // there.
    return std::min(head, sdf::Segment(p, V2(-0.26f, 0.0f), V2(0.30f, 0.0f), 0.055f));
}

float Home(V2 p) {
    std::vector<V2> roof = {{0.0f, -0.36f}, {0.38f, -0.02f}, {-0.38f, -0.02f}};
    float d = sdf::Polygon(p, roof) - 0.015f;
    float body = sdf::Box(p, V2(0.0f, 0.16f), V2(0.25f, 0.19f), 0.02f);
    // The door reaches down to y = 0.36 while the wall ends at 0.35, so the opening goes right
    // through the bottom edge instead of leaving a thin sill.
    body = sdf::Subtract(body, sdf::Box(p, V2(0.0f, 0.24f), V2(0.07f, 0.12f), 0.01f));
    return std::min(d, body);
}

float Play(V2 p) {
    // The triangle's centre of gravity is at x = -0.013, so it looks centred although its tip
    // reaches further from the middle than its back.
    std::vector<V2> tri = {{-0.18f, -0.30f}, {0.32f, 0.0f}, {-0.18f, 0.30f}};
    return sdf::Polygon(p, tri) - 0.04f;
}

float Power(V2 p) {
    float ring = sdf::Ring(p, V2(0.0f, 0.03f), 0.27f, 0.05f);
    float gap = sdf::Box(p, V2(0.0f, -0.24f), V2(0.12f, 0.16f), 0.0f);
    // The gap is cut from the ring before the bar is added; cutting afterwards would remove part
    // of the bar too. The gap is 0.12 wide on each side and the bar 0.05, which leaves 0.07 clear.
    ring = sdf::Subtract(ring, gap);
    return std::min(ring, sdf::Segment(p, V2(0.0f, -0.36f), V2(0.0f, -0.02f), 0.05f));
}

// Also the picture Icon falls back to for an unknown value.
float Info(V2 p) {
    float ring = sdf::Ring(p, V2(0.0f), 0.38f, 0.04f);
    float dot = sdf::Circle(p, V2(0.0f, -0.17f), 0.055f);
    float bar = sdf::Box(p, V2(0.0f, 0.08f), V2(0.045f, 0.15f), 0.02f);
    return std::min(ring, std::min(dot, bar));
}

float ResetArrow(V2 p) {
    const float r = 0.26f, gapFrom = -1.75f, gapTo = -0.65f;  // radians, y down: the gap is at the top right
    float arc = sdf::Ring(p, V2(0.0f), r, 0.05f);
    float a = std::atan2(p.y, p.x);
    float mid = 0.5f * (gapFrom + gapTo), half = 0.5f * (gapTo - gapFrom);
    // Turns the angle outside the gap into a length along the circle and cuts the gap out of the
    // ring. The angle needs no wrapping because the gap, from -1.75 to -0.65, stays well away from
    // the jump of atan2 at plus or minus pi.
    arc = sdf::Subtract(arc, (std::abs(a - mid) - half) * glm::length(p));
    // The head at the gap's end, pointing along the arc into the gap.
    const V2 radial(std::cos(gapTo), std::sin(gapTo));
    // The radial direction turned a quarter so that it points towards smaller angles, which is
    // into the gap. The arrowhead's tip lies 0.15 along it, about half of the gap's length of
    // 0.29.
    const V2 along(radial.y, -radial.x);
    const V2 end = radial * r;
    std::vector<V2> head = {end + along * 0.15f, end + radial * 0.12f, end - radial * 0.12f};
    return std::min(arc, sdf::Polygon(p, head) - 0.01f);
}

float Music(V2 p) {
    float heads = std::min(sdf::Ellipse(p, V2(-0.17f, 0.22f), V2(0.11f, 0.085f)), sdf::Ellipse(p, V2(0.19f, 0.14f), V2(0.11f, 0.085f)));
    // Each stem ends at the height of its note head's centre (0.22 and 0.14), and the tops at
    // -0.32 and -0.40 match the ends of the slanted beam. Moving a head or the beam means moving
    // the stem with it.
    float stems = std::min(sdf::Box(p, V2(-0.07f, -0.05f), V2(0.03f, 0.27f), 0.0f), sdf::Box(p, V2(0.29f, -0.13f), V2(0.03f, 0.27f), 0.0f));
    std::vector<V2> beam = {{-0.10f, -0.32f}, {0.32f, -0.40f}, {0.32f, -0.28f}, {-0.10f, -0.20f}};
    return std::min(std::min(heads, stems), sdf::Polygon(p, beam));
}

float Shield(V2 p) {
    std::vector<V2> outline = {{0.0f, -0.40f}, {0.32f, -0.28f}, {0.30f, 0.02f}, {0.0f, 0.40f}, {-0.30f, 0.02f}, {-0.32f, -0.28f}};
    float shield = sdf::Polygon(p, outline) - 0.02f;
    float tick = std::min(sdf::Segment(p, V2(-0.14f, 0.0f), V2(-0.03f, 0.12f), 0.045f),
                          sdf::Segment(p, V2(-0.03f, 0.12f), V2(0.16f, -0.14f), 0.045f));
    // The tick is a hole, so whatever lies behind the icon shows through it.
    return sdf::Subtract(shield, tick);
}

float Tilt(V2 p) {
    // The parts below are all measured in the turned coordinates q, so the phone tilts as one
    // piece, about 20 degrees clockwise on screen.
    V2 q = Rotate(p, -0.35f);
    float phone = sdf::Box(q, V2(0.0f), V2(0.16f, 0.30f), 0.05f);
    float screen = sdf::Box(q, V2(0.0f, -0.02f), V2(0.115f, 0.22f), 0.015f);
    float frame = sdf::Subtract(phone, screen);
    float button = sdf::Circle(q, V2(0.0f, 0.255f), 0.025f);
    return std::min(frame, button);
}

float SteerButtons(V2 p) {
    // Makes one pad with its arrow cut out; the arrow's x offsets change sign with `right`, so the
    // two pads mirror each other.
    auto pad = [&](float cx, bool right) {
        float box = sdf::Box(p, V2(cx, 0.0f), V2(0.17f, 0.19f), 0.05f);
        std::vector<V2> arrow = right ? std::vector<V2>{{cx - 0.06f, -0.10f}, {cx + 0.08f, 0.0f}, {cx - 0.06f, 0.10f}}
                                      : std::vector<V2>{{cx + 0.06f, -0.10f}, {cx - 0.08f, 0.0f}, {cx + 0.06f, 0.10f}};
        return sdf::Subtract(box, sdf::Polygon(p, arrow));
    };
    return std::min(pad(-0.2f, false), pad(0.2f, true));
}

float Quality(V2 p) {
    std::vector<V2> gem = {{-0.34f, -0.12f}, {-0.18f, -0.30f}, {0.18f, -0.30f}, {0.34f, -0.12f}, {0.0f, 0.34f}};
    float d = sdf::Polygon(p, gem) - 0.01f;
    // Facet cuts.
    float cuts = std::min(sdf::Segment(p, V2(-0.34f, -0.12f), V2(0.34f, -0.12f), 0.018f),
                          std::min(sdf::Segment(p, V2(-0.10f, -0.12f), V2(0.0f, 0.30f), 0.016f),
                                   sdf::Segment(p, V2(0.10f, -0.12f), V2(0.0f, 0.30f), 0.016f)));
    // The facet lines are removed from the gem rather than painted, since WhiteIcon shades the
    // whole shape with one colour.
    return sdf::Subtract(d, cuts);
}

float RacingLine(V2 p) {
    // Road edges of a right-hand corner and a dashed line cutting across it.
    float outer = sdf::Intersect(sdf::Ring(p, V2(0.36f, 0.36f), 0.66f, 0.025f), std::max(p.x - 0.4f, p.y - 0.4f));
    // Both road edges and the dashed line are circles about (0.36, 0.36). The max term is negative
    // only where x and y are both below 0.4, which trims them to the corner of the road.
    float inner = sdf::Intersect(sdf::Ring(p, V2(0.36f, 0.36f), 0.24f, 0.025f), std::max(p.x - 0.4f, p.y - 0.4f));
    float edges = std::min(outer, inner);
    float r = glm::length(p - V2(0.36f, 0.36f));
    float a = std::atan2(p.y - 0.36f, p.x - 0.36f);
    // The phase repeats every pi, that is every pi / 7 or about 26 degrees of angle, and the
    // result is negative for the middle half of each period: half dash, half gap. Adding 20 pi
    // keeps the argument positive, as fmod would otherwise return negative remainders and upset
    // the pattern.
    float dash = std::abs(std::fmod(a * 7.0f + 20.0f * kPi, 2.0f * kPi / 2.0f) - kPi / 2.0f) - kPi / 4.0f;
    // The factor 0.1 brings the dash's phase to about the scale of the canvas, so that the dash
    // ends are not much softer or harder than the sides.
    float line = sdf::Intersect(std::abs(r - 0.42f) - 0.035f, dash * 0.1f);
    line = sdf::Intersect(line, std::max(p.x - 0.4f, p.y - 0.4f));
    return std::min(edges, line);
}

float Check(V2 p) {
    return std::min(sdf::Segment(p, V2(-0.26f, 0.02f), V2(-0.07f, 0.22f), 0.065f),
                    sdf::Segment(p, V2(-0.07f, 0.22f), V2(0.29f, -0.20f), 0.065f));
}

template <class Distance>
TextureData WhiteIcon(int size, Distance&& shape) {
    // The same shape is read twice, first for the shadow and then for the face, so it is passed on
    // as it is and not moved.
    Canvas cv(size, size);
    cv.Shadow(shape, V2(0.0f, 0.02f), 0.03f, 0.45f);
    cv.Draw(shape, [](V2 p, float) {
        float k = 1.0f - 0.12f * (p.y + 0.4f);  // a touch darker at the bottom
        return Rgba{k, k, k, 1.0f};
    });
    return cv.ToTexture();
}

// Brushed metal: a diagonal gradient with a soft highlight band.
Rgba Metal(const Rgba& base, V2 p, float scale) {
    const V2 light = glm::normalize(V2(-0.6f, -0.8f));
    // For a shape of radius scale about the origin, t is -1 at the edge facing the light and 1 at
    // the opposite edge, so k falls from 1.5 to 0.8. The highlight band is centred on t = -0.35.
    float t = glm::dot(p / scale, -light);
    float k = 1.15f - 0.35f * t;
    float b = (t + 0.35f) * 3.0f;
    float band = std::exp(-b * b) * 0.35f;
    Rgba c = Scale(base, k);
    return {c.r + band, c.g + band, c.b + band, base.a};
}

// A sky gradient from `top` to `bottom` over the rows of the canvas.
Rgba SkyAt(float v, const Rgba& top, const Rgba& mid, const Rgba& horizon) {
    // Both branches give `mid` at v = 0.5, so the gradient has no step there. v is expected to be
    // 0 to 1.
    return v < 0.5f ? Mix(top, mid, v / 0.5f) : Mix(mid, horizon, (v - 0.5f) / 0.5f);
}

}  // namespace

// --- icons ---------------------------------------------------------------------------------

TextureData Icon(MenuIcon icon, int size) {
    // There is no default label, so compilers that check switches over enums can report a MenuIcon
    // value that has no case. A value outside the enum falls through to the Info icon.
    switch (icon) {
        case MenuIcon::Settings: return WhiteIcon(size, Gear);
        case MenuIcon::Trophy: return WhiteIcon(size, Trophy);
        case MenuIcon::Leaderboard: return WhiteIcon(size, Leaderboard);
        case MenuIcon::SoundOn: return WhiteIcon(size, SoundOn);
        case MenuIcon::SoundOff: return WhiteIcon(size, SoundOff);
        case MenuIcon::Back: return WhiteIcon(size, BackArrow);
        case MenuIcon::Home: return WhiteIcon(size, Home);
        case MenuIcon::Play: return WhiteIcon(size, Play);
        case MenuIcon::Power: return WhiteIcon(size, Power);
        case MenuIcon::Info: return WhiteIcon(size, Info);
        case MenuIcon::Reset: return WhiteIcon(size, ResetArrow);
        case MenuIcon::Music: return WhiteIcon(size, Music);
        case MenuIcon::Shield: return WhiteIcon(size, Shield);
        case MenuIcon::Tilt: return WhiteIcon(size, Tilt);
        case MenuIcon::SteerButtons: return WhiteIcon(size, SteerButtons);
        case MenuIcon::Quality: return WhiteIcon(size, Quality);
        case MenuIcon::RacingLine: return WhiteIcon(size, RacingLine);
        case MenuIcon::Check: return WhiteIcon(size, Check);
    }
    return WhiteIcon(size, Info);
}

TextureData Coin(int size) {
    Canvas cv(size, size);
    auto disc = [](V2 p) { return sdf::Circle(p, V2(0.0f), 0.40f); };
    cv.Shadow(disc, V2(0.01f, 0.02f), 0.025f, 0.5f);
    cv.Draw(disc, [](V2 p, float d) {
        Rgba c = Metal(Hex(0xE8B422), p, 0.4f);
        if (d > -0.05f) {  // milled rim
            float a = std::atan2(p.y, p.x);
            // The 40 must stay a whole number: the ridges then meet where the angle jumps from pi
            // to -pi, and no seam shows.
            c = Scale(c, 0.82f + 0.12f * std::sin(a * 40.0f));
        }
        return c;
    });
    // Passing -p lights the ring from the opposite side to the coin's face, which makes it read as
    // a groove.
    cv.Draw([](V2 p) { return sdf::Ring(p, V2(0.0f), 0.30f, 0.012f); }, [](V2 p, float) { return Scale(Metal(Hex(0xE8B422), -p, 0.4f), 0.8f); });
    // A "K" struck into the face.
    auto letter = [](V2 p) {
        float stem = sdf::Box(p, V2(-0.08f, 0.0f), V2(0.035f, 0.17f), 0.005f);
        float arms = std::min(sdf::Segment(p, V2(-0.05f, 0.02f), V2(0.11f, -0.16f), 0.035f),
                              sdf::Segment(p, V2(-0.02f, -0.02f), V2(0.12f, 0.16f), 0.035f));
        return std::min(stem, arms);
    };
    // The pale copy is shifted right and down and then mostly covered by the dark letter; the
    // sliver left over looks like a lit edge of a pressed-in shape.
    cv.Fill([&](V2 p) { return letter(p - V2(0.008f, 0.01f)); }, Hex(0xFFE38A));
    cv.Fill(letter, Hex(0x9A6A0C));
    return cv.ToTexture();
}

TextureData PointsStar(int size) {
    Canvas cv(size, size);
    // The centre is lowered by 0.03 because a five-pointed star reaches further up than down: its
    // points then span y -0.41 to 0.386, nearly balanced.
    std::vector<V2> star = StarPoints(V2(0.0f, 0.03f), 0.44f, 0.19f);
    auto shape = [&](V2 p) { return sdf::Polygon(p, star) - 0.02f; };
    cv.Shadow(shape, V2(0.01f, 0.02f), 0.025f, 0.5f);
    cv.Draw(shape, [](V2 p, float d) {
        Rgba c = Metal(Hex(0xF2C230), p, 0.45f);
        return Scale(c, d > -0.035f ? 0.78f : 1.0f);
    });
    return cv.ToTexture();
}

TextureData ScoreFlag(int size) {
    Canvas cv(size, size);
    auto pole = [](V2 p) { return sdf::Segment(p, V2(-0.30f, -0.40f), V2(-0.30f, 0.42f), 0.025f); };
    // The cloth waves: its top and bottom edges follow a sine.
    auto cloth = [](V2 p) {
        // The wave has to match the one in the cloth's colour function below, or the squares would
        // drift away from the cloth's edges. It is zero at the pole's x of -0.3.
        float wave = 0.04f * std::sin((p.x + 0.3f) * 9.0f);
        float top = -0.38f + wave, bottom = 0.06f + wave;
        float dy = std::max(top - p.y, p.y - bottom);
        float dx = std::max(-0.28f - p.x, p.x - 0.40f);
        return std::max(dx, dy);
    };
    cv.Shadow([&](V2 p) { return std::min(pole(p), cloth(p)); }, V2(0.01f, 0.02f), 0.025f, 0.45f);
    cv.Draw(pole, [](V2 p, float) { return Metal(Hex(0xB8BEC6), p, 0.2f); });
    cv.Draw(cloth, [](V2 p, float) {
        float wave = 0.04f * std::sin((p.x + 0.3f) * 9.0f);
        int cx = static_cast<int>(std::floor((p.x + 0.28f) / 0.085f));
        // Subtracting the wave lets the rows follow the cloth. The flag, 0.68 by 0.44, holds eight
        // columns of 0.085 and five rows of 0.088.
        int cy = static_cast<int>(std::floor((p.y + 0.38f - wave) / 0.088f));
        bool dark = ((cx + cy) & 1) != 0;
        // The cosine follows the slope of the sine wave, so the folds are light where the cloth
        // falls to the right and dark where it rises.
        float shade = 0.85f + 0.15f * std::cos((p.x + 0.3f) * 9.0f);
        return dark ? Scale(Hex(0x15171B), shade) : Scale(Hex(0xF4F5F7), shade);
    });
    return cv.ToTexture();
}

// --- buttons and panels --------------------------------------------------------------------

TextureData ButtonFace(int width, int height) {
    Canvas cv(width, height);
    const float unit = static_cast<float>(std::min(width, height));
    // Half sizes in units of the shorter side. The margins of 0.06 and 0.08 leave space within the
    // picture for the shadow, which is moved down by 0.035.
    const float hx = 0.5f * width / unit - 0.06f, hy = 0.5f * height / unit - 0.08f;
    auto shape = [&](V2 p) { return sdf::Box(p, V2(0.0f), V2(hx, hy), 0.26f); };
    cv.Shadow(shape, V2(0.0f, 0.035f), 0.04f, 0.5f);
    cv.Draw(shape, [&](V2 p, float d) {
        float t = (p.y + hy) / (2.0f * hy);
        Rgba c = Mix(Hex(0xFFFFFF), Hex(0xB9C0CC), t);
        // The border is darkened more towards the bottom: the factor goes from 0.92 at the top to
        // 0.72 at the lower edge.
        if (d > -0.03f) c = Scale(c, 0.72f + 0.2f * (1.0f - t));  // bevelled border
        return c;
    });
    // Gloss over the upper half.
    cv.Draw([&](V2 p) { return sdf::Intersect(sdf::Box(p, V2(0.0f, -hy * 0.5f), V2(hx - 0.07f, hy * 0.42f), 0.2f), p.y + 0.02f); },
            [](V2, float) { return Rgba{1, 1, 1, 0.28f}; });
    return cv.ToTexture();
}

TextureData RoundButtonFace(int size) {
    Canvas cv(size, size);
    auto disc = [](V2 p) { return sdf::Circle(p, V2(0.0f), 0.43f); };
    cv.Shadow(disc, V2(0.0f, 0.025f), 0.035f, 0.5f);
    cv.Draw(disc, [](V2 p, float d) {
        // Maps the disc's height, -0.43 to 0.43, onto 0 to 1 for the gradient.
        float t = (p.y + 0.43f) / 0.86f;
        Rgba c = Mix(Hex(0xFFFFFF), Hex(0xB5BCC8), t);
        if (d > -0.035f) c = Scale(c, 0.74f);
        return c;
    });
    cv.Draw([](V2 p) { return sdf::Intersect(sdf::Ellipse(p, V2(0.0f, -0.17f), V2(0.30f, 0.20f)), p.y + 0.02f); },
            [](V2, float) { return Rgba{1, 1, 1, 0.3f}; });
    return cv.ToTexture();
}

TextureData FocusRing(int width, int height) {
    Canvas cv(width, height);
    const float unit = static_cast<float>(std::min(width, height));
    const float hx = 0.5f * width / unit - 0.07f, hy = 0.5f * height / unit - 0.07f;
    // The absolute value turns the filled box into its outline, a band reaching 0.035 to each side
    // of the edge. With the 0.07 margin above, that leaves 0.035 outside the ring for the glow.
    auto ring = [&](V2 p) { return std::abs(sdf::Box(p, V2(0.0f), V2(hx, hy), 0.3f)) - 0.035f; };
    cv.Draw(ring, [](V2, float) { return Rgba{1, 1, 1, 0.5f}; }, 0.05f);  // glow
    cv.Fill(ring, kWhite);
    return cv.ToTexture();
}

// --- backdrops -----------------------------------------------------------------------------

TextureData NightBackdrop(int width, int height) {
    TextureData t;
    t.width = width;
    t.height = height;
    // The cast makes the multiplication run in size_t, so large pictures do not overflow int.
    t.pixels.resize(static_cast<size_t>(width) * height * 4);
    const float horizon = 0.56f;  // fraction of the height
    const noise::Field clouds = noise::FbmField(width, height, 6, 4, 31u);
    // `glow` colours both the lowest part of the sky and the haze over the far end of the road, so
    // the two halves meet without a hard line.
    const Rgba top = Hex(0x070A1A), mid = Hex(0x1B1440), glow = Hex(0x8A2E5A);
    for (int y = 0; y < height; ++y) {
        float v = (y + 0.5f) / height;
        for (int x = 0; x < width; ++x) {
            float u = (x + 0.5f) / width;
            Rgba c;
            if (v < horizon) {
                c = SkyAt(v / horizon, top, mid, glow);
                // Thin clouds lit from the city below, and a few stars.
                float cl = std::clamp(clouds.At(x, y) * 1.6f - 0.1f, 0.0f, 1.0f) * (v / horizon);
                c = Mix(c, Hex(0x4A2E66), cl * 0.45f);
                // Stars appear only in the upper 60% of the sky. The skyline is painted after them
                // and replaces the colour, so none shine through a building.
                if (noise::Hash01(x, y, 7u) > 0.9985f && v < horizon * 0.6f) c = Mix(c, kWhite, 0.8f);
                // The skyline: blocks of varying height, windows lit at random.
                int block = static_cast<int>(u * 46.0f);
                // The picture is split into 46 blocks. The hash gives each one a fixed height from
                // 0.05 to 0.18 of the picture, and those within 0.18 of the middle get 0.08 more,
                // like a city centre.
                float bh = 0.05f + 0.13f * noise::Hash01(block, 3, 11u) + 0.08f * (std::abs(u - 0.5f) < 0.18f ? 1.0f : 0.0f);
                if (v > horizon - bh) {
                    c = Mix(Hex(0x0C0D1C), Hex(0x17152B), (v - (horizon - bh)) / bh);
                    int wx = static_cast<int>(u * 46.0f * 6.0f), wy = static_cast<int>(v * 140.0f);
                    // Each block is six window cells wide; its first cell stays dark as the wall
                    // between buildings, and every second row is dark as well. This lines up only
                    // because the 46 is the same in block and wx.
                    bool lit = (wx % 6 != 0) && (wy % 2 == 0) && noise::Hash01(wx, wy, 5u) > 0.72f;
                    // The colour uses its own seed. With the seed of the lit test, where the hash
                    // is already above 0.72, the result would be the warm colour every time.
                    if (lit) c = Mix(c, noise::Hash01(wx, wy, 9u) > 0.5f ? Hex(0xFFD27A) : Hex(0x9FD8FF), 0.75f);
                }
            } else {
                // The road in perspective: its edges meet at the vanishing point.
                float depth = (v - horizon) / (1.0f - horizon);  // 0 at the horizon, 1 at the bottom
                // The road's half width grows from 0.02 to 0.57. It passes 0.5, the edge of the
                // picture, at a depth of about 0.87, so the verges end before the bottom.
                float halfRoad = 0.02f + 0.55f * depth;
                float dx = u - 0.5f;
                // Dashes and lamps repeat evenly in z, which makes them shrink towards the
                // horizon. One dash covers z 1.67 to 2.5, that is depth 0.6 down to 0.4. The max
                // limits z to 500 in the rows next to the horizon.
                float z = 1.0f / std::max(depth, 0.002f);  // distance along the road
                if (std::abs(dx) < halfRoad) {
                    float across = dx / halfRoad;  // -1..1
                    c = Mix(Hex(0x15161C), Hex(0x24252E), depth);
                    c = Scale(c, 0.9f + 0.1f * noise::Hash01(x / 2, y / 2, 3u));
                    // Dashed centre and lane lines.
                    bool dash = std::fmod(z * 0.6f, 1.0f) < 0.5f;
                    // `across` is a fraction of the road's half width, so these lines get thinner
                    // with distance as the road does. Only the centre and lane lines are dashed;
                    // the edge lines at 0.96 are solid.
                    if (dash && (std::abs(across) < 0.012f || std::abs(std::abs(across) - 0.5f) < 0.01f)) c = Hex(0xD8D8D0);
                    if (std::abs(std::abs(across) - 0.96f) < 0.018f) c = Hex(0xE8E8E0);
                    // Light trails of cars: red to the left, white-blue to the right.
                    float trailL = std::exp(-std::pow((across + 0.25f) / 0.035f, 2.0f));
                    float trailR = std::exp(-std::pow((across - 0.27f) / 0.03f, 2.0f));
                    // The trails are added to the road's colour instead of mixed into it, so they
                    // brighten the lane lines they cross as light would.
                    c.r += trailL * 0.9f * (0.4f + 0.6f * depth);
                    c.g += trailL * 0.12f + trailR * 0.55f;
                    c.b += trailL * 0.1f + trailR * 0.7f;
                } else {
                    // The verges: dark ground with the glow of the street lights.
                    c = Mix(Hex(0x0D0F14), Hex(0x121A16), depth);
                    // One pool of light every 4 units of z, fading towards the viewer as depth
                    // nears 1.
                    float lamp = std::exp(-std::pow(std::fmod(z * 0.25f, 1.0f) - 0.5f, 2.0f) * 60.0f) * (1.0f - depth);
                    c = Mix(c, Hex(0x3A2A18), lamp * 0.6f);
                }
                // Haze near the horizon.
                c = Mix(c, glow, std::exp(-depth * 9.0f) * 0.55f);
            }
            StoreOpaque(t.At(x, y), c);
        }
    }
    return t;
}

TextureData TitleSlash(int width, int height) {
    Canvas cv(width, height);
    // Dividing by the height assumes a picture at least as wide as it is high, since the canvas
    // unit is the shorter side.
    const float hx = 0.5f * width / height;
    // A slanted band, narrower at both ends, cut by three speed gaps on the left.
    std::vector<V2> band = {{-hx + 0.25f, 0.30f}, {-hx + 0.55f, -0.30f}, {hx - 0.05f, -0.30f}, {hx - 0.35f, 0.30f}};
    auto shape = [&](V2 p) {
        float d = sdf::Polygon(p, band);
        for (int i = 0; i < 3; ++i) {
            float x = -hx + 0.5f + 0.22f * i;
            // Each slit is 0.05 wide and leans about as much as the band's ends. It runs from y
            // -0.32 to 0.32, past the band's 0.30, so it cuts right through.
            std::vector<V2> cut = {{x - 0.02f, 0.32f}, {x + 0.28f, -0.32f}, {x + 0.33f, -0.32f}, {x + 0.03f, 0.32f}};
            d = sdf::Subtract(d, sdf::Polygon(p, cut));
        }
        return d;
    };
    cv.Shadow(shape, V2(0.02f, 0.04f), 0.05f, 0.55f);
    cv.Draw(shape, [&](V2 p, float d) {
        float t = (p.x + hx) / (2.0f * hx);
        Rgba c = Mix(Hex(0xB0121C), Hex(0xF2711C), t);
        c = Scale(c, 1.1f - 0.35f * (p.y + 0.3f) / 0.6f);
        // d belongs to the shape with its slits, so the light edge follows them as well as the
        // outer border.
        if (d > -0.02f) c = Mix(c, Hex(0xFFD08A), 0.5f);
        return c;
    });
    return cv.ToTexture();
}

TextureData Vignette(int size) {
    TextureData t;
    t.width = t.height = size;
    t.pixels.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size * 2.0f - 1.0f, v = (y + 0.5f) / size * 2.0f - 1.0f;
            float r = std::sqrt(u * u + v * v) / std::sqrt(2.0f);
            // r is 1 in the corners and about 0.71 in the middle of each side. Inside 0.45 the
            // picture is fully transparent; the middle of a side gets an alpha of about 50 and the
            // corners nearly 230.
            float a = std::clamp((r - 0.45f) / 0.55f, 0.0f, 1.0f);
            uint8_t* px = t.At(x, y);
            px[0] = px[1] = px[2] = 0;
            px[3] = static_cast<uint8_t>(a * a * 230.0f);
        }
    return t;
}

TextureData ShadeUp(int width, int height) {
    TextureData t;
    t.width = width;
    t.height = height;
    t.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        float v = (y + 0.5f) / height;
        // The square makes the shade start gently: alpha is about 70 halfway down and full from v
        // = 0.95. Without the clamp the last rows would exceed 255 and not fit a byte.
        uint8_t a = static_cast<uint8_t>(std::clamp(v * v * 1.1f, 0.0f, 1.0f) * 255.0f);
        for (int x = 0; x < width; ++x) {
            uint8_t* px = t.At(x, y);
            px[0] = px[1] = px[2] = 0;
            px[3] = a;
        }
    }
    return t;
}

// --- the garage ----------------------------------------------------------------------------

TextureData GarageFloor(int size) {
    TextureData t;
    t.width = t.height = size;
    t.tilesX = t.tilesY = true;
    t.pixels.resize(static_cast<size_t>(size) * size * 4);
    const noise::Field grain = noise::FbmField(size, size, 8, 5, 21u);
    const noise::Field stains = noise::FbmField(size, size, 3, 3, 22u);
    // Two slabs each way. The size should be even, so that slabs and seams still fit when the
    // picture repeats, and at least 2, as a tile of 0 would divide by zero in the remainders
    // below.
    const int tile = size / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float g = grain.At(x, y) * 0.5f + 0.5f;
            float s = std::clamp(stains.At(x, y) * 1.4f, -1.0f, 1.0f);
            // Only the positive half of the stain noise counts, so stains darken the concrete and
            // never lighten it.
            float k = 0.30f + 0.10f * g - 0.05f * std::max(s, 0.0f);
            // Seams between the floor slabs, with a lighter chamfer.
            int sx = x % tile, sy = y % tile;
            // Distance in pixels to the nearest side of the slab. Both neighbours darken their
            // outermost pixel, so a seam is two pixels wide, also across the edge of the repeated
            // picture.
            int edge = std::min(std::min(sx, tile - 1 - sx), std::min(sy, tile - 1 - sy));
            if (edge == 0) k *= 0.45f;
            else if (edge == 1) k *= 1.15f;
            StoreOpaque(t.At(x, y), {k, k * 1.02f, k * 1.08f, 1});
        }
    return t;
}

TextureData GarageWall(int width, int height) {
    TextureData t;
    t.width = width;
    t.height = height;
    t.tilesX = true;
    t.pixels.resize(static_cast<size_t>(width) * height * 4);
    const noise::Field grain = noise::FbmField(width, height, 8, 3, 41u);
    const int panel = width / 4;
    for (int y = 0; y < height; ++y) {
        float v = (y + 0.5f) / height;
        for (int x = 0; x < width; ++x) {
            int px0 = x % panel;
            float k = 0.16f + 0.04f * (grain.At(x, y) * 0.5f + 0.5f);
            // Darkens two pixels on either side of each panel border. Column 0 and the last column
            // belong to the same joint when the wall repeats sideways.
            if (px0 < 2 || px0 > panel - 3) k *= 0.5f;  // panel joints
            Rgba c{k * 0.95f, k, k * 1.12f, 1};
            // A glowing strip along the panels at two thirds of the height.
            float strip = std::exp(-std::pow((v - 0.34f) / 0.012f, 2.0f));
            float glowBand = std::exp(-std::pow((v - 0.34f) / 0.07f, 2.0f)) * 0.35f;
            // The core and its halo add up to 1.35 in the middle of the strip, so the sum is
            // limited to 1 for the mix.
            c = Mix(c, Hex(0xFF5A1E), std::min(1.0f, strip + glowBand));
            // Skirting at the bottom.
            if (v > 0.9f) c = Scale(Hex(0x2A2C31), 0.8f + 0.2f * (grain.At(x, y) * 0.5f + 0.5f));
            StoreOpaque(t.At(x, y), c);
        }
    }
    return t;
}

// --- promotions ----------------------------------------------------------------------------

namespace {

// The look of one banner: the background runs from `from` to `to`, `accent` paints the border, the
// picture and the pill, and `picture` picks the case in PromoBanner.
struct PromoLook {
    Rgba from, to, accent;
    int picture;  // 0 car, 1 mountain road, 2 snowflake, 3 truck, 4 drift smoke, 5 chequered flag
};

const PromoLook& PromoFor(int k) {
    static const PromoLook looks[6] = {
        {Hex(0x0E3C8C), Hex(0x1FA2E0), Hex(0xFFD23F), 0}, {Hex(0x5B2A0C), Hex(0xE07B1F), Hex(0xFFF1C4), 1},
        {Hex(0x2B5C8A), Hex(0xBFE6FF), Hex(0xFFFFFF), 2}, {Hex(0x23401C), Hex(0x7DB83A), Hex(0xFFE14D), 3},
        {Hex(0x3A0D4A), Hex(0xD0307A), Hex(0xFFFFFF), 4}, {Hex(0x1B1B1F), Hex(0xC0161E), Hex(0xFFFFFF), 5},
    };
    // Banners are numbered from 1, and numbers out of range take the nearest one: 0 gives the
    // first look, 9 the sixth. The reference stays valid because the table is static.
    return looks[std::clamp(k, 1, 6) - 1];
}

float CarSide(V2 p, V2 at, float s) {
    // The car is described at unit size, about 1.06 long. Dividing p by s scales it, and the
    // result is multiplied by s again so that the distance is back in canvas units and edges and
    // shadows keep their softness.
    V2 q = (p - at) / s;
    std::vector<V2> body = {{-0.50f, 0.05f}, {-0.46f, -0.08f}, {-0.22f, -0.12f}, {-0.10f, -0.26f}, {0.18f, -0.26f},
                            {0.32f, -0.12f}, {0.50f, -0.08f}, {0.52f, 0.05f}};
    float d = sdf::Polygon(q, body) - 0.02f;
    d = std::min(d, sdf::Circle(q, V2(-0.28f, 0.07f), 0.11f));
    d = std::min(d, sdf::Circle(q, V2(0.30f, 0.07f), 0.11f));
    return d * s;
}

}  // namespace

TextureData PromoBanner(int k, int width, int height) {
    const PromoLook& look = PromoFor(k);
    Canvas cv(width, height);
    const float hx = 0.5f * width / height;
    auto frame = [&](V2 p) { return sdf::Box(p, V2(0.0f), V2(hx - 0.03f, 0.47f), 0.08f); };
    cv.Draw(frame, [&](V2 p, float d) {
        float t = (p.x + hx) / (2.0f * hx);
        // Runs diagonally: the mix is 0 at the lower left corner and 1 at the upper right.
        Rgba c = Mix(look.from, look.to, t * 0.8f + 0.2f * (0.5f - p.y));
        // Diagonal speed stripes.
        float s = std::fmod(p.x * 3.0f + p.y * 1.5f + 20.0f, 1.0f);
        // The stripes take 8% of each period. The 20 added before fmod keeps its argument positive
        // on the left side, where p.x is negative.
        if (s < 0.08f) c = Mix(c, kWhite, 0.08f);
        if (d > -0.025f) c = Mix(c, look.accent, 0.85f);
        return c;
    });
    // The picture on the left third.
    const V2 pic(-hx + 0.55f, 0.04f);
    // Each picture is drawn around pic, 0.55 from the left edge, whatever the banner's width.
    // Number 5, the chequered flag, is handled by the default case.
    switch (look.picture) {
        case 0:
            cv.Shadow([&](V2 p) { return CarSide(p, pic, 0.62f); }, V2(0.01f, 0.02f), 0.02f, 0.5f);
            cv.Fill([&](V2 p) { return CarSide(p, pic, 0.62f); }, look.accent);
            break;
        case 1: {
            std::vector<V2> hills = {{pic.x - 0.42f, 0.36f}, {pic.x - 0.15f, -0.25f}, {pic.x + 0.02f, 0.0f}, {pic.x + 0.2f, -0.32f}, {pic.x + 0.45f, 0.36f}};
            cv.Fill([&](V2 p) { return sdf::Polygon(p, hills); }, Scale(look.from, 0.7f));
            cv.Fill([&](V2 p) { return sdf::Circle(p, pic + V2(0.28f, -0.22f), 0.09f); }, look.accent);
            break;
        }
        case 2:
            for (int i = 0; i < 6; ++i) {
                float a = i * kPi / 3.0f;
                V2 e = pic + V2(std::cos(a), std::sin(a)) * 0.3f;
                cv.Fill([&](V2 p) { return sdf::Segment(p, pic, e, 0.03f); }, look.accent);
                V2 m = pic + V2(std::cos(a), std::sin(a)) * 0.18f;
                // Two short twigs leave each arm 0.18 from the centre, turned 0.8 radians (about
                // 46 degrees) to either side of it.
                cv.Fill([&](V2 p) { return std::min(sdf::Segment(p, m, m + Rotate(V2(std::cos(a), std::sin(a)), 0.8f) * 0.08f, 0.02f),
                                                    sdf::Segment(p, m, m + Rotate(V2(std::cos(a), std::sin(a)), -0.8f) * 0.08f, 0.02f)); },
                        look.accent);
            }
            break;
        case 3: {
            auto truck = [&](V2 p) {
                float cab = sdf::Box(p, pic + V2(0.22f, -0.06f), V2(0.13f, 0.14f), 0.03f);
                float box = sdf::Box(p, pic + V2(-0.12f, -0.12f), V2(0.22f, 0.2f), 0.02f);
                float wheels = std::min(sdf::Circle(p, pic + V2(-0.22f, 0.16f), 0.09f), sdf::Circle(p, pic + V2(0.22f, 0.16f), 0.09f));
                return std::min(std::min(cab, box), wheels);
            };
            cv.Fill(truck, look.accent);
            break;
        }
        case 4:
            for (int i = 0; i < 5; ++i) {
                V2 c = pic + V2(-0.3f + 0.12f * i, 0.1f - 0.04f * i);
                // The puffs are translucent and overlap, so the smoke is denser where they cross.
                // They grow from 0.08 to 0.20 and are painted before the car, which therefore
                // stands in front.
                cv.Fill([&](V2 p) { return sdf::Circle(p, c, 0.08f + 0.03f * i); }, Rgba{1, 1, 1, 0.25f});
            }
            cv.Fill([&](V2 p) { return CarSide(p, pic + V2(0.12f, 0.0f), 0.5f); }, look.accent);
            break;
        default:
            cv.Draw([&](V2 p) { return sdf::Box(p, pic, V2(0.32f, 0.24f), 0.02f); }, [&](V2 p, float) {
                // Adding 10 keeps the cell numbers positive, so the cast and the parity test work
                // the same left and right of the centre. The flag has eight columns and six rows.
                int cx = static_cast<int>(std::floor((p.x - pic.x) / 0.08f + 10.0f));
                int cy = static_cast<int>(std::floor((p.y - pic.y) / 0.08f + 10.0f));
                return ((cx + cy) & 1) ? Hex(0x111111) : kWhite;
            });
            break;
    }
    // A "PLAY" pill on the right.
    const V2 pill(hx - 0.38f, 0.22f);
    cv.Fill([&](V2 p) { return sdf::Box(p, pill, V2(0.24f, 0.1f), 0.1f); }, look.accent);
    // The symbol uses the background's start colour to stand out from the accent-coloured pill.
    cv.Fill([&](V2 p) { return sdf::Polygon(p, {pill + V2(-0.04f, -0.055f), pill + V2(0.06f, 0.0f), pill + V2(-0.04f, 0.055f)}); },
            look.from);
    return cv.ToTexture();
}

TextureData PortalBadge(int size) {
    Canvas cv(size, size);
    auto disc = [](V2 p) { return sdf::Circle(p, V2(0.0f), 0.44f); };
    cv.Shadow(disc, V2(0.0f, 0.02f), 0.03f, 0.5f);
    cv.Draw(disc, [](V2 p, float d) {
        // Scales x + y from -0.8 to 0.8 onto 0 to 1. The disc itself reaches only about 0.62
        // either way, so the gradient stays short of both end colours.
        Rgba c = Mix(Hex(0x6A1BD1), Hex(0x1CB5E0), (p.x + p.y + 0.8f) / 1.6f);
        return d > -0.03f ? Mix(c, kWhite, 0.7f) : c;
    });
    // A game pad.
    auto pad = [](V2 p) {
        float body = sdf::Box(p, V2(0.0f, 0.02f), V2(0.26f, 0.12f), 0.11f);
        float grips = std::min(sdf::Circle(p, V2(-0.2f, 0.1f), 0.1f), sdf::Circle(p, V2(0.2f, 0.1f), 0.1f));
        return std::min(body, grips);
    };
    cv.Fill(pad, kWhite);
    // Two crossed bars make the direction pad; it and the two round buttons must come after the
    // white pad, which would otherwise cover them.
    cv.Fill([](V2 p) { return std::min(sdf::Box(p, V2(-0.15f, 0.03f), V2(0.06f, 0.018f), 0.0f), sdf::Box(p, V2(-0.15f, 0.03f), V2(0.018f, 0.06f), 0.0f)); },
            Hex(0x6A1BD1));
    cv.Fill([](V2 p) { return std::min(sdf::Circle(p, V2(0.13f, 0.0f), 0.028f), sdf::Circle(p, V2(0.19f, 0.06f), 0.028f)); }, Hex(0x1CB5E0));
    return cv.ToTexture();
}

// --- names -------------------------------------------------------------------------------

std::vector<std::pair<std::string, TextureMaker>> MenuTextureMakers() {
    return {
        {"menu_icon_settings", [] { return Icon(MenuIcon::Settings); }},
        {"menu_icon_trophy", [] { return Icon(MenuIcon::Trophy); }},
        {"menu_icon_leaderboard", [] { return Icon(MenuIcon::Leaderboard); }},
        {"menu_icon_sound_on", [] { return Icon(MenuIcon::SoundOn); }},
        {"menu_icon_sound_off", [] { return Icon(MenuIcon::SoundOff); }},
        {"menu_icon_back", [] { return Icon(MenuIcon::Back); }},
        {"menu_icon_home", [] { return Icon(MenuIcon::Home); }},
        {"menu_icon_play", [] { return Icon(MenuIcon::Play); }},
        {"menu_icon_power", [] { return Icon(MenuIcon::Power); }},
        {"menu_icon_info", [] { return Icon(MenuIcon::Info); }},
        {"menu_icon_reset", [] { return Icon(MenuIcon::Reset); }},
        {"menu_icon_music", [] { return Icon(MenuIcon::Music); }},
        {"menu_icon_shield", [] { return Icon(MenuIcon::Shield); }},
        {"menu_icon_tilt", [] { return Icon(MenuIcon::Tilt); }},
        {"menu_icon_steer_buttons", [] { return Icon(MenuIcon::SteerButtons); }},
        {"menu_icon_quality", [] { return Icon(MenuIcon::Quality); }},
        {"menu_icon_racing_line", [] { return Icon(MenuIcon::RacingLine); }},
        {"menu_icon_check", [] { return Icon(MenuIcon::Check); }},
        {"ui_coin", [] { return Coin(); }},
        {"ui_points_star", [] { return PointsStar(); }},
        {"ui_score_flag", [] { return ScoreFlag(); }},
        {"ui_button_face", [] { return ButtonFace(); }},
        {"ui_button_round", [] { return RoundButtonFace(); }},
        {"ui_focus_ring", [] { return FocusRing(); }},
        {"ui_backdrop_night", [] { return NightBackdrop(); }},
        {"ui_title_slash", [] { return TitleSlash(); }},
        {"ui_vignette", [] { return Vignette(); }},
        {"ui_shade_up", [] { return ShadeUp(); }},
        {"garage_floor", [] { return GarageFloor(); }},
        {"garage_wall", [] { return GarageWall(); }},
        {"promo_banner_1", [] { return PromoBanner(1); }},
        {"promo_banner_2", [] { return PromoBanner(2); }},
        {"promo_banner_3", [] { return PromoBanner(3); }},
        {"promo_banner_4", [] { return PromoBanner(4); }},
        {"promo_banner_5", [] { return PromoBanner(5); }},
        {"promo_banner_6", [] { return PromoBanner(6); }},
        {"promo_portal", [] { return PortalBadge(); }},
    };
}

}  // namespace content::textures
