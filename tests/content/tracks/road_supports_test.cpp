// What holds a raised road up: on a hairpin whose return leg runs 12 m above
// the outward one, 50 m away, the land between has to fall to the lower road,
// so the upper road needs embankments or walls down to it; the track check
// finds every place where the road stands higher than its supports reach.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/tracks/road_supports.hpp"
#include "content/tracks/track_theme.hpp"
#include "content/tracks/track_validation.hpp"
#include "stadium.hpp"

namespace content {
namespace {

struct RaisedHairpin {
    TrackLayout layout;
    TerrainField terrain;
    std::vector<RoadRow> rows;
    SupportPlan plan;

    RaisedHairpin() {
        TrackDef def;
        def.name = "raised hairpin";
        def.road.width = 12;
        def.road.runoff = 5;
        test::AddStadiumCentreline(def, 300, 25);
        // The second straight (x = 50) 12 m up, the turns climbing and falling.
        for (ControlPoint& p : def.centerline) p.y = 12.0f * std::clamp(p.x / 50.0f, 0.0f, 1.0f);
        layout = TrackLayout::Build(def);
        terrain = TerrainField::Make(layout, ThemeFor(layout.def));
        rows = PickRoadRows(layout);
        plan = PlanSupports(layout, rows, terrain);
    }
    /// The plan with nothing under the road but its skirts.
    SupportPlan Bare() const {
        SupportPlan bare = plan;
        for (RowSupport& r : bare.rows)
            for (SideSupport& s : r.sides) {
                s.kind = SupportKind::None;
                s.foot = s.top;
            }
        return bare;
    }
};

const RaisedHairpin& Hairpin() {
    static const RaisedHairpin h;
    return h;
}

TEST(RoadSupports, RaisedLegStandsOnWallsOrEmbankmentsDownToTheGround) {
    const RaisedHairpin& h = Hairpin();
    ASSERT_TRUE(h.layout.ok);
    ASSERT_EQ(h.plan.rows.size(), h.rows.size());
    float deepest = 0;
    int upperInside = 0;
    float lowerDeepest = 0;
    for (size_t r = 0; r < h.rows.size(); ++r) {
        const RoadRow& row = h.rows[r];
        for (int k = 0; k < 2; ++k) {
            const SideSupport& s = h.plan.rows[r].sides[k];
            deepest = std::max(deepest, s.top.y - s.foot.y);
            // The upper straight's side facing the lower one.
            const bool facesDown = (s.top.x - row.centre.x) < -5.0f;
            if (row.centre.y > 11.5f && facesDown && s.kind != SupportKind::None) ++upperInside;
            if (row.centre.y < 0.5f) lowerDeepest = std::max(lowerDeepest, s.top.y - s.foot.y);
            if (s.kind == SupportKind::None) {
                EXPECT_EQ(s.foot, s.top);
            }
            if (s.kind == SupportKind::Embankment) {
                EXPECT_LT(s.foot.y, s.top.y) << "a slope runs down";
                EXPECT_GT(glm::length(glm::vec2(s.foot.x - s.top.x, s.foot.z - s.top.z)), 0.3f) << "and out";
            }
        }
    }
    EXPECT_GT(deepest, 6.0f);
    EXPECT_GT(upperInside, 10) << "the upper road's side over the lower one is held up";
    EXPECT_LT(lowerDeepest, 1.5f) << "the lower road sits on its own ground";
    EXPECT_TRUE(CheckRoadSupports(h.layout, h.rows, h.terrain, h.plan).empty());
}

TEST(RoadSupports, CheckFindsARoadLeftHangingOrSupportsCutShort) {
    const RaisedHairpin& h = Hairpin();
    const auto bare = CheckRoadSupports(h.layout, h.rows, h.terrain, h.Bare());
    ASSERT_FALSE(bare.empty());
    EXPECT_NE(bare.front().find("stands"), std::string::npos) << bare.front();
    EXPECT_NE(bare.front().find("support reaches 0.8 m"), std::string::npos) << bare.front();

    // Every support a metre short of the ground is caught too.
    SupportPlan shortened = h.plan;
    for (RowSupport& r : shortened.rows)
        for (SideSupport& s : r.sides)
            if (s.kind != SupportKind::None) s.foot.y += kSupportFooting + 1.0f;
    EXPECT_FALSE(CheckRoadSupports(h.layout, h.rows, h.terrain, shortened).empty());

    SupportPlan missing = h.plan;
    missing.rows.pop_back();
    EXPECT_EQ(CheckRoadSupports(h.layout, h.rows, h.terrain, missing).size(), 1u);
}

TEST(RoadSupports, FlatCircuitNeedsNone) {
    TrackDef def;
    test::AddStadiumCentreline(def, 300, 60);
    const TrackLayout t = TrackLayout::Build(def);
    const TerrainField terrain = TerrainField::Make(t, ThemeFor(t.def));
    const auto rows = PickRoadRows(t);
    const SupportPlan plan = PlanSupports(t, rows, terrain);
    for (const RowSupport& r : plan.rows)
        for (const SideSupport& s : r.sides) EXPECT_EQ(s.kind, SupportKind::None);
}

}  // namespace
}  // namespace content
