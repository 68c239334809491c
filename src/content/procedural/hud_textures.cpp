/*
 * Draws the race HUD's pictures from distance functions, which give how far a point lies from a
 * shape's edge, negative inside. Each public function makes a Canvas, lays shadows and shapes on
 * it from back to front and returns ToTexture(), so the order of the calls decides what covers
 * what. Points are measured from the middle of the picture in units of its shorter side with y
 * pointing down, so a square runs from -0.5 to 0.5 both ways. Helpers in the unnamed namespace
 * supply the arcs, numerals and metal shading; nothing is kept between calls.
 */
#include "content/procedural/hud_textures.hpp"

#include <cmath>
#include <numbers>

#include "content/procedural/canvas.hpp"

namespace content::textures {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

const Rgba kWhite = Hex(0xF4F6F8);
const Rgba kAccent = Hex(0xE8402F);  // the HUD's racing red

Rgba MetalOf(Tier t) {
    switch (t) {
        case Tier::Gold: return Hex(0xE3B128);
        case Tier::Silver: return Hex(0xC3C9D0);
        case Tier::Bronze: return Hex(0xC47A3C);
    }
    // Reached only by a value that is none of the cases; it gets gold, so the function returns a
    // colour on every path.
    return Hex(0xE3B128);
}

/// Polished metal lit from the top left.
Rgba Polished(const Rgba& base, V2 p, float scale) {
    // t is 0 at the origin of p and grows towards the bottom right: at (-scale, -scale) it is -1
    // and k is 1.44, at (scale, scale) it is 1 and k is 0.8. The highlight peaks at t = -0.3 and
    // adds the same amount to r, g and b, which pulls the metal towards white. Pass p relative to
    // the shape's centre to centre the shading on it.
    float t = (p.x + p.y) / (2.0f * scale);
    float k = 1.12f - 0.32f * t;
    float b = (t + 0.3f) * 3.0f;
    float band = std::exp(-b * b) * 0.3f;
    Rgba c = Scale(base, k);
    return {c.r + band, c.g + band, c.b + band, base.a};
}

/// An arc of radius r about c from angle a0 to a1 (radians, y down: 0 right,
/// pi/2 down), stroked with half width w and round ends.
float Arc(V2 p, V2 c, float r, float a0, float a1, float w) {
    V2 q = p - c;
    // The angle is brought into [a0, a0 + 2 pi) so that one comparison with a1 decides whether p
    // is within the sweep. With a0 = -215 degrees, a point at 170 becomes -190. The sweep must not
    // exceed a full turn.
    float a = std::atan2(q.y, q.x);
    while (a < a0) a += 2.0f * kPi;
    while (a >= a0 + 2.0f * kPi) a -= 2.0f * kPi;
    if (a <= a1) return std::abs(glm::length(q) - r) - w;
    // Outside the sweep the nearest part of the stroke is one of its two ends, and the distance to
    // a point there gives the round cap.
    V2 e0 = c + V2(std::cos(a0), std::sin(a0)) * r;
    V2 e1 = c + V2(std::cos(a1), std::sin(a1)) * r;
    return std::min(glm::length(p - e0), glm::length(p - e1)) - w;
}

float Deg(float degrees) { return degrees * kPi / 180.0f; }

/// The numerals 1, 2 and 3 as strokes, centred on c, h tall, stroke half width w.
float Numeral(int n, V2 p, V2 c, float h, float w) {
    auto at = [&](float x, float y) { return c + V2(x * h, y * h); };
    switch (n) {
        case 1: {
            float d = sdf::Segment(p, at(0.04f, -0.46f), at(0.04f, 0.46f), w);
            d = std::min(d, sdf::Segment(p, at(0.04f, -0.46f), at(-0.2f, -0.26f), w));
            return std::min(d, sdf::Segment(p, at(-0.2f, 0.46f), at(0.26f, 0.46f), w));
        }
        case 2: {
            const V2 centre = at(0.0f, -0.2f);
            const float r = 0.24f * h, a1 = Deg(35);
            float d = Arc(p, centre, r, -kPi, a1, w);
            // The slanted stroke starts exactly where the bow ends, so this must use the same
            // centre, r and a1 as the Arc call.
            V2 end = centre + V2(std::cos(a1), std::sin(a1)) * r;
            d = std::min(d, sdf::Segment(p, end, at(-0.25f, 0.46f), w));
            return std::min(d, sdf::Segment(p, at(-0.25f, 0.46f), at(0.27f, 0.46f), w));
        }
        default: {
            // Used for 3 and for any number other than 1 and 2. The upper bow ends at y = -0.01 h
            // and the lower one starts at -0.03 h, so the strokes merge in the middle as long as w
            // is not tiny.
            float d = Arc(p, at(0.0f, -0.23f), 0.22f * h, Deg(-165), Deg(90), w);
            return std::min(d, Arc(p, at(0.0f, 0.22f), 0.25f * h, Deg(-90), Deg(160), w));
        }
    }
}

/// An icon shape: a soft shadow, then white with a light top-to-bottom shade.
template <class Distance>
void WhiteShape(Canvas& cv, Distance&& d) {
    cv.Shadow(d, V2(0.01f, 0.018f), 0.02f, 0.55f);
    cv.Draw(d, [](V2 p, float) { return Scale(kWhite, 1.04f - 0.12f * (p.y + 0.5f)); });
}

}  // namespace

TextureData IconPosition(int size) {
    Canvas cv(size, size);
    // The three boxes share one floor: 0.12 + 0.22, 0.19 + 0.15 and 0.23 + 0.11 all give y = 0.34.
    // When changing a step's height, move its centre by half as much to keep it standing there.
    auto podium = [](V2 p) {
        float d = sdf::Box(p, V2(0.0f, 0.12f), V2(0.12f, 0.22f), 0.02f);
        d = std::min(d, sdf::Box(p, V2(-0.26f, 0.19f), V2(0.125f, 0.15f), 0.02f));
        return std::min(d, sdf::Box(p, V2(0.26f, 0.23f), V2(0.125f, 0.11f), 0.02f));
    };
    WhiteShape(cv, podium);
    // The winner's step carries a 1, the star sits above it.
    cv.Fill([](V2 p) { return Numeral(1, p, V2(0.0f, 0.06f), 0.17f, 0.022f); }, kAccent);
    std::vector<V2> star = sdf::StarPoints(V2(0.0f, -0.27f), 0.15f, 0.065f);
    cv.Shadow([&](V2 p) { return sdf::Polygon(p, star); }, V2(0.008f, 0.014f), 0.015f, 0.5f);
    cv.Draw([&](V2 p) { return sdf::Polygon(p, star); }, [](V2 p, float) { return Polished(Hex(0xF2BE2C), p, 0.2f); });
    return cv.ToTexture();
}

TextureData IconLap(int size) {
    Canvas cv(size, size);
    // Bends the sample point instead of the shape. The outline and the squares below both go
    // through this function, so the pattern ripples with the cloth.
    auto wave = [](V2 p) { return V2(p.x, p.y - 0.035f * std::sin((p.x + 0.26f) * 7.0f)); };
    auto flag = [&](V2 p) { return sdf::Box(wave(p), V2(0.06f, -0.14f), V2(0.31f, 0.21f), 0.02f); };
    auto pole = [](V2 p) { return sdf::Segment(p, V2(-0.3f, -0.4f), V2(-0.3f, 0.42f), 0.028f); };
    // Flag and pole cast one joint shadow; two separate ones would darken twice where they
    // overlap.
    cv.Shadow([&](V2 p) { return std::min(flag(p), pole(p)); }, V2(0.01f, 0.018f), 0.02f, 0.55f);
    cv.Draw(pole, [](V2 p, float) { return Polished(Hex(0xB8BEC6), p, 0.4f); });
    cv.Draw(flag, [&](V2 p, float d) {
        if (d > -0.02f) return kWhite;  // white hem, so the black squares show on a dark panel
        V2 q = wave(p);
        // The cloth spans x -0.25 to 0.37 and y -0.35 to 0.07, which gives about six columns of
        // 0.104 and four rows of 0.105. floor, unlike a plain cast, keeps cells left of or above
        // the origin the right size.
        int cx = static_cast<int>(std::floor((q.x + 0.25f) / 0.104f));
        int cy = static_cast<int>(std::floor((q.y + 0.35f) / 0.105f));
        float shade = 0.92f + 0.1f * std::sin((p.x + 0.26f) * 7.0f);
        return (cx + cy) % 2 == 0 ? Scale(kWhite, shade) : Scale(Hex(0x1B1D22), shade);
    });
    return cv.ToTexture();
}

TextureData IconTime(int size) {
    Canvas cv(size, size);
    const V2 c(0.0f, 0.06f);
    auto body = [&](V2 p) {
        float d = sdf::Ring(p, c, 0.3f, 0.045f);
        d = std::min(d, sdf::Box(p, V2(0.0f, -0.32f), V2(0.035f, 0.05f), 0.0f));
        d = std::min(d, sdf::Box(p, V2(0.0f, -0.4f), V2(0.1f, 0.035f), 0.02f));
        return std::min(d, sdf::Segment(p, c + V2(0.24f, -0.24f), c + V2(0.31f, -0.31f), 0.035f));
    };
    // The dark dial goes down first so that the white rim covers its edge.
    cv.Fill([&](V2 p) { return sdf::Circle(p, c, 0.27f); }, Rgba{0.06f, 0.07f, 0.09f, 0.55f});
    WhiteShape(cv, body);
    for (int i = 0; i < 12; ++i) {
        float a = i * kPi / 6;
        V2 dir(std::cos(a), std::sin(a));
        // The ticks at 12, 3, 6 and 9 start nearer the centre and are longer; all of them end at
        // 0.235.
        float inner = i % 3 == 0 ? 0.17f : 0.2f;
        cv.Fill([&](V2 p) { return sdf::Segment(p, c + dir * inner, c + dir * 0.235f, 0.012f); }, kWhite);
    }
    cv.Fill([&](V2 p) { return sdf::Segment(p, c, c + V2(0.0f, -0.2f), 0.02f); }, kWhite);
    cv.Fill([&](V2 p) { return sdf::Segment(p, c, c + V2(0.13f, 0.07f), 0.02f); }, kAccent);
    cv.Fill([&](V2 p) { return sdf::Circle(p, c, 0.04f); }, kAccent);
    return cv.ToTexture();
}

TextureData IconSpeed(int size) {
    Canvas cv(size, size);
    const V2 c(0.0f, 0.08f);
    // The scale sweeps 250 degrees clockwise over the top, open at the bottom. White covers the
    // part up to -20 degrees, red the last 55, and the nine ticks stand 31.25 degrees apart.
    const float start = Deg(-215), end = Deg(35);
    WhiteShape(cv, [&](V2 p) { return Arc(p, c, 0.34f, start, Deg(-20), 0.04f); });
    // The top of the range in red.
    cv.Shadow([&](V2 p) { return Arc(p, c, 0.34f, Deg(-20), end, 0.04f); }, V2(0.01f, 0.018f), 0.02f, 0.55f);
    // Painted after the white arc because both have round ends at -20 degrees; this way the red
    // end lies on top.
    cv.Fill([&](V2 p) { return Arc(p, c, 0.34f, Deg(-20), end, 0.04f); }, kAccent);
    for (int i = 0; i <= 8; ++i) {
        float a = start + (end - start) * i / 8.0f;
        V2 dir(std::cos(a), std::sin(a));
        cv.Fill([&](V2 p) { return sdf::Segment(p, c + dir * 0.21f, c + dir * 0.26f, 0.016f); }, kWhite);
    }
    // At -40 degrees the needle stands at 70% of the sweep, 20 degrees short of the red.
    const float needle = Deg(-40);
    const V2 tip = c + V2(std::cos(needle), std::sin(needle)) * 0.3f;
    cv.Shadow([&](V2 p) { return sdf::Segment(p, c, tip, 0.025f); }, V2(0.008f, 0.014f), 0.015f, 0.5f);
    cv.Fill([&](V2 p) { return sdf::Segment(p, c, tip, 0.022f); }, kAccent);
    cv.Draw([&](V2 p) { return sdf::Circle(p, c, 0.065f); }, [&](V2 p, float) { return Polished(kWhite, p - c, 0.07f); });
    return cv.ToTexture();
}

TextureData WrongWaySign(int size) {
    Canvas cv(size, size);
    auto disc = [](V2 p) { return sdf::Circle(p, V2(0.0f), 0.46f); };
    cv.Shadow(disc, V2(0.0f, 0.02f), 0.03f, 0.5f);
    cv.Draw(disc, [](V2 p, float d) {
        if (d > -0.035f) return Scale(kWhite, 0.96f);  // white rim
        float k = 1.1f - 0.35f * (p.y + 0.4f);
        return Scale(Hex(0xD42A22), k);
    });
    cv.Fill([](V2 p) { return sdf::Ring(p, V2(0.0f), 0.385f, 0.012f); }, Rgba{1, 1, 1, 0.45f});
    // A U-turn: up the left side, over the top, down the right to the arrowhead.
    auto arrow = [](V2 p) {
        const V2 c(0.0f, -0.04f);
        const float r = 0.13f, w = 0.048f;
        float d = Arc(p, c, r, -kPi, 0.0f, w);
        d = std::min(d, sdf::Segment(p, c + V2(-r, 0.0f), c + V2(-r, 0.3f), w));
        // This leg stops 0.02 below the head's base, so it runs into the arrowhead without a gap.
        d = std::min(d, sdf::Segment(p, c + V2(r, 0.0f), c + V2(r, 0.1f), w));
        std::vector<V2> head = {c + V2(r - 0.12f, 0.08f), c + V2(r + 0.12f, 0.08f), c + V2(r, 0.25f)};
        return std::min(d, sdf::Polygon(p, head));
    };
    cv.Shadow(arrow, V2(0.008f, 0.014f), 0.015f, 0.45f);
    cv.Fill(arrow, kWhite);
    return cv.ToTexture();
}

TextureData StartLight(int lit, int size) {
    Canvas cv(size, size);
    auto housing = [](V2 p) { return sdf::Box(p, V2(0.0f), V2(0.4f, 0.4f), 0.1f); };
    cv.Shadow(housing, V2(0.01f, 0.02f), 0.025f, 0.55f);
    cv.Draw(housing, [](V2 p, float d) {
        if (d > -0.03f) return Polished(Hex(0x5A6068), p, 0.5f);
        return Scale(Hex(0x16181C), 1.0f - 0.2f * (p.y + 0.4f));
    });
    const Rgba colours[3] = {Hex(0xFF3026), Hex(0xFFC21F), Hex(0x36E05A)};
    auto lamp = [](V2 p) { return sdf::Circle(p, V2(0.0f), 0.28f); };
    // Any value outside 0 to 2, not only 3, draws the lamp unlit; the test also guards the index
    // into colours.
    if (lit >= 0 && lit < 3) {
        const Rgba on = colours[lit];
        cv.Draw([](V2 p) { return sdf::Circle(p, V2(0.0f), 0.3f); }, [&](V2, float) { return Rgba{on.r, on.g, on.b, 0.6f}; },
                0.05f);
        cv.Draw(lamp, [&](V2 p, float) {
            float r = glm::length(p - V2(-0.07f, -0.08f)) / 0.32f;
            // The colour runs from near white at the highlight to the full lamp colour at r =
            // 0.77. The far side of the lamp reaches r = 1.2, so the clamp is needed to stop the
            // mix at that colour.
            Rgba c = Mix(Rgba{1, 1, 0.95f, 1}, on, std::clamp(r * 1.3f, 0.0f, 1.0f));
            return Scale(c, 1.05f - 0.25f * r);
        });
    } else {
        cv.Draw(lamp, [](V2 p, float) {
            float r = glm::length(p - V2(-0.07f, -0.08f)) / 0.32f;
            return Scale(Hex(0x3A3E45), 1.15f - 0.45f * r);
        });
    }
    // Glass reflection.
    cv.Fill([](V2 p) { return sdf::Ellipse(p, V2(-0.09f, -0.13f), V2(0.1f, 0.05f)); }, Rgba{1, 1, 1, 0.35f});
    return cv.ToTexture();
}

TextureData PlaceBanner(Tier tier, int width, int height) {
    Canvas cv(width, height);
    const Rgba metal = MetalOf(tier);
    const Rgba ribbon = Hex(0xC4232A);
    // At 336 x 142 this is about 1.18: the band ends at 0.86 and the tails at 1.14, so 0.28 of
    // each tail shows beside it. The tails' inner ends and the stars sit at a fixed 0.62, so a
    // much narrower banner needs other numbers.
    const float hx = 0.5f * width / std::min(width, height);
    // Tails folded behind the band, notched at their ends.
    std::vector<V2> left = {{-hx + 0.04f, -0.1f}, {-0.62f, -0.1f}, {-0.62f, 0.3f}, {-hx + 0.04f, 0.3f}, {-hx + 0.2f, 0.1f}};
    std::vector<V2> right = {{hx - 0.04f, -0.1f}, {0.62f, -0.1f}, {0.62f, 0.3f}, {hx - 0.04f, 0.3f}, {hx - 0.2f, 0.1f}};
    auto tails = [&](V2 p) { return std::min(sdf::Polygon(p, left), sdf::Polygon(p, right)); };
    auto band = [&](V2 p) { return sdf::Box(p, V2(0.0f, 0.02f), V2(hx - 0.32f, 0.17f), 0.02f); };
    auto badge = [](V2 p) { return sdf::Circle(p, V2(0.0f), 0.43f); };
    cv.Shadow([&](V2 p) { return std::min(std::min(tails(p), band(p)), badge(p)); }, V2(0.015f, 0.025f), 0.03f, 0.5f);
    cv.Draw(tails, [&](V2 p, float) { return Scale(ribbon, 0.62f + 0.15f * (p.y + 0.1f)); });
    cv.Draw(band, [&](V2 p, float d) {
        // Shrinking p stretches the metal gradient over the long band; t then stays within about
        // 0.4 either way.
        if (d > -0.025f) return Polished(metal, p * 0.4f, 0.5f);  // metal edges
        return Scale(ribbon, 1.1f - 0.4f * (p.y + 0.15f));
    });
    for (float x : {-0.62f, 0.62f}) {
        const V2 centre(x, 0.02f);
        std::vector<V2> star = sdf::StarPoints(centre, 0.1f, 0.043f);
        cv.Draw([&](V2 p) { return sdf::Polygon(p, star); }, [&](V2 p, float) { return Polished(metal, p - centre, 0.1f); });
    }
    cv.Draw(badge, [&](V2 p, float d) {
        Rgba c = Polished(metal, p, 0.43f);
        return d > -0.04f ? Scale(c, 0.78f) : c;
    });
    cv.Fill([](V2 p) { return sdf::Ring(p, V2(0.0f), 0.35f, 0.01f); }, Rgba{1, 1, 1, 0.5f});
    const int n = tier == Tier::Gold ? 1 : tier == Tier::Silver ? 2 : 3;
    auto numeral = [n](V2 p) { return Numeral(n, p, V2(0.0f, 0.01f), 0.46f, 0.045f); };
    // A light copy slightly lower, mostly covered by the dark numeral, leaves a bright lower edge
    // that makes the numeral look engraved.
    cv.Fill([&](V2 p) { return numeral(p - V2(0.0f, 0.012f)); }, Rgba{1, 1, 1, 0.55f});
    cv.Fill(numeral, Scale(metal, 0.35f));
    return cv.ToTexture();
}

TextureData Separator(int width, int height) {
    Canvas cv(width, height);
    const float hx = 0.5f * width / std::min(width, height);
    cv.Draw([&](V2 p) { return sdf::Box(p, V2(0.0f), V2(hx - 0.5f, 0.13f), 0.0f); }, [&](V2 p, float) {
        // At 256 x 8, hx is 16: the line is fully opaque up to 7.2 from the middle and gone at
        // 15.5. hx has to stay above about 0.91, or the fade's start would pass its end.
        float fade = 1.0f - Smooth(hx * 0.45f, hx - 0.5f, std::abs(p.x));
        return Rgba{1.0f, 0.93f, 0.78f, fade};
    });
    return cv.ToTexture();
}

TextureData HudPanel(int width, int height) {
    Canvas cv(width, height);
    const float hx = 0.5f * width / std::min(width, height) - 0.05f, hy = 0.45f;
    auto panel = [&](V2 p) { return sdf::Box(p, V2(0.0f), V2(hx, hy), 0.14f); };
    cv.Draw(panel, [&](V2 p, float d) {
        float t = (p.y + hy) / (2 * hy);
        Rgba c = Mix(Hex(0x222833, 0.86f), Hex(0x0C0E13, 0.86f), t);
        if (d > -0.025f) c = Rgba{0.55f, 0.6f, 0.7f, 0.9f};  // thin light border
        // The second test keeps the red strip inside the light border set just above; at 128
        // pixels high the strip is about 10 pixels wide.
        if (p.x < -hx + 0.1f && d <= -0.025f) c = Scale(kAccent, 1.05f - 0.3f * t);
        return c;
    });
    // Gloss along the top.
    cv.Fill([&](V2 p) { return sdf::Intersect(sdf::Box(p, V2(0.06f, -hy * 0.55f), V2(hx - 0.2f, hy * 0.3f), 0.1f), p.y + hy * 0.3f); },
            Rgba{1, 1, 1, 0.07f});
    return cv.ToTexture();
}

TextureData CountdownRing(int size) {
    Canvas cv(size, size);
    cv.Fill([](V2 p) { return sdf::Circle(p, V2(0.0f), 0.37f); }, Rgba{0.04f, 0.05f, 0.07f, 0.55f});
    // Glow, ring and bright core all use radius 0.4, each narrower layer painted over the wider
    // one; change the radius in all three together.
    cv.Draw([](V2 p) { return sdf::Ring(p, V2(0.0f), 0.4f, 0.03f); }, [](V2, float) { return Rgba{1.0f, 0.3f, 0.2f, 0.5f}; },
            0.04f);
    cv.Draw([](V2 p) { return sdf::Ring(p, V2(0.0f), 0.4f, 0.035f); }, [](V2 p, float) {
        float k = 1.1f - 0.3f * (p.y + 0.4f);
        return Scale(Hex(0xF04A36), k);
    });
    cv.Fill([](V2 p) { return sdf::Ring(p, V2(0.0f), 0.4f, 0.008f); }, Rgba{1, 0.85f, 0.75f, 0.6f});
    return cv.ToTexture();
}

}  // namespace content::textures
