/*
 * A small value type for boxes that can test points, grow, and be carried through a matrix;
 * growing and transforming both go through min/max corners and back.
 */
#pragma once
// Axis-aligned box by centre and half-size (extents).

#include <algorithm>

#include "engine/core/math.hpp"

namespace engine {

struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};

    static Bounds FromMinMax(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool Contains(const Vec3& p) const {
        const Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // A default box is the point at the origin, so growing one keeps the origin inside.
    void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    /// The box around this one after `matrix` (all eight corners transformed).
    Bounds Transformed(const Mat4& matrix) const {
        // Starts inside out so the first corner sets both limits.
        Vec3 lo(1e30f), hi(-1e30f);
        // The bits of i pick the signs: i = 5 is +x, -y, +z.
        for (int i = 0; i < 8; ++i) {
            Vec3 corner = center + Vec3(i & 1 ? extents.x : -extents.x, i & 2 ? extents.y : -extents.y,
                                        i & 4 ? extents.z : -extents.z);
            Vec3 p = Vec3(matrix * Vec4(corner, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return FromMinMax(lo, hi);
    }
};

}  // namespace engine
