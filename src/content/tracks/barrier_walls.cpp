/*
 * Cuts a barrier span into equal upright quads and adds them to a mesh builder.
 */
#include "content/tracks/barrier_walls.hpp"

#include <algorithm>
#include <cmath>

#include "content/tracks/mesh_builder.hpp"

namespace content {

void AddBarrierWall(MeshBuilder& wall, const BarrierSpan& span, float bottom, float top) {
    const engine::Vec3 along = span.to - span.from;
    // Rounding up keeps strips within the limit: a 5 m span gives 3 strips of about 1.67 m. The
    // minimum of 1 avoids dividing by zero on a zero-length span.
    const int strips = std::max(1, static_cast<int>(std::ceil(engine::Magnitude(along) / kWallStripWidth)));
    const engine::Vec3 low(0, bottom, 0), high(0, top, 0);
    for (int i = 0; i < strips; ++i) {
        const engine::Vec3 a = span.from + along * (static_cast<float>(i) / static_cast<float>(strips));
        const engine::Vec3 b = span.from + along * (static_cast<float>(i + 1) / static_cast<float>(strips));
        wall.AddQuad(a + low, b + low, b + high, a + high, span.inward, {1, 1, 1, 1});
    }
}

}  // namespace content
