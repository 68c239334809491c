/*
 * Checks a timed path through nodes against a separately written Catmull-Rom formula, then its
 * end-point modes, its error texts and its frame-by-frame runs. A test adds nodes, may choose an
 * end-point mode, and starts the spline, which completes the node list with guide nodes and
 * refuses further points or mode changes until Reset. Shape tests sample the curve directly by
 * time. Run tests advance the world instead and follow the state, the clock and the current
 * segment.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "velmora/helpers/spline_interpolator.hpp"

namespace Velmora::Helpers {
namespace {

using engine::Vec2;
using engine::Vec3;

// The ease limits given to every node. With 0 and 1 the easing returns its input unchanged, so the
// formula below can be compared at plain fractions of a segment.
const Vec2 kLinear{0, 1};

// The Catmull-Rom point at t of the segment p1 -> p2 with neighbours p0 and p3.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    // Cubic Hermite weights, with half the chord between a point's two neighbours as its tangent.
    // At t = 0 this gives p1 and at t = 1 p2; at t = 0.5 both points weigh 0.5 and the tangents
    // 0.125 and -0.125.
    const float t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * p1 + (-2 * t3 + 3 * t2) * p2 + (t3 - 2 * t2 + t) * 0.5f * (p2 - p0) +
           (t3 - t2) * 0.5f * (p3 - p1);
}

void ExpectNear(const Vec3& a, const Vec3& b, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Returns an empty string when nothing is thrown. Only std::runtime_error is caught;
// std::out_of_range is a logic_error and would pass through, which is why it is tested with
// EXPECT_THROW.
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

class SplineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetQuiet(true); }
    void TearDown() override { engine::Log::SetQuiet(false); }

    SplineInterpolator& Spline() {
        // Created on first use and then reused, so every call within a test reaches the same
        // component.
        if (!spline_) spline_ = world.CreateGameObject("Spline")->AddComponent<SplineInterpolator>();
        return *spline_;
    }
    void Add(const std::vector<std::pair<Vec3, float>>& nodes) {
        for (auto& [p, t] : nodes) Spline().AddPoint(p, engine::IdentityQuat(), t, kLinear);
    }

    engine::World world;

private:
    SplineInterpolator* spline_ = nullptr;
};

// The points are evenly spaced in x but zigzag in z, so a curve that bends the wrong way shows up
// in z.
const Vec3 A{0, 0, 0}, B{10, 0, 5}, C{20, 0, 0}, D{30, 0, 10};

TEST_F(SplineTest, WakesIntoReset) {
    EXPECT_EQ(Spline().mState, "Reset");
    EXPECT_EQ(Spline().mEndPointsMode, eEndPointsMode::AUTO);
    // Node 0 is the guide before the path, so the first segment to run starts at node 1.
    EXPECT_EQ(Spline().mCurrentIdx, 1);
}

TEST_F(SplineTest, ThreeWaypointsPassThroughEveryNode) {
    Add({{A, 0}, {B, 2.5f}, {C, 5}});
    Spline().StartInterpolation(nullptr, false, eWrapMode::ONCE);
    ASSERT_EQ(Spline().mNodes.size(), 5u);  // both end nodes doubled
    ExpectNear(Spline().GetHermiteAtTime(0), A, "t=0");
    ExpectNear(Spline().GetHermiteAtTime(2.5f), B, "t=2.5");
    ExpectNear(Spline().GetHermiteAtTime(5), C, "t=5");
    ExpectNear(Spline().GetHermiteAtTime(7), C, "t=7");
    // The first segment's outer guide is the doubled first node.
    ExpectNear(Spline().GetHermiteAtTime(1.25f), CatmullRom(A, A, B, C, 0.5f), "t=1.25");
    // The last segment, B -> C, with the doubled last node as its guide.
    ExpectNear(Spline().GetHermiteAtTime(3.75f), CatmullRom(A, B, C, C, 0.5f), "t=3.75");
    // B to C lasts from 2.5 to 5, so 4.5 is (4.5 - 2.5) / 2.5 = 0.8 of the way.
    ExpectNear(Spline().GetHermiteAtTime(4.5f), CatmullRom(A, B, C, C, 0.8f), "t=4.5");
}

TEST_F(SplineTest, SamplingBeforeTheFirstNodeGivesTheFirstNode) {
    Add({{A, 1}, {B, 2}, {C, 3}});
    Spline().StartInterpolation(nullptr, false, eWrapMode::ONCE);
    ExpectNear(Spline().GetHermiteAtTime(-3), A);
    ExpectNear(Spline().GetHermiteAtTime(0.5f), A);
}

TEST_F(SplineTest, TwoNodesGiveAStraightLine) {
    Add({{A, 0}, {B, 4}});
    Spline().StartInterpolation(nullptr, false, eWrapMode::ONCE);
    for (float t : {0.0f, 0.5f, 1.0f, 2.0f, 3.0f, 3.9f, 4.0f}) {
        Vec3 p = Spline().GetHermiteAtTime(t);
        // On the segment A-B: p = A + s (B - A) with 0 <= s <= 1.
        const float s = p.x / B.x;
        // The fraction s is taken from x alone, so this comparison tests whether y and z lie on
        // the line at the same fraction.
        ExpectNear(p, A + s * (B - A), "t=" + std::to_string(t));
        EXPECT_GE(s, 0.0f);
        EXPECT_LE(s, 1.0f);
    }
    ExpectNear(Spline().GetHermiteAtTime(2), (A + B) * 0.5f, "midpoint");
}

TEST_F(SplineTest, ExplicitModeNeedsFourNodesAndRunsBetweenTheInnerTwo) {
    Spline().SetExplicitMode();
    Add({{A, 0}, {B, 1}, {C, 2}});
    // Explicit mode adds no guide nodes: the first and last points given serve as guides, so three
    // points do not leave a complete segment.
    EXPECT_EQ(ErrorOf([&] { Spline().StartInterpolation(nullptr, false, eWrapMode::ONCE); }),
              "Invalid number of points");
    EXPECT_EQ(Spline().mState, "Reset");  // a failed start can be completed

    // The three earlier points are still there after the failed start, so one more makes four.
    Add({{D, 3}});
    Spline().StartInterpolation(nullptr, false, eWrapMode::ONCE);
    EXPECT_EQ(Spline().mNodes.size(), 4u);
    ExpectNear(Spline().GetHermiteAtTime(0), B, "before");
    ExpectNear(Spline().GetHermiteAtTime(1), B, "start");
    ExpectNear(Spline().GetHermiteAtTime(1.5f), CatmullRom(A, B, C, D, 0.5f), "middle");
    ExpectNear(Spline().GetHermiteAtTime(2), C, "end");
    ExpectNear(Spline().GetHermiteAtTime(3), C, "after");
}

TEST_F(SplineTest, ClosedPathOfFourReturnsToItsStart) {
    const Vec3 w0{0, 0, 0}, w1{10, 0, 0}, w2{10, 0, 10}, w3{0, 0, 10};
    Add({{w0, 0}, {w1, 2.5f}, {w2, 5}, {w3, 7.5f}});
    // The 10 is the time at which the path is back at its start, so the closing segment runs from
    // 7.5 to 10. The call comes after the points because it fails on an empty spline.
    Spline().SetAutoCloseMode(10);
    EXPECT_EQ(Spline().mEndPointsMode, eEndPointsMode::AUTOCLOSED);
    Spline().StartInterpolation(nullptr, false, eWrapMode::LOOP);
    EXPECT_EQ(Spline().mState, "Loop");

    const auto& nodes = Spline().mNodes;
    // Four points, the start repeated at time 10, and one guide at each end. Each guide shares the
    // time of the node next to it.
    ASSERT_EQ(nodes.size(), 7u);
    std::vector<float> times;
    for (auto& n : nodes) times.push_back(n.Time);
    EXPECT_EQ(times, (std::vector<float>{0, 0, 2.5f, 5, 7.5f, 10, 10}));
    // Guides: before the start along the closing edge, after the join along the first edge.
    ExpectNear(nodes.front().Point, w0 + Vec3(0, 0, 10), "front guide");
    ExpectNear(nodes.back().Point, w0 + Vec3(10, 0, 0), "back guide");

    ExpectNear(Spline().GetHermiteAtTime(0), w0, "t=0");
    ExpectNear(Spline().GetHermiteAtTime(5), w2, "t=5");
    ExpectNear(Spline().GetHermiteAtTime(10), w0, "t=10");
    // The closing segment w3 -> w0.
    ExpectNear(Spline().GetHermiteAtTime(8.75f), CatmullRom(w2, w3, w0, nodes.back().Point, 0.5f), "t=8.75");
}

TEST_F(SplineTest, MisuseFailsWithItsText) {
    EXPECT_EQ(ErrorOf([&] { Spline().StartInterpolation(nullptr, false, eWrapMode::ONCE); }),
              "Invalid number of points");
    Add({{A, 0}});
    EXPECT_EQ(ErrorOf([&] { Spline().StartInterpolation(nullptr, false, eWrapMode::ONCE); }),
              "Invalid number of points");
    Add({{B, 1}});
    Spline().StartInterpolation(nullptr, false, eWrapMode::ONCE);
    // The two-node start above succeeded, so from here on points, modes and a second start are all
    // refused, each with its own text.
    EXPECT_EQ(ErrorOf([&] { Add({{C, 2}}); }), "Cannot add points after start");
    EXPECT_EQ(ErrorOf([&] { Spline().SetExplicitMode(); }), "Cannot change mode after start");
    EXPECT_EQ(ErrorOf([&] { Spline().SetAutoCloseMode(3); }), "Cannot change mode after start");
    EXPECT_EQ(ErrorOf([&] { Spline().StartInterpolation(nullptr, false, eWrapMode::ONCE); }),
              "First reset, add points and then call here");

    // Reset empties the node list and returns to AUTO, so the spline must be filled again before
    // it can be closed or started.
    Spline().Reset();
    EXPECT_EQ(Spline().mState, "Reset");
    EXPECT_TRUE(Spline().mNodes.empty());
    EXPECT_EQ(Spline().mEndPointsMode, eEndPointsMode::AUTO);
    EXPECT_EQ(ErrorOf([&] { Spline().SetAutoCloseMode(3); }), "Invalid number of points");
    EXPECT_THROW(Spline().GetHermiteInternal(0, 0.5f), std::out_of_range);
}

// A quaternion and its negative describe the same rotation, but blending between them would turn
// the long way. Their dot product is -1 as added; starting with rotations on has to flip one sign
// so that it comes out near 1. Nodes 1 and 2 are the two added here, after the front guide.
TEST_F(SplineTest, RotationsTakeTheShortWay) {
    const engine::Quat q = engine::AngleAxis(30, engine::vec3::up);
    Spline().AddPoint(A, q, 0, kLinear);
    Spline().AddPoint(B, -q, 1, kLinear);  // the same rotation, the long way round
    Spline().StartInterpolation(nullptr, true, eWrapMode::ONCE);
    EXPECT_GT(glm::dot(Spline().mNodes[1].Rot, Spline().mNodes[2].Rot), 0.99f);
}

TEST_F(SplineTest, OnceRunStopsAtTheEndAndPlacesItsObject) {
    int ended = 0;
    Add({{A, 0}, {B, 2.5f}, {C, 5}});
    Spline().StartInterpolation([&] { ++ended; }, false, eWrapMode::ONCE);
    int frames = 0;
    while (Spline().mState != "Stopped" && frames < 100) {
        world.Frame(0.25f);
        ++frames;
    }
    EXPECT_EQ(frames, 20);  // 5 s of 0.25 s frames
    EXPECT_EQ(ended, 1);
    ExpectNear(Spline().transform().position(), C);
    // One more frame after the stop must not report the end a second time.
    world.Frame(0.25f);
    EXPECT_EQ(ended, 1);
}

TEST_F(SplineTest, OnceRunNeverStopsInFewerFramesThanSegments) {
    int ended = 0;
    Add({{A, 0}, {B, 0.1f}, {C, 0.2f}, {D, 0.3f}});  // three segments, all within one frame
    Spline().StartInterpolation([&] { ++ended; }, false, eWrapMode::ONCE);
    // A single frame already covers the whole 0.3 s, yet each frame moves on by at most one
    // segment: the index goes to 2, then 3, and the third frame stops the run.
    world.Frame(0.3f);
    EXPECT_EQ(Spline().mCurrentIdx, 2);
    world.Frame(0.3f);
    EXPECT_EQ(Spline().mCurrentIdx, 3);
    EXPECT_EQ(Spline().mState, "Once");
    world.Frame(0.3f);
    EXPECT_EQ(Spline().mState, "Stopped");
    EXPECT_EQ(ended, 1);
}

TEST_F(SplineTest, LoopRunStartsOverAtTheEnd) {
    Add({{A, 0}, {B, 0.5f}});
    Spline().StartInterpolation(nullptr, false, eWrapMode::LOOP);
    world.Frame(0.25f);
    EXPECT_EQ(Spline().mCurrentTime, 0.25f);
    world.Frame(0.25f);  // reaches 0.5: the only segment is done
    // Reaching the end puts both the clock and the segment index back to their starting values,
    // while the state stays "Loop".
    EXPECT_EQ(Spline().mCurrentTime, 0.0f);
    EXPECT_EQ(Spline().mCurrentIdx, 1);
    EXPECT_EQ(Spline().mState, "Loop");
    ExpectNear(Spline().transform().position(), A);  // a loop never moves its object
}

TEST_F(SplineTest, ClockIsIdleUntilStarted) {
    Add({{A, 0}, {B, 1}, {C, 2}, {D, 3}});
    // Frames that pass before the start must not count, or the run would begin part of the way
    // along the path.
    world.Frame(0.25f);
    EXPECT_EQ(Spline().mCurrentTime, 0.0f);
}

}  // namespace
}  // namespace Velmora::Helpers
