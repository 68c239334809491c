// Support planning. The ground is read from the terrain as drawn
// (TerrainField::HeightAt). A row's side looks at the ground along the foot
// of its skirt, at the row and a quarter and half of the way to each
// neighbouring row: the terrain's cells are 10-20 m, so between two rows the
// drawn ground may dip below what it is at either row.

#include "content/tracks/road_supports.hpp"

#include <algorithm>
#include <cmath>

#include "content/tracks/sample_grid.hpp"

namespace content {

using engine::Vec3;

namespace {

/// A gap smaller than this under a skirt foot needs nothing, metres.
constexpr float kGapTolerance = 0.05f;
/// Embankments: drop per metre out, and how far out they may reach.
constexpr float kEmbankmentSlope = 0.7f;
constexpr float kEmbankmentReach = 14.0f;
/// The toe goes this much farther along the slope, into the ground.
constexpr float kToeSink = 0.5f;
/// An embankment keeps this far off any road's playable area, metres.
constexpr float kEmbankmentClearance = 0.5f;

/// The lowest ground along a side's skirt foot around row `r`: at the row, and a quarter
/// and half of the way to its neighbours. Also the largest height of the skirt foot
/// above that ground (the gap).
struct FootGround {
    float lowest = 1e30f;
    float gap = -1e30f;
};

FootGround GroundAlongFoot(const TrackLayout& t, const std::vector<RoadRow>& rows, size_t r, int side,
                           const TerrainField& terrain) {
    FootGround g;
    auto at = [&](size_t k) {
        const RoadRow& row = rows[k];
        return row.At(SkirtFootOffset(t, row, side), -kSkirtDrop);
    };
    const Vec3 here = at(r);
    auto look = [&](const Vec3& p) {
        const float ground = terrain.HeightAt(p.x, p.z);
        g.lowest = std::min(g.lowest, ground);
        g.gap = std::max(g.gap, p.y - ground);
    };
    look(here);
    for (size_t n : {r > 0 ? r - 1 : r, r + 1 < rows.size() ? r + 1 : r}) {
        if (n == r) continue;
        const Vec3 there = at(n);
        for (float f : {0.25f, 0.5f}) look(engine::Lerp(here, there, f));
    }
    return g;
}

SideSupport PlanSide(const TrackLayout& t, const std::vector<RoadRow>& rows, size_t r, int side,
                     const TerrainField& terrain, const SampleGrid& grid) {
    const RoadRow& row = rows[r];
    SideSupport s;
    s.top = row.At(SkirtFootOffset(t, row, side), -kSkirtDrop);
    s.foot = s.top;
    const FootGround ground = GroundAlongFoot(t, rows, r, side, terrain);
    s.base = s.top;
    s.base.y = std::min(s.top.y, ground.lowest - kSupportFooting);
    if (ground.gap <= kGapTolerance) return s;

    // An earth slope out and down, if it meets the ground in reach and keeps off other roads.
    const Vec3 out = row.right * static_cast<float>(side);
    float previousAbove = s.top.y - terrain.HeightAt(s.top.x, s.top.z);
    for (float d = 0.5f; d <= kEmbankmentReach; d += 0.5f) {
        const Vec3 p = s.top + out * d;
        if (grid.Clearance(p) < kEmbankmentClearance) break;
        const float slopeY = s.top.y - kEmbankmentSlope * d;
        const float above = slopeY - terrain.HeightAt(p.x, p.z);
        if (above <= 0) {
            // Where the slope crossed the ground between the last step and this one, then a little on.
            const float f = previousAbove > above ? previousAbove / (previousAbove - above) : 1.0f;
            const float meet = d - 0.5f + 0.5f * f + kToeSink;
            s.kind = SupportKind::Embankment;
            s.foot = s.top + out * meet;
            s.foot.y = s.top.y - kEmbankmentSlope * meet;
            return s;
        }
        previousAbove = above;
    }
    // Otherwise a wall straight down into the lowest ground around it.
    s.kind = SupportKind::Wall;
    s.foot = s.base;
    return s;
}

}  // namespace

float SkirtFootOffset(const TrackLayout& t, const RoadRow& row, int side) {
    return static_cast<float>(side) * (row.half + t.def.road.runoff + row.Verge(side) + kSkirtWidth);
}

SupportPlan PlanSupports(const TrackLayout& t, const std::vector<RoadRow>& rows, const TerrainField& terrain) {
    SupportPlan plan;
    plan.rows.resize(rows.size());
    if (rows.empty()) return plan;
    const SampleGrid grid(t);
    for (size_t r = 0; r < rows.size(); ++r) {
        plan.rows[r].sides[0] = PlanSide(t, rows, r, -1, terrain, grid);
        plan.rows[r].sides[1] = PlanSide(t, rows, r, 1, terrain, grid);
    }
    return plan;
}

}  // namespace content
