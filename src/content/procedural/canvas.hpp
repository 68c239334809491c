#pragma once
// A small vector canvas for the UI pictures: shapes are signed distance
// functions, drawn with anti-aliased edges and shaded per pixel, composited
// front over back in premultiplied float colour, then packed to RGBA8.
//
// Coordinates: the canvas centre is (0, 0), one unit is the shorter side, y
// points down. A distance function returns < 0 inside the shape.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/glm.hpp>

#include "content/procedural/texture_data.hpp"

namespace content {

using V2 = glm::vec2;

struct Rgba {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

inline Rgba Mix(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline Rgba Scale(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline Rgba Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
/// Writes an opaque colour (components 0..1, clamped) into an RGBA8 pixel.
inline void StoreOpaque(uint8_t* px, const Rgba& c) {
    px[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
    px[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
    px[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
    px[3] = 255;
}
inline float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// --- distance functions ---
namespace sdf {
inline float Circle(V2 p, V2 c, float r) { return glm::length(p - c) - r; }
inline float Ring(V2 p, V2 c, float r, float halfWidth) { return std::abs(glm::length(p - c) - r) - halfWidth; }
/// Box centred at c with half size h and corner radius r.
inline float Box(V2 p, V2 c, V2 h, float r) {
    V2 q = glm::abs(p - c) - h + V2(r);
    return glm::length(glm::max(q, V2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
/// Capsule from a to b with radius r.
inline float Segment(V2 p, V2 a, V2 b, float r) {
    V2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
/// Ellipse (approximate distance; exact on the axes).
inline float Ellipse(V2 p, V2 c, V2 radii) {
    V2 q = (p - c) / radii;
    float k = glm::length(q);
    return (k - 1.0f) * std::min(radii.x, radii.y);
}
/// Closed polygon, points in order.
float Polygon(V2 p, const std::vector<V2>& pts);
/// The ten corners of a five-pointed star about c, point up, for Polygon.
inline std::vector<V2> StarPoints(V2 c, float outer, float inner) {
    std::vector<V2> pts;
    for (int i = 0; i < 10; ++i) {
        constexpr float kPi = std::numbers::pi_v<float>;
        float a = -kPi / 2 + i * kPi / 5;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back(c + V2(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}
inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
}  // namespace sdf

class Canvas {
public:
    Canvas(int width, int height)
        : w_(width), h_(height), px_(static_cast<size_t>(width) * height, Rgba{0.0f, 0.0f, 0.0f, 0.0f}) {}

    int width() const { return w_; }
    int height() const { return h_; }
    /// Size of one pixel in canvas units.
    float pixel() const { return 1.0f / static_cast<float>(std::min(w_, h_)); }

    /// Draws where `distance(p)` < 0, coloured by `shade(p, distance)`, softened over
    /// `blur` extra canvas units (drop shadows, glows).
    template <class Distance, class Shade>
    void Draw(Distance&& distance, Shade&& shade, float blur = 0.0f) {
        const float s = static_cast<float>(std::min(w_, h_));
        const float aa = 1.0f / s + blur;
        constexpr int kBlock = 8;
        // Half the diagonal of a block, in canvas units: a block whose centre is farther
        // than this (plus the soft edge) outside the shape has nothing to draw.
        const float reach = kBlock * 0.7072f / s + aa;
        for (int by = 0; by < h_; by += kBlock)
            for (int bx = 0; bx < w_; bx += kBlock) {
                V2 centre((bx + 0.5f * kBlock - 0.5f * w_) / s, (by + 0.5f * kBlock - 0.5f * h_) / s);
                if (distance(centre) > reach) continue;
                for (int y = by; y < std::min(by + kBlock, h_); ++y)
                    for (int x = bx; x < std::min(bx + kBlock, w_); ++x) {
                        V2 p((x + 0.5f - 0.5f * w_) / s, (y + 0.5f - 0.5f * h_) / s);
                        float d = distance(p);
                        if (d > aa) continue;
                        float cover = blur > 0.0f ? 1.0f - Smooth(-aa, aa, d) : std::clamp(0.5f - d * s, 0.0f, 1.0f);
                        if (cover <= 0.0f) continue;
                        Rgba c = shade(p, d);
                        float a = std::clamp(c.a, 0.0f, 1.0f) * cover;
                        Rgba& dst = px_[static_cast<size_t>(y) * w_ + x];
                        dst.r = c.r * a + dst.r * (1.0f - a);
                        dst.g = c.g * a + dst.g * (1.0f - a);
                        dst.b = c.b * a + dst.b * (1.0f - a);
                        dst.a = a + dst.a * (1.0f - a);
                    }
            }
    }
    template <class Distance>
    void Fill(Distance&& distance, const Rgba& colour) {
        Draw(distance, [&](V2, float) { return colour; });
    }
    /// A soft dark shadow of a shape, offset by `offset`.
    template <class Distance>
    void Shadow(Distance&& distance, V2 offset, float softness, float opacity) {
        Draw([&](V2 p) { return distance(p - offset); }, [&](V2, float) { return Rgba{0, 0, 0, opacity}; },
             softness);
    }

    TextureData ToTexture() const;

private:
    int w_, h_;
    std::vector<Rgba> px_;  // premultiplied
};

}  // namespace content
