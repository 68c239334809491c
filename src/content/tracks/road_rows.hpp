#pragma once
// The cross-section rows every strip along the road is built on (asphalt,
// edge lines, run-off, verge, barriers, and what holds the road up), so the
// strips' edges lie on top of each other. See road_rows.cpp for when a row is
// taken.

#include <vector>

#include "content/tracks/track_heights.hpp"
#include "content/tracks/track_layout.hpp"

namespace content {

/// One cross-section of the road.
struct RoadRow {
    int sample = 0;
    engine::Vec3 centre;
    engine::Vec3 right;
    float half = 0;       ///< half the road width
    float distance = 0;   ///< metres along the lap (the last row closes at the lap length)
    /// Verge width past the barrier on each side (cut back on the inside of tight corners).
    float innerVergeLeft = kVergeWidth, innerVergeRight = kVergeWidth;

    float Verge(int side) const { return side < 0 ? innerVergeLeft : innerVergeRight; }
    /// Point `offset` metres right of the centre line (negative: left), `lift` above the road.
    engine::Vec3 At(float offset, float lift = 0) const { return centre + right * offset + engine::Vec3{0, lift, 0}; }
};

/// The rows of `layout`, first row at the line, the last one closing the lap
/// (at sample 0 again, with distance = the lap length).
std::vector<RoadRow> PickRoadRows(const TrackLayout& layout);

}  // namespace content
