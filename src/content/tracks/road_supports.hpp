#pragma once
// What holds the road up where the land beside it falls away.
//
// The terrain runs just below the road under the playable area, but where two
// legs of a circuit pass close at different heights (switchbacks on a
// hillside), or on a crest, the land under the higher road has to meet the
// lower one and ends up well below the higher road's edge. Left alone, the
// road would float with the sky showing underneath. So every row of the road
// gets, on each side, from the foot of its verge's skirt down to the ground:
//
//   None        the skirt already reaches the ground
//   Embankment  an earth slope (about 35°) out and down to where it meets the
//               ground, when that is within reach and clear of other roads
//   Wall        otherwise a retaining wall straight down into the ground
//
// Both sides are closed down to the ground wherever there is a gap, so a
// raised road stands on a solid causeway: from below one sees the slope or
// the wall, never through under the road. (Open bridges were the
// alternative; through one, a camera on a hillside sees the sky beyond.)
//
// The plan is pure geometry, shared by the track builder (which builds the
// meshes) and the track checks (which test that nothing is left hanging).

#include <vector>

#include "content/tracks/road_rows.hpp"
#include "content/tracks/terrain_field.hpp"

namespace content {

/// Supports reach this far into the ground, metres.
constexpr float kSupportFooting = 0.6f;

enum class SupportKind { None, Embankment, Wall };

struct SideSupport {
    SupportKind kind = SupportKind::None;
    engine::Vec3 top{0};   ///< the foot of the verge's skirt, where the road's own edge ends
    engine::Vec3 foot{0};  ///< where the support meets the ground: the slope's toe, the wall's base (in the ground)
    /// The base of a wall straight down from `top` into the lowest ground around it
    /// (for any kind: a wall beside an embankment row ends there).
    engine::Vec3 base{0};
};

struct RowSupport {
    SideSupport sides[2];  ///< [0] left, [1] right
};

struct SupportPlan {
    std::vector<RowSupport> rows;  ///< one per RoadRow
};

/// The plan for `rows` of `layout` over `terrain`.
SupportPlan PlanSupports(const TrackLayout& layout, const std::vector<RoadRow>& rows, const TerrainField& terrain);

/// Offset of a side's skirt foot from the centre line, metres (signed by side).
float SkirtFootOffset(const TrackLayout& layout, const RoadRow& row, int side);

}  // namespace content
