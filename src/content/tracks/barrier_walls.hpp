#pragma once
// The colliders of a track's barriers: one static mesh of tall vertical
// walls on the barrier lines, from below the road to well above a car's roof.
//
// Design note: the wall is built of narrow strips (kWallStripWidth), not
// one quad per span of the line. A car sliding along a triangle mesh catches
// on the edges between triangles, and a contact on an edge pushes along the
// edge's own normal: on the diagonal of a wide quad that points as much up
// as back, and in a bend a car scraping the outside wall at 90 km/h climbed
// it and turned over. In strips much taller than wide every diagonal is
// nearly vertical and its contacts push nearly straight back, like the
// wall's face. (Boxes per span do the same but cost physics a pose check
// each step, per box.) The wall is slippery too (kBarrierFriction): a car
// scraping it slides on.

#include <vector>

#include "engine/core/math.hpp"

namespace content {

class MeshBuilder;

/// Friction of the barrier walls.
constexpr float kBarrierFriction = 0.05f;
/// Widest strip of a barrier wall, metres. The walls are tall (see
/// kBarrierColliderHeight), so a strip's diagonal stands within 6 degrees of
/// upright.
constexpr float kWallStripWidth = 2.0f;

/// One span of a barrier line: its two ends at road height, and the
/// horizontal direction from the line toward the road.
struct BarrierSpan {
    engine::Vec3 from, to;
    engine::Vec3 inward;
};

/// Adds the wall along `span` to `wall`, from `bottom` to `top` metres above
/// its ends, in strips at most kWallStripWidth wide, facing inward.
void AddBarrierWall(MeshBuilder& wall, const BarrierSpan& span, float bottom, float top);

}  // namespace content
