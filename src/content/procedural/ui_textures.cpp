/*
 * Draws the interface's controls, awards and button as layered signed-distance shapes. Each
 * picture starts a Canvas, describes its parts as functions that are negative inside, lays a
 * shadow, paints over it and converts the result to a texture. Later draws cover earlier ones, so
 * parts are listed from back to front, and hidden ends rely on that order. One metal shading and
 * one light direction are shared, and the pedals and arrows each come from a common routine.
 */
#include "content/procedural/ui_textures.hpp"

#include <cmath>
#include <numbers>

#include "content/procedural/canvas.hpp"
#include "content/procedural/noise.hpp"

namespace content::textures {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Points from the surface toward the light; y grows downward, so the negative y is up.
const V2 kLight = glm::normalize(V2(-0.6f, -0.8f));  // from the top left

// Brushed metal: a diagonal gradient with a soft highlight band.
Rgba Metal(const Rgba& base, V2 p, float scale) {
    // Scale is the distance from the origin at which the gradient reaches ±1, so callers pass p
    // relative to the part's centre and roughly its radius.
    float t = glm::dot(p / scale, -kLight);  // -1 top left .. 1 bottom right
    float k = 1.15f - 0.35f * t;
    float b = (t + 0.35f) * 3.0f;
    // Adds up to 0.35 of white where t is -0.35, toward the light, and falls off quickly to both
    // sides. The sum is not clamped here and can go above 1.
    float band = std::exp(-b * b) * 0.35f;
    Rgba c = Scale(base, k);
    return {c.r + band, c.g + band, c.b + band, base.a};
}

Rgba TierColour(Tier t) {
    switch (t) {
        case Tier::Gold: return Hex(0xE3B128);
        case Tier::Silver: return Hex(0xBFC5CC);
        case Tier::Bronze: return Hex(0xBF7438);
    }
    // Reached only by a value outside the three tiers, which is shown as gold.
    return Hex(0xE3B128);
}

// Lengths are in units of the picture's shorter side, so halfWidth is a fraction of it. A 100 ×
// 200 picture gives a half height of 0.94, leaving a 0.06 margin for the shadow.
TextureData Pedal(int w, int h, float halfWidth, const Rgba& accent) {
    Canvas cv(w, h);
    float halfHeight = 0.5f * h / std::min(w, h) - 0.06f;
    auto plate = [&](V2 p) { return sdf::Box(p, V2(0.0f), V2(halfWidth, halfHeight), 0.09f); };
    cv.Shadow(plate, V2(0.015f, 0.025f), 0.03f, 0.5f);
    // The outer 0.035 of the plate takes the accent colour; deeper pixels are grey metal.
    cv.Draw([&](V2 p) { return plate(p); },
            [&](V2 p, float d) { return d > -0.035f ? Metal(accent, p, 0.6f) : Metal(Hex(0x9CA3AB), p, 0.8f); });
    // Rubber ridges.
    int ridges = 7;
    float span = halfHeight - 0.12f;
    for (int i = 0; i < ridges; ++i) {
        // Spaces the ridges evenly from -span to span. Dividing by ridges - 1 needs at least two
        // of them.
        float y = -span + 2.0f * span * i / (ridges - 1);
        auto ridge = [&, y](V2 p) { return sdf::Box(p, V2(0.0f, y), V2(halfWidth - 0.09f, 0.025f), 0.025f); };
        cv.Draw(ridge, [&, y](V2 p, float) {
            // Runs from 1.1 at a ridge's top edge to 0.5 at its bottom edge, which makes the flat
            // bar look round.
            float lit = 0.8f + 0.6f * std::clamp((y - p.y) / 0.025f, -1.0f, 1.0f) * 0.5f;
            return Scale(Hex(0x2B2D31), lit);
        });
    }
    return cv.ToTexture();
}

// Starts at the tip and follows the outline round, symmetric about y = 0, so Arrow can turn it
// left by negating x alone.
std::vector<V2> RightArrowPoints() {
    return {{0.27f, 0.0f}, {0.01f, -0.23f}, {0.01f, -0.09f}, {-0.25f, -0.09f},
            {-0.25f, 0.09f}, {0.01f, 0.09f}, {0.01f, 0.23f}};
}

TextureData Arrow(int size, bool right) {
    Canvas cv(size, size);
    std::vector<V2> pts = RightArrowPoints();
    // Only the points are mirrored. Shadow offset and shading stay as they are, so both arrows
    // appear lit from the same side.
    if (!right)
        for (V2& q : pts) q.x = -q.x;
    cv.Draw([](V2 p) { return sdf::Circle(p, V2(0.0f), 0.46f); },
            [](V2 p, float) { return Rgba{0.05f, 0.07f, 0.1f, 0.45f + 0.15f * (p.y + 0.5f)}; });
    cv.Draw([](V2 p) { return sdf::Ring(p, V2(0.0f), 0.45f, 0.012f); }, [](V2, float) { return Rgba{1, 1, 1, 0.5f}; });
    // Subtracting 0.025 grows the outline by that much and rounds its corners, moving the tip from
    // 0.27 to about 0.295.
    auto arrow = [&](V2 p) { return sdf::Polygon(p, pts) - 0.025f; };
    cv.Shadow(arrow, V2(0.012f, 0.02f), 0.02f, 0.5f);
    cv.Draw(arrow, [](V2 p, float) {
        float k = 1.0f - 0.18f * (p.y + 0.25f);
        return Rgba{k, k, k, 1.0f};
    });
    return cv.ToTexture();
}

}  // namespace

TextureData SteeringWheel(int size) {
    Canvas cv(size, size);
    const float rimR = 0.40f, rimW = 0.055f;
    auto rim = [&](V2 p) { return sdf::Ring(p, V2(0.0f), rimR, rimW); };
    // The spokes end on the rim's centre line, where the rim, painted later, covers their ends.
    V2 spokeEnds[3] = {{-rimR, 0.03f}, {rimR, 0.03f}, {0.0f, rimR}};
    auto spokes = [&](V2 p) {
        float d = 1e9f;
        for (V2 e : spokeEnds) d = std::min(d, sdf::Segment(p, V2(0.0f, 0.03f), e, 0.042f));
        return d;
    };
    auto hub = [](V2 p) { return sdf::Circle(p, V2(0.0f, 0.03f), 0.13f); };
    // One combined shape gives one shadow; separate ones would darken where the parts overlap.
    auto whole = [&](V2 p) { return std::min(rim(p), std::min(spokes(p), hub(p))); };
    cv.Shadow(whole, V2(0.012f, 0.02f), 0.025f, 0.5f);
    // Spokes: brushed aluminium.
    cv.Draw(spokes, [](V2 p, float d) {
        Rgba c = Metal(Hex(0xA9AFB6), p, 0.5f);
        // Brightest along a spoke's middle, where the depth equals its half thickness of 0.042,
        // and three quarters of that at the edge.
        return Scale(c, 0.75f + 0.25f * std::clamp(-d / 0.042f, 0.0f, 1.0f));
    });
    // Rim: rubber grip, rounded in cross-section, with a red top marker.
    cv.Draw(rim, [&](V2 p, float) {
        float len = glm::length(p);
        // The floor on the length avoids a division by zero at the centre.
        V2 dir = p / std::max(len, 1e-5f);
        float t = std::clamp((len - rimR) / rimW, -1.0f, 1.0f);
        // Height of a round cross-section: 1 on the rim's centre line, 0 at both edges. The clamp
        // on t keeps the root's argument from going negative.
        float dome = std::sqrt(1.0f - t * t);
        V2 normal = dir * t;
        float light = 0.55f + 0.45f * dome + 0.5f * std::max(0.0f, -glm::dot(normal, kLight)) * dome;
        float angle = std::atan2(p.y, p.x);
        // Ninety ripples per turn. The factor has to be a whole number, or the pattern would break
        // on the left, where atan2 jumps from π to -π.
        float grip = 0.92f + 0.08f * std::sin(angle * 90.0f);
        // With y down, -π/2 is the top of the wheel; the marker reaches about 5 degrees to each
        // side.
        bool marker = std::abs(angle + kPi / 2) < 0.09f;
        Rgba base = marker ? Hex(0xD8231F) : Hex(0x2C2C31);
        return Scale(base, light * grip);
    });
    // Hub with a bevel and an emblem.
    cv.Draw(hub, [](V2 p, float d) {
        // Goes from 0 at the hub's edge to 1 at a depth of 0.03, blending a lighter rim into the
        // dark face.
        float bevel = std::clamp(-d / 0.03f, 0.0f, 1.0f);
        Rgba c = Mix(Hex(0x55585E), Hex(0x1E1F23), bevel);
        return Scale(c, 1.0f - 0.3f * (p.y + 0.1f));
    });
    std::vector<V2> star = sdf::StarPoints(V2(0.0f, 0.03f), 0.065f, 0.028f);
    cv.Draw([&](V2 p) { return sdf::Polygon(p, star); }, [](V2 p, float) { return Metal(Hex(0xE3B128), p, 0.1f); });
    return cv.ToTexture();
}

TextureData PedalThrottle(int width, int height) { return Pedal(width, height, 0.30f, Hex(0x35B44A)); }
// Shares the throttle's routine but is wider, 0.88 of the shorter side against 0.60.
TextureData PedalBrake(int width, int height) { return Pedal(width, height, 0.44f, Hex(0xD8342B)); }
TextureData ArrowLeft(int size) { return Arrow(size, false); }
TextureData ArrowRight(int size) { return Arrow(size, true); }

TextureData Medal(Tier tier, int size) {
    Canvas cv(size, size);
    Rgba metal = TierColour(tier);
    // The disc reaches from y = -0.16 to 0.42, so it hides the ribbon ends at -0.02, which are
    // painted first.
    const V2 c(0.0f, 0.13f);
    const float r = 0.29f;
    // Ribbon: two bands meeting behind the medal.
    std::vector<V2> left = {{-0.26f, -0.5f}, {-0.08f, -0.5f}, {0.09f, -0.02f}, {-0.09f, -0.02f}};
    // Mirrors the left band at the top and shares its lower end, so the two meet in a V with this
    // one in front.
    std::vector<V2> right = {{0.08f, -0.5f}, {0.26f, -0.5f}, {0.09f, -0.02f}, {-0.09f, -0.02f}};
    cv.Draw([&](V2 p) { return sdf::Polygon(p, left); }, [](V2 p, float) {
        // A band leans 0.17 over a height of 0.48, about 0.35, so subtracting that keeps the
        // stripes parallel to its sides. Adding 2 keeps fmod's argument positive, since its result
        // takes the sign of the argument. Stripes are 0.03 wide and repeat every 0.12.
        bool stripe = std::abs(std::fmod(p.x - p.y * 0.35f + 2.0f, 0.12f) - 0.06f) < 0.015f;
        return stripe ? Hex(0xF2F2F2) : Scale(Hex(0x1F4FB8), 1.0f + 0.3f * p.y);
    });
    cv.Draw([&](V2 p) { return sdf::Polygon(p, right); }, [](V2 p, float) {
        bool stripe = std::abs(std::fmod(p.x + p.y * 0.35f + 2.0f, 0.12f) - 0.06f) < 0.015f;
        return stripe ? Hex(0xF2F2F2) : Scale(Hex(0xC9252B), 1.0f + 0.3f * p.y);
    });
    auto disc = [&](V2 p) { return sdf::Circle(p, c, r); };
    cv.Shadow(disc, V2(0.01f, 0.018f), 0.02f, 0.5f);
    cv.Draw(disc, [&](V2 p, float) { return Metal(metal, p - c, r); });
    // Negating the position swaps the lit and shaded sides, so the ring reads as a groove in the
    // disc.
    cv.Draw([&](V2 p) { return sdf::Ring(p, c, r - 0.045f, 0.012f); },
            [&](V2 p, float) { return Scale(Metal(metal, -(p - c), r), 0.85f); });
    std::vector<V2> star = sdf::StarPoints(c, 0.15f, 0.065f);
    cv.Shadow([&](V2 p) { return sdf::Polygon(p, star); }, V2(0.006f, 0.01f), 0.01f, 0.35f);
    cv.Draw([&](V2 p) { return sdf::Polygon(p, star); },
            [&](V2 p, float) { return Scale(Metal(metal, p - c, 0.15f), 1.12f); });
    return cv.ToTexture();
}

TextureData Cup(Tier tier, int size) {
    Canvas cv(size, size);
    Rgba metal = TierColour(tier);
    // The second term is negative below y = -0.28, so only the lower half of the ellipse remains:
    // a flat rim there and the bottom at 0.12.
    auto bowl = [](V2 p) { return sdf::Intersect(sdf::Ellipse(p, V2(0.0f, -0.28f), V2(0.25f, 0.40f)), -(p.y + 0.28f)); };
    auto handles = [&](V2 p) {
        float d = std::min(sdf::Ring(p, V2(-0.25f, -0.15f), 0.085f, 0.022f), sdf::Ring(p, V2(0.25f, -0.15f), 0.085f, 0.022f));
        // Cuts the rings where they enter the bowl. Growing the bowl by 0.005 first leaves a
        // hairline gap between the two.
        return sdf::Subtract(d, bowl(p) - 0.005f);
    };
    auto stem = [](V2 p) {
        float d = sdf::Box(p, V2(0.0f, 0.19f), V2(0.035f, 0.09f), 0.01f);
        d = std::min(d, sdf::Ellipse(p, V2(0.0f, 0.13f), V2(0.06f, 0.03f)));
        d = std::min(d, sdf::Box(p, V2(0.0f, 0.31f), V2(0.13f, 0.04f), 0.015f));
        // The wider of two stacked steps that form the base; the lines above add the neck, a knob
        // below the bowl and the upper step.
        return std::min(d, sdf::Box(p, V2(0.0f, 0.39f), V2(0.2f, 0.045f), 0.02f));
    };
    auto whole = [&](V2 p) { return std::min(std::min(bowl(p), handles(p)), stem(p)); };
    cv.Shadow(whole, V2(0.012f, 0.02f), 0.02f, 0.5f);
    // Round metal: lit like a cylinder, with a bright streak on the left.
    auto cylinder = [&](V2 p, float halfWidth) {
        float k = std::clamp(p.x / halfWidth, -1.0f, 1.0f);
        // The root gives the round falloff and the last term darkens the right: 0.80 at the left
        // edge, 1.15 in the middle, 0.50 at the right edge. Clamping k keeps the root valid
        // outside halfWidth.
        float shade = 0.65f + 0.5f * std::sqrt(1.0f - k * k) - 0.15f * k;
        float q = (k + 0.45f) * 6.0f;
        float streak = std::exp(-q * q) * 0.45f;
        Rgba s = Scale(metal, shade);
        return Rgba{s.r + streak, s.g + streak, s.b + streak, 1.0f};
    };
    cv.Draw(handles, [&](V2 p, float) { return Metal(metal, p, 0.3f); });
    cv.Draw(stem, [&](V2 p, float) { return cylinder(p, 0.2f); });
    // The half width is 0.25 at the rim, matching the bowl there, and grows to 0.31 at the bottom,
    // so the narrowing part stays within the middle of the shading curve.
    cv.Draw(bowl, [&](V2 p, float) { return cylinder(p, 0.25f + 0.15f * (p.y + 0.28f)); });
    // The dark inside of the rim.
    cv.Draw([](V2 p) { return sdf::Ellipse(p, V2(0.0f, -0.28f), V2(0.235f, 0.035f)); },
            [&](V2, float) { return Scale(metal, 0.45f); });
    std::vector<V2> star = sdf::StarPoints(V2(0.0f, -0.09f), 0.075f, 0.032f);
    cv.Draw([&](V2 p) { return sdf::Polygon(p, star); }, [&](V2 p, float) { return Scale(Metal(metal, p, 0.1f), 0.8f); });
    return cv.ToTexture();
}

TextureData Lock(int size) {
    Canvas cv(size, size);
    auto shackle = [](V2 p) {
        // Keeps the half of the ring above y = -0.13, where the straight legs take over with the
        // same centres and thickness.
        float arc = sdf::Intersect(sdf::Ring(p, V2(0.0f, -0.13f), 0.16f, 0.045f), p.y + 0.13f);
        float legs = std::min(sdf::Box(p, V2(-0.16f, -0.04f), V2(0.045f, 0.09f), 0.0f),
                              sdf::Box(p, V2(0.16f, -0.04f), V2(0.045f, 0.09f), 0.0f));
        return std::min(arc, legs);
    };
    // The body's top is at -0.05 and the legs reach down to 0.05, so painting the body after the
    // shackle hides their ends.
    auto body = [](V2 p) { return sdf::Box(p, V2(0.0f, 0.17f), V2(0.27f, 0.22f), 0.055f); };
    cv.Shadow([&](V2 p) { return std::min(shackle(p), body(p)); }, V2(0.012f, 0.02f), 0.02f, 0.5f);
    cv.Draw(shackle, [](V2 p, float d) {
        float round = std::clamp(-d / 0.045f, 0.0f, 1.0f);
        return Scale(Metal(Hex(0xB9BEC5), p, 0.3f), 0.7f + 0.35f * round);
    });
    cv.Draw(body, [](V2 p, float d) {
        Rgba c = Metal(Hex(0xD9A72A), p - V2(0.0f, 0.17f), 0.3f);
        float bevel = std::clamp(-d / 0.03f, 0.0f, 1.0f);
        return Scale(c, 0.8f + 0.2f * bevel);
    });
    std::vector<V2> slot = {{-0.025f, 0.14f}, {0.025f, 0.14f}, {0.045f, 0.28f}, {-0.045f, 0.28f}};
    auto keyhole = [&](V2 p) { return std::min(sdf::Circle(p, V2(0.0f, 0.13f), 0.05f), sdf::Polygon(p, slot)); };
    // The same keyhole moved up by 0.006 and painted first: the dark one then covers all but a
    // bright sliver along its upper edges.
    cv.Fill([&](V2 p) { return keyhole(p - V2(0.0f, -0.006f)); }, Hex(0xF7DB7A));
    cv.Fill(keyhole, Hex(0x2A1F0E));
    return cv.ToTexture();
}

TextureData Cage(int size) {
    Canvas cv(size, size);
    auto bars = [](V2 p) {
        float d = sdf::Box(p, V2(0.0f, -0.42f), V2(0.45f, 0.035f), 0.02f);
        d = std::min(d, sdf::Box(p, V2(0.0f, 0.42f), V2(0.45f, 0.035f), 0.02f));
        d = std::min(d, sdf::Box(p, V2(0.0f, 0.0f), V2(0.45f, 0.018f), 0.01f));
        for (int i = 0; i < 7; ++i) {
            // Seven bars from -0.36 to 0.36, their ends on the centre lines of the top and bottom
            // rails.
            float x = -0.36f + 0.12f * i;
            d = std::min(d, sdf::Segment(p, V2(x, -0.42f), V2(x, 0.42f), 0.02f));
        }
        return d;
    };
    cv.Shadow(bars, V2(0.012f, 0.018f), 0.015f, 0.55f);
    // Rust patches, one noise value per texel made in one go (p + 0.5 is the texel centre).
    const noise::Field rustField = noise::FbmField(size, size, 8, 3, 7u);
    cv.Draw(bars, [&](V2 p, float d) {
        float round = std::clamp(-d / 0.02f, 0.0f, 1.0f);
        // Maps canvas units back to a texel: at size 128, an x of 0 gives column 64. The clamp
        // keeps positions on or past the border inside the noise field.
        int tx = std::clamp(static_cast<int>((p.x + 0.5f) * size), 0, size - 1);
        int ty = std::clamp(static_cast<int>((p.y + 0.5f) * size), 0, size - 1);
        float rust = rustField.At(tx, ty);
        // Noise up to 0.3 leaves bare steel; above that the brown comes in gradually.
        Rgba c = Mix(Hex(0x5E646C), Hex(0x6B4A34), std::clamp(rust - 0.3f, 0.0f, 1.0f));
        // The square root brightens quickly from the edge inward, like a round bar: 0.55 at the
        // edge and 1.25 at a depth of 0.02.
        return Scale(c, 0.55f + 0.7f * std::sqrt(round));
    });
    return cv.ToTexture();
}

TextureData Button(int width, int height) {
    Canvas cv(width, height);
    // Half sizes in units of the shorter side, less a margin: 256 × 128 gives 0.95 and 0.44.
    float hx = 0.5f * width / std::min(width, height) - 0.05f, hy = 0.5f * height / std::min(width, height) - 0.06f;
    auto shape = [&](V2 p) { return sdf::Box(p, V2(0.0f), V2(hx, hy), 0.2f); };
    cv.Shadow(shape, V2(0.0f, 0.025f), 0.03f, 0.45f);
    cv.Draw(shape, [&](V2 p, float d) {
        // Runs from 0 at the button's top edge to 1 at its bottom, so the gradient fits any
        // height.
        float t = (p.y + hy) / (2.0f * hy);
        Rgba c = Mix(Hex(0xFBFCFE), Hex(0xC4CCD8), t);
        if (d > -0.022f) c = Scale(c, 0.78f);  // border
        return c;
    });
    // Gloss on the upper half.
    cv.Draw([&](V2 p) { return sdf::Intersect(sdf::Box(p, V2(0.0f, -hy * 0.45f), V2(hx - 0.06f, hy * 0.42f), 0.14f), p.y); },
            [](V2, float) { return Rgba{1, 1, 1, 0.35f}; });
    return cv.ToTexture();
}

}  // namespace content::textures
