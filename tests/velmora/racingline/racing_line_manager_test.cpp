// The racing line's strip: how many sections and quads a build makes, the
// first-build rule, the surface projection, the side direction (and its
// zero for coincident samples), the texture repeat, the copied waypoints.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "velmora/helpers/spline_interpolator.hpp"
#include "velmora/markers/way_point_item.hpp"
#include "velmora/racingline/racing_line_item.hpp"
#include "velmora/racingline/racing_line_manager.hpp"

namespace Velmora {
namespace {

using engine::Vec2;
using engine::Vec3;

// Builds a racing line on one object in a fresh world per test and checks the resulting mesh data.
// Tests take one of two routes: place nodes below the holder and call CreateRacingLine for a whole
// strip, or call CheckIfMeshAlreadyCreated, feed sections by hand through AddLineNode and, where
// the mesh matters, finish with UpdateMeshFilter. On both routes the mesh is read back through the
// holder's renderer. Each quad owns four consecutive vertices, start left, start right, end left,
// end right, so the loops step by four.
class RacingLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        holder = world.CreateGameObject("RacingLine");
        renderer = holder->AddComponent<engine::MeshRenderer>();
        holder->AddComponent<Helpers::SplineInterpolator>();
        line = holder->AddComponent<RacingLineManager>();
    }
    // The quiet switch is static and outlives the fixture, so it has to be turned off again or
    // later tests in the same process would run with it set.
    void TearDown() override { engine::Log::SetQuiet(false); }

    /// Nodes "0".."n-1" below `parent` at the given points.
    void Nodes(engine::GameObject* parent, const std::vector<Vec3>& points) {
        for (size_t i = 0; i < points.size(); ++i) {
            // The decimal index as the name gives each node its place in the path; a second call
            // on the same parent would repeat the names.
            engine::GameObject* node = world.CreateGameObject(std::to_string(i), &parent->transform());
            node->transform().SetPosition(points[i]);
            node->AddComponent<RacingLineItem>();
        }
    }
    /// `n` nodes every `spacing` metres along +z from the origin, at height `y`.
    static std::vector<Vec3> Straight(int n, float spacing, float y = 0) {
        std::vector<Vec3> points;
        // Straight(8, 10) gives z = 0, 10, ... 70, so seven gaps and a path 70 long, the figure
        // the end checks rely on.
        for (int i = 0; i < n; ++i) points.push_back({0, y, spacing * static_cast<float>(i)});
        return points;
    }
    // Dereferences the renderer's mesh at each call, so a test must first have run a build or
    // CheckIfMeshAlreadyCreated.
    const engine::render::Mesh& Mesh() const { return *renderer->mesh; }

    engine::World world;
    engine::GameObject* holder = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    RacingLineManager* line = nullptr;
};

TEST_F(RacingLineTest, DefaultBuildOfEightNodesSamplesTheWholePath) {
    Nodes(holder, Straight(8, 10));
    line->CreateRacingLine();
    // The factor comes out as the ring size less two: 1024 gives 1022 here, as 64 gives 62 quads
    // and 32 gives 30 in later tests.
    EXPECT_EQ(line->LineSoftnessFactor, 1022);  // 1023 samples
    EXPECT_EQ(Mesh().vertexCount(), 4088);      // 1022 quads
    // Two triangles per quad take six indices: 1022 * 6 = 6132. Vertices are not shared between
    // neighbouring quads, hence 1022 * 4 = 4088 above.
    EXPECT_EQ(Mesh().GetTriangles(0).size(), 6132u);
    EXPECT_EQ(Mesh().normals().size(), 4088u);
    EXPECT_EQ(Mesh().tangents().size(), 4088u);
    EXPECT_EQ(Mesh().colors().size(), 4088u);
    EXPECT_EQ(Mesh().uv().size(), 4088u);
    // The counters start over for the next build, the strip spans first node to last.
    EXPECT_EQ(line->numMarks, 0);
    EXPECT_EQ(line->lastindex, -1);
    EXPECT_NEAR(Mesh().vertices().front().z, 0.0f, 1e-4f);
    EXPECT_NEAR(Mesh().vertices().back().z, 70.0f, 1e-4f);
    // A second build gives the same strip, not one twice as long.
    line->UpdateRacingLine();
    EXPECT_EQ(Mesh().vertexCount(), 4088);
}

TEST_F(RacingLineTest, ASmallRingIsRaisedOnTheFirstBuildAndBuiltOnTheSecond) {
    Nodes(holder, Straight(8, 10));
    // Ten is below the smallest ring of 16. The first call only corrects the two settings, 16 and
    // 16 - 2 = 14, and a caller has to build again to get a strip.
    line->MeshResolution = 10;
    line->CreateRacingLine();
    EXPECT_EQ(line->MeshResolution, 16);
    EXPECT_EQ(line->LineSoftnessFactor, 14);
    EXPECT_EQ(Mesh().vertexCount(), 0) << "the first build builds nothing";

    line->CreateRacingLine();
    EXPECT_EQ(line->LineSoftnessFactor, 14);   // 15 samples
    EXPECT_EQ(Mesh().vertexCount(), 4 * 14);   // 14 quads
    EXPECT_EQ(Mesh().GetTriangles(0).size(), 6u * 14);
}

TEST_F(RacingLineTest, FewerThanTwoNodesBuildNothing) {
    // A single node is a point without a segment, so there is no direction to lay a strip along.
    Nodes(holder, Straight(1, 10));
    line->CreateRacingLine();
    EXPECT_EQ(Mesh().vertexCount(), 0);
    EXPECT_EQ(line->RacingLineParts.size(), 1024u) << "the ring is still prepared";
}

TEST_F(RacingLineTest, StripIsCentredOnThePathWithItsWidthAndWindsUpward) {
    Nodes(holder, Straight(8, 10, 2.0f));
    line->MeshResolution = 64;
    line->CreateRacingLine();
    const auto& v = Mesh().vertices();
    ASSERT_EQ(v.size(), 4u * 62);
    for (size_t q = 0; q < v.size(); q += 4) {
        // Left edge (-x) first, then the right edge, 1.6 apart; the path's own
        // height plus GroundOffset straight up, as nothing is projected.
        EXPECT_NEAR(v[q].x, -0.8f, 1e-4f);
        EXPECT_NEAR(v[q + 1].x, 0.8f, 1e-4f);
        EXPECT_NEAR(v[q].y, 2.02f, 1e-4f);
        EXPECT_GT(v[q + 2].z, v[q].z) << "quad " << q / 4 << " has no length";
    }
    // Triangles face up: the first one's normal from its winding points to +y.
    const auto& tri = Mesh().GetTriangles(0);
    // The sign depends on index order: corners 0, 2, 1 give +y while 0, 1, 2 would give -y and
    // turn the face downward.
    const Vec3 n = glm::cross(v[tri[1]] - v[tri[0]], v[tri[2]] - v[tri[0]]);
    EXPECT_GT(n.y, 0.0f);
    EXPECT_EQ(Mesh().normals()[0], Vec3(0, 1, 0));
    EXPECT_EQ(Mesh().colors()[0], engine::Vec4(0, 0, 0, 1));
}

TEST_F(RacingLineTest, StickToGroundLaysTheStripOnTheSurfaceBelow) {
    // A ramp tilted 1 in 10 along z, its top face through (0, 0.5, 35) before the tilt.
    engine::GameObject* ramp = world.CreateGameObject("Ramp");
    ramp->transform().SetPositionAndRotation({0, 0, 35}, engine::Euler(std::atan(0.1f) * engine::kRad2Deg, 0, 0));
    ramp->AddComponent<engine::BoxCollider>()->size = {20, 1, 200};
    const Vec3 up = ramp->transform().up();
    const Vec3 onTop = Vec3{0, 0, 35} + up * 0.5f;
    // Solves the plane equation dot(p - onTop, up) = 0 for y at x = 0, giving the ramp's height
    // under any z of the path.
    auto surfaceY = [&](float z) { return onTop.y - up.z * (z - onTop.z) / up.y; };
    Nodes(holder, Straight(8, 10, 20.0f));
    line->StickToGround = true;
    line->MeshResolution = 32;

    // The cast reaches 1 m: from this high nothing is hit and the path keeps its own height.
    line->CreateRacingLine();
    EXPECT_NEAR(Mesh().vertices()[0].y, 20.02f, 1e-3f);

    // Within reach, every section sits GroundOffset above the surface along its normal.
    for (engine::Transform* t : line->GetTransforms()) {
        Vec3 p = t->position();
        // Straight up from the surface by 0.6 keeps the nodes inside the 1 m reach. Both the ramp
        // and the path are straight in z, so the samples between nodes stay in reach too.
        p.y = surfaceY(p.z) + 0.6f;
        t->SetPosition(p);
    }
    // Moving nodes does not change the mesh read here until the strip is built again.
    line->CreateRacingLine();
    const auto& v = Mesh().vertices();
    ASSERT_EQ(v.size(), 4u * 30);
    for (size_t q = 0; q < v.size(); q += 4) {
        const Vec3 centre = 0.5f * (v[q] + v[q + 1]);
        // Projecting onto the ramp's normal measures the perpendicular gap, which is what the
        // offset of 0.02 means on a slope; a plain height difference would be slightly larger.
        EXPECT_NEAR(glm::dot(centre - onTop, up), 0.02f, 2e-3f) << "quad " << q / 4;
        EXPECT_NEAR(glm::dot(Mesh().normals()[q], up), 1.0f, 1e-3f);
    }
}

TEST_F(RacingLineTest, CastWithoutAHitFallsBackByMinimumDistance) {
    line->StickToGround = true;
    const Vec3 from{3, 10, 4};
    struct Case {
        float minDistance;
        Vec3 expected;
    };
    // The world has no collider, so both casts miss. A minimum of 0 returns the start point
    // untouched, without the 0.05 offset; a minimum of 2 goes down 2 and back up 0.05, from y = 10
    // to 8.05.
    for (const Case& c : {Case{0.0f, from}, Case{2.0f, from + Vec3{0, -2, 0} + Vec3{0, 0.05f, 0}}}) {
        const auto s = line->CastToCollider(0.05f, from, {0, -1, 0}, c.minDistance, 1.0f);
        EXPECT_NEAR(glm::distance(s.Position, c.expected), 0.0f, 1e-5f) << "minimum distance " << c.minDistance;
        EXPECT_EQ(s.Normal, Vec3(0, 1, 0));
    }
}

TEST_F(RacingLineTest, CoincidentSamplesMakeAQuadWithoutWidth) {
    // Sections are added by hand here, so the ring must be prepared first; CreateRacingLine is not
    // there to do it.
    line->CheckIfMeshAlreadyCreated();
    const Vec3 up{0, 1, 0};
    // An index of -1 means no predecessor and starts a strip; passing each returned index on links
    // the next section to it.
    int last = line->AddLineNode({0, 0, 0}, up, 1, -1);
    last = line->AddLineNode({0, 0, 5}, up, 1, last);
    last = line->AddLineNode({0, 0, 5}, up, 1, last);  // the same point again
    const RacingLineManager::MarkSection& s = line->RacingLineParts[last];
    EXPECT_EQ(s.posl, s.posr);
    // Two equal points give no heading, so the side is a zero vector rather than NaN, and both
    // edges fall on the centre. The w of 1 stays.
    EXPECT_EQ(s.tangent, engine::Vec4(0, 0, 0, 1));
    line->UpdateMeshFilter();
    const auto& v = Mesh().vertices();
    ASSERT_EQ(v.size(), 8u);
    // Vertices 4 to 7 are the second quad: 4 and 5 come from the middle section, which still has
    // its width, 6 and 7 from the collapsed one.
    EXPECT_NEAR(glm::distance(v[4], v[5]), 1.6f, 1e-5f) << "the quad keeps its start edge";
    EXPECT_EQ(v[6], v[7]) << "and ends in a point";
}

TEST_F(RacingLineTest, FirstSectionTakesItsEdgesFromTheSecond) {
    line->CheckIfMeshAlreadyCreated();
    const Vec3 up{0, 1, 0};
    // Alone, this section has no heading and so no edges; they are filled in when its successor
    // arrives.
    int first = line->AddLineNode({0, 0, 0}, up, 1, -1);
    line->AddLineNode({4, 0, 0}, up, 1, first);  // heading +x: left is +z
    const RacingLineManager::MarkSection& a = line->RacingLineParts[first];
    EXPECT_NEAR(glm::distance(a.posl, Vec3(0, 0.02f, 0.8f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(a.posr, Vec3(0, 0.02f, -0.8f)), 0.0f, 1e-5f);
    EXPECT_EQ(a.tangent, engine::Vec4(0, 0, 1, 1));
}

TEST_F(RacingLineTest, IntensityIsClampedAndANegativeOneAddsNothing) {
    line->CheckIfMeshAlreadyCreated();
    struct Case {
        float intensity;
        int index;
        float stored;
    };
    // Zero is still accepted and stored; only the value below it is refused with -1 and uses up no
    // index, so the count ends at 3.
    const Case cases[] = {{0.5f, 0, 0.5f}, {1.7f, 1, 1.0f}, {0.0f, 2, 0.0f}, {-0.1f, -1, 0.0f}};
    for (const Case& c : cases) {
        const int index = line->AddLineNode({0, 0, 0}, {0, 1, 0}, c.intensity, -1);
        EXPECT_EQ(index, c.index) << "intensity " << c.intensity;
        if (index >= 0) {
            EXPECT_EQ(line->RacingLineParts[index].intensity, c.stored);
        }
    }
    EXPECT_EQ(line->numMarks, 3);
}

TEST_F(RacingLineTest, AFullRingKeepsOnlyTheNewestQuads) {
    line->MeshResolution = 16;
    line->CheckIfMeshAlreadyCreated();
    int last = -1;
    // Twenty sections go into 16 slots, so the first four are overwritten. Quads ending at
    // sections 6 to 19 remain: 14 * 4 = 56 vertices.
    for (int i = 0; i < 20; ++i) last = line->AddLineNode({0, 0, float(i)}, {0, 1, 0}, 1, last);
    line->UpdateMeshFilter();
    // Sections 4..19 are in the ring; section 5's predecessor was overwritten.
    EXPECT_EQ(Mesh().vertexCount(), 4 * 14);
}

TEST_F(RacingLineTest, TextureRepeatsEveryTextureTileUnitsOfLength) {
    Nodes(holder, Straight(8, 10));
    line->MeshResolution = 200;
    line->CreateRacingLine();
    const auto& v = Mesh().vertices();
    const auto& uv = Mesh().uv();
    for (size_t q = 0; q < v.size(); q += 4) {
        const float length = glm::distance(v[q + 1], v[q + 3]);
        EXPECT_NEAR(uv[q + 2].y - uv[q].y, length / 10.0f, 1e-5f);
        EXPECT_EQ(uv[q].x, 0.0f);
        EXPECT_EQ(uv[q + 1].x, 1.0f);
        // On a straight from z = 0 the coordinate along the strip is the length
        // so far over 10: the texture starts over every 10 metres.
        EXPECT_NEAR(uv[q + 3].y, v[q + 3].z / 10.0f, 1e-3f) << "quad " << q / 4;
    }
    // The coordinate runs on past 1 instead of wrapping: 70 metres over a tile of 10 ends at 7.
    EXPECT_NEAR(uv.back().y, 7.0f, 1e-3f);
    EXPECT_EQ(line->textureOffset, 0.0f) << "reset after the build";
}

TEST_F(RacingLineTest, ClosedLineReturnsToItsFirstNode) {
    const float r = 30;
    std::vector<Vec3> ring;
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * engine::kPi * static_cast<float>(i) / 8;
        ring.push_back({r * std::sin(a), 0, r * std::cos(a)});
    }
    Nodes(holder, ring);
    line->ClosedRacingLine = true;
    line->MeshResolution = 128;
    line->CreateRacingLine();
    const auto& v = Mesh().vertices();
    ASSERT_EQ(v.size(), 4u * 126);
    // The start is the middle of the first quad's start edge, the end the middle of the last
    // quad's end edge, held in the final two vertices.
    const Vec3 start = 0.5f * (v[0] + v[1]), end = 0.5f * (v[v.size() - 2] + v.back());
    EXPECT_NEAR(glm::distance(start, end), 0.0f, 1e-3f) << "the strip ends where it began";
    for (size_t q = 0; q < v.size(); q += 4) {
        const float mid = glm::length(0.5f * (v[q] + v[q + 1]));
        // The tolerance tells a curve from straight chords: between nodes 45 degrees apart a chord
        // dips to 30 * cos(22.5) = 27.7, about 2.3 inside the ring, and would fail.
        EXPECT_NEAR(mid, r, 1.5f) << "quad " << q / 4 << " strays from the ring of nodes";
        EXPECT_NEAR(glm::distance(v[q], v[q + 1]), 1.6f, 1e-3f);
    }
}

TEST_F(RacingLineTest, CopiedWaypointsBecomeTheNodes) {
    engine::GameObject* waypoints = world.CreateGameObject("Waypoints");
    // Made out of order; the copies follow the numbers in the names.
    for (int i : {2, 0, 1}) {
        engine::GameObject* w = world.CreateGameObject(std::to_string(i), &waypoints->transform());
        w->transform().SetPositionAndRotation({float(i), 0, 10.0f * float(i)}, engine::Euler(0, 30.0f * float(i), 0));
        w->AddComponent<WayPointItem>();
    }
    line->WaypointContainer = waypoints;
    line->enableCopyMode = true;
    // The holder has no nodes yet, so in copy mode these three are the waypoints themselves. The
    // copy ends that mode, and the next call lists the holder's own children.
    ASSERT_EQ(line->GetTransforms().size(), 3u);
    line->CopyWaypointItemsAsNode();
    EXPECT_FALSE(line->WaypointContainer);
    EXPECT_FALSE(line->enableCopyMode);
    const auto nodes = line->GetTransforms();
    ASSERT_EQ(nodes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nodes[i]->gameObject().name, std::to_string(i));
        EXPECT_EQ(nodes[i]->parent(), &holder->transform());
        EXPECT_NEAR(glm::distance(nodes[i]->position(), Vec3(float(i), 0, 10.0f * float(i))), 0.0f, 1e-5f);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1
        // and only its size counts.
        EXPECT_NEAR(std::fabs(glm::dot(nodes[i]->rotation(), engine::Euler(0, 30.0f * float(i), 0))), 1.0f, 1e-5f);
        EXPECT_NE(nodes[i]->gameObject().GetComponent<RacingLineItem>(), nullptr);
    }
    line->ShowHideChildIcons(false);
    for (engine::Transform* t : nodes) EXPECT_FALSE(t->gameObject().GetComponent<RacingLineItem>()->ShowIconGizmo);
    // Without a container there is nothing to copy.
    line->CopyWaypointItemsAsNode();
    EXPECT_EQ(line->GetTransforms().size(), 3u);
}

TEST_F(RacingLineTest, HelperSplineIsDrawnFromTheFirstNodeThroughThePath) {
    Nodes(holder, Straight(4, 10));
    // No build runs here to derive the factor, so it is set by hand; it gives the number of line
    // pieces, six for the 30 metres.
    line->LineSoftnessFactor = 6;
    auto lines = line->HelperSplineLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines.front().first, Vec3(0, 0, 0));
    EXPECT_NEAR(lines.back().second.z, 30.0f, 1e-4f);
    line->ShowHelperSpline = false;
    EXPECT_TRUE(line->HelperSplineLines().empty());
}

}  // namespace
}  // namespace Velmora
