/*
 * Measures the distance to a polygon and packs a finished canvas into bytes, turning premultiplied
 * float colours into straight-alpha RGBA8.
 */
#include "content/procedural/canvas.hpp"

namespace content {

float sdf::Polygon(V2 p, const std::vector<V2>& pts) {
    // Stays squared until the return, so one square root serves all edges. pts must not be empty.
    float d = glm::dot(p - pts[0], p - pts[0]);
    float sign = 1.0f;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i, ++i) {
        V2 e = pts[j] - pts[i], w = p - pts[i];
        V2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= pts[i].y, c2 = p.y < pts[j].y, c3 = e.x * w.y > e.y * w.x;
        // Each edge crossed by a ray from p flips the sign, so an odd count, meaning inside, ends
        // negative.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

TextureData Canvas::ToTexture() const {
    TextureData t;
    t.width = w_;
    t.height = h_;
    t.pixels.resize(static_cast<size_t>(w_) * h_ * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& c = px_[i];
        float a = std::clamp(c.a, 0.0f, 1.0f);
        if (a <= 0.0f) continue;  // clear (the bytes are already zero)
        // Undoes the premultiplying: a stored red of 0.25 at alpha 0.5 becomes 0.5, packed as 128.
        float inv = a > 1e-6f ? 1.0f / a : 0.0f;
        auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        t.pixels[i * 4 + 0] = byte(c.r * inv);
        t.pixels[i * 4 + 1] = byte(c.g * inv);
        t.pixels[i * 4 + 2] = byte(c.b * inv);
        t.pixels[i * 4 + 3] = byte(a);
    }
    return t;
}

}  // namespace content
