/*
 * Draws the control symbols from signed distance shapes and offers them by name. Each maker starts
 * with Disc(), lays its shapes on with Ink() or Canvas::Draw() from back to front, and ends with
 * ToTexture(), so a later shape covers an earlier one. Positions are in canvas units with the
 * origin in the middle and y down, where the disc has a radius of 0.46. ForEachControlIcon()
 * passes the makers on without running them; a picture is drawn when the receiver calls its maker.
 */
#include "content/procedural/control_icons.hpp"

#include <cmath>
#include <numbers>
#include <vector>

#include "content/procedural/canvas.hpp"

namespace content {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Rgba kInk = Hex(0xF4F6FA);
const Rgba kAccent = Hex(0xFFB21E);

/// A dark translucent disc with a light rim, the background of every icon.
Canvas Disc(int size = 128) {
    Canvas cv(size, size);
    auto disc = [](V2 p) { return sdf::Circle(p, V2(0.0f), 0.46f); };
    cv.Shadow(disc, V2(0.0f, 0.015f), 0.03f, 0.35f);
    // The distance d is negative inside, so the outer 0.03 of the disc becomes the light rim and
    // the rest gets the dark gradient.
    cv.Draw(disc, [](V2 p, float d) {
        if (d > -0.03f) return Hex(0xDDE3EA, 0.85f);
        const float t = std::clamp(0.5f + p.y, 0.0f, 1.0f);  // darker towards the bottom
        return Mix(Hex(0x3A4150, 0.72f), Hex(0x151820, 0.78f), t);
    });
    return cv;
}

// The shadow has to come before the fill, which covers it except where it sticks out below; that
// part sets the symbol off from the disc.
void Ink(Canvas& cv, const std::function<float(V2)>& shape, const Rgba& colour = kInk) {
    cv.Shadow(shape, V2(0.0f, 0.012f), 0.012f, 0.45f);
    cv.Fill(shape, colour);
}

/// An arc of a ring from angle a0 to a1 (radians, 0 = right, y down).
float Arc(V2 p, float r, float halfWidth, float a0, float a1) {
    const float a = std::atan2(p.y, p.x);
    float mid = 0.5f * (a0 + a1), half = 0.5f * (a1 - a0);
    // remainder() brings the angle difference into [-pi, pi], so an arc may cross the seam where
    // atan2 jumps. Reset() needs this: its arc has mid 0.45 pi and half 0.8 pi, and a point at
    // -0.9 pi differs by -1.35 pi, which becomes 0.65 pi and counts as on the arc.
    float d = std::remainder(a - mid, 2 * kPi);
    if (std::abs(d) <= half) return std::abs(glm::length(p) - r) - halfWidth;
    // Outside the span the nearer end point decides, which gives the arc round ends. a1 must not
    // be less than a0, or half turns negative and just two dots remain.
    V2 e0 = V2(std::cos(a0), std::sin(a0)) * r, e1 = V2(std::cos(a1), std::sin(a1)) * r;
    return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
}

TextureData Pause() {
    Canvas cv = Disc();
    Ink(cv, [](V2 p) {
        return sdf::Union(sdf::Box(p, V2(-0.085f, 0), V2(0.045f, 0.17f), 0.02f),
                          sdf::Box(p, V2(0.085f, 0), V2(0.045f, 0.17f), 0.02f));
    });
    return cv.ToTexture();
}

TextureData Camera() {
    Canvas cv = Disc();
    Ink(cv, [](V2 p) {
        float body = sdf::Box(p, V2(0, 0.03f), V2(0.22f, 0.14f), 0.04f);
        float hump = sdf::Box(p, V2(-0.07f, -0.13f), V2(0.08f, 0.05f), 0.02f);
        // The hole has a radius of 0.085 and the accent dot below 0.05, so a ring of the dark
        // disc, 0.035 wide, stays visible around the lens.
        return sdf::Subtract(sdf::Union(body, hump), sdf::Circle(p, V2(0, 0.03f), 0.085f));
    });
    Ink(cv, [](V2 p) { return sdf::Circle(p, V2(0, 0.03f), 0.05f); }, kAccent);
    return cv.ToTexture();
}

TextureData Mirror() {
    Canvas cv = Disc();
    auto glass = [](V2 p) { return sdf::Box(p, V2(0, -0.02f), V2(0.25f, 0.11f), 0.09f); };
    Ink(cv, glass);
    // Adding 0.03 to the distance shrinks the shape by that much all round, which leaves the white
    // one showing as a frame.
    cv.Draw([&](V2 p) { return glass(p) + 0.03f; }, [](V2 p, float) {
        return Mix(Hex(0x7FB6E8), Hex(0x2B4B78), std::clamp(0.5f + p.y * 3.0f, 0.0f, 1.0f));
    });
    Ink(cv, [](V2 p) { return sdf::Box(p, V2(0, 0.16f), V2(0.03f, 0.06f), 0.01f); });
    // Looking back: a small arrow in the glass.
    Ink(cv, [](V2 p) {
        return sdf::Union(sdf::Segment(p, V2(0.1f, -0.02f), V2(-0.08f, -0.02f), 0.022f),
                          sdf::Polygon(p, {V2(-0.14f, -0.02f), V2(-0.06f, -0.08f), V2(-0.06f, 0.04f)}));
    });
    return cv.ToTexture();
}

TextureData Reset() {
    Canvas cv = Disc();
    Ink(cv, [](V2 p) {
        float arc = Arc(p, 0.17f, 0.032f, -0.35f * kPi, 1.25f * kPi);
        // Same angle and radius as the arc's start, so the head sits on that end; change both
        // together.
        V2 tip = V2(std::cos(-0.35f * kPi), std::sin(-0.35f * kPi)) * 0.17f;
        float head = sdf::Polygon(p, {tip + V2(-0.09f, -0.04f), tip + V2(0.06f, -0.08f), tip + V2(0.02f, 0.08f)});
        return sdf::Union(arc, head);
    });
    return cv.ToTexture();
}

TextureData Gear(bool up) {
    Canvas cv = Disc();
    const float s = up ? -1.0f : 1.0f;  // y down: up points to negative y
    Ink(cv, [s](V2 p) {
        float head = sdf::Polygon(p, {V2(0, 0.2f * s), V2(-0.17f, 0.02f * s), V2(0.17f, 0.02f * s)});
        // For s = 1 the shaft reaches from y -0.19 to 0.03 and the head's base lies at 0.02, so
        // they overlap by 0.01 and no seam shows.
        float shaft = sdf::Box(p, V2(0, -0.08f * s), V2(0.06f, 0.11f), 0.015f);
        return sdf::Union(head, shaft);
    }, up ? Hex(0x8EF06A) : Hex(0xFF8A6A));
    return cv.ToTexture();
}

TextureData Speaker(bool on) {
    Canvas cv = Disc();
    Ink(cv, [](V2 p) {
        float box = sdf::Box(p, V2(-0.15f, 0), V2(0.05f, 0.07f), 0.01f);
        float cone = sdf::Polygon(p, {V2(-0.12f, -0.07f), V2(0.02f, -0.18f), V2(0.02f, 0.18f), V2(-0.12f, 0.07f)});
        return sdf::Union(box, cone);
    });
    if (on) {
        Ink(cv, [](V2 p) {
            // Arc() is centred on the origin, so shifting p moves both sound waves to the mouth of
            // the cone at x 0.02.
            return sdf::Union(Arc(p - V2(0.02f, 0), 0.1f, 0.022f, -0.3f * kPi, 0.3f * kPi),
                              Arc(p - V2(0.02f, 0), 0.19f, 0.022f, -0.3f * kPi, 0.3f * kPi));
        });
    } else {
        Ink(cv, [](V2 p) {
            return sdf::Union(sdf::Segment(p, V2(0.08f, -0.09f), V2(0.24f, 0.09f), 0.025f),
                              sdf::Segment(p, V2(0.08f, 0.09f), V2(0.24f, -0.09f), 0.025f));
        }, Hex(0xFF5A4A));
    }
    return cv.ToTexture();
}

TextureData Tilt() {
    Canvas cv = Disc();
    // A phone held sideways, rolled a little, with arrows either side.
    const float c = std::cos(0.2f), s = std::sin(0.2f);
    // Turning the sample point back by 0.2 rad makes the phone appear rolled forward by 0.2 rad,
    // about 11 degrees clockwise on screen.
    auto rot = [c, s](V2 p) { return V2(c * p.x + s * p.y, -s * p.x + c * p.y); };
    Ink(cv, [&](V2 p) {
        V2 q = rot(p);
        return sdf::Subtract(sdf::Box(q, V2(0), V2(0.2f, 0.11f), 0.03f), sdf::Box(q, V2(0), V2(0.16f, 0.075f), 0.01f));
    });
    Ink(cv, [](V2 p) {
        return sdf::Union(Arc(p, 0.34f, 0.02f, 0.62f * kPi, 0.88f * kPi), Arc(p, 0.34f, 0.02f, 0.12f * kPi, 0.38f * kPi));
    }, kAccent);
    return cv.ToTexture();
}

TextureData Buttons() {
    Canvas cv = Disc();
    Ink(cv, [](V2 p) {
        float left = sdf::Polygon(p, {V2(-0.25f, 0), V2(-0.05f, -0.15f), V2(-0.05f, 0.15f)});
        float right = sdf::Polygon(p, {V2(0.25f, 0), V2(0.05f, 0.15f), V2(0.05f, -0.15f)});
        return sdf::Union(left, right);
    });
    return cv.ToTexture();
}

TextureData WheelIcon() {
    Canvas cv = Disc();
    Ink(cv, [](V2 p) {
        float rim = sdf::Ring(p, V2(0), 0.22f, 0.035f);
        float hub = sdf::Circle(p, V2(0), 0.06f);
        float spokes = sdf::Union(sdf::Segment(p, V2(-0.2f, 0.0f), V2(0.2f, 0.0f), 0.03f),
                                  sdf::Segment(p, V2(0, 0), V2(0, 0.2f), 0.03f));
        return sdf::Union(sdf::Union(rim, hub), spokes);
    });
    Ink(cv, [](V2 p) { return sdf::Box(p, V2(0, -0.22f), V2(0.025f, 0.04f), 0.01f); }, Hex(0xE8382C));
    return cv.ToTexture();
}

TextureData AutoThrottle() {
    Canvas cv = Disc();
    // A speedometer with its needle held up: the throttle is on by itself.
    Ink(cv, [](V2 p) { return Arc(p - V2(0, 0.06f), 0.2f, 0.028f, 1.0f * kPi, 2.0f * kPi); });
    // The needle is about 0.19 long, just short of the dial's radius of 0.2, and the hub drawn
    // next covers its root.
    Ink(cv, [](V2 p) { return sdf::Segment(p, V2(0, 0.06f), V2(0.12f, -0.09f), 0.026f); }, kAccent);
    Ink(cv, [](V2 p) { return sdf::Circle(p, V2(0, 0.06f), 0.04f); });
    return cv.ToTexture();
}

}  // namespace

// Gear and Speaker take an argument, so lambdas wrap them to fit the signature. Keep the "ui_"
// prefix: the artwork source in house_ad_art.cpp passes on to ProceduralAssets just the names that
// begin with it.
void ForEachControlIcon(const std::function<void(const char*, std::function<TextureData()>)>& add) {
    add("ui_icon_pause", Pause);
    add("ui_icon_camera", Camera);
    add("ui_icon_mirror", Mirror);
    add("ui_icon_reset", Reset);
    add("ui_icon_gear_up", [] { return Gear(true); });
    add("ui_icon_gear_down", [] { return Gear(false); });
    add("ui_icon_sound_on", [] { return Speaker(true); });
    add("ui_icon_sound_off", [] { return Speaker(false); });
    add("ui_icon_tilt", Tilt);
    add("ui_icon_buttons", Buttons);
    add("ui_icon_wheel", WheelIcon);
    add("ui_icon_auto_throttle", AutoThrottle);
}

}  // namespace content
