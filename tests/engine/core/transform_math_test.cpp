// Axis conventions, Euler order, look rotations and the hierarchy.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"

using namespace engine;

namespace {

// Compares one component at a time with an absolute tolerance, so a failure names the axis that is
// off. The math tests use it to pin down rotation signs, Euler order and degenerate input; the
// transform tests build small hierarchies in a World and check that local and world poses stay in
// step.
void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MathTest, YawIsClockwiseFromAboveAndPitchTipsTheNoseDown) {
    ExpectVec(Euler(0, 90, 0) * vec3::forward, vec3::right);
    ExpectVec(Euler(0, -90, 0) * vec3::forward, vec3::left);
    ExpectVec(Euler(90, 0, 0) * vec3::forward, vec3::down);
    ExpectVec(Euler(0, 0, 90) * vec3::right, vec3::up);
}

TEST(MathTest, EulerAnglesAreAppliedZThenXThenY) {
    Quat q = Euler(30, 40, 50);
    Quat manual = AngleAxis(40, vec3::up) * AngleAxis(30, vec3::right) * AngleAxis(50, vec3::forward);
    // q and -q are the same rotation, so the dot product may come out as 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(q, manual)), 1.0f, 1e-6f);
}

TEST(MathTest, EulerAnglesRoundTripInZeroTo360) {
    struct Case { Vec3 in, out; };
    // Pitch stays well away from 90 degrees, where yaw and roll turn about the same axis and the
    // angles that went in could not be recovered.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{45, 180, 0}, {45, 180, 0}},
    };
    for (const Case& c : cases) {
        Vec3 e = EulerAngles(Euler(c.in));
        ExpectVec(e, c.out, 1e-2f);
    }
}

TEST(MathTest, LookRotationPointsZAlongForwardAndKeepsUp) {
    // The direction need not have unit length; equal x and z parts mean a yaw of 45.
    Quat q = LookRotation({1, 0, 1});
    ExpectVec(q * vec3::forward, Normalized(Vec3(1, 0, 1)));
    ExpectVec(q * vec3::up, vec3::up);
    EXPECT_NEAR(EulerAngles(q).y, 45.0f, 1e-3f);
    ExpectVec(LookRotation(Vec3(0)) * vec3::forward, vec3::forward);  // zero: identity
    ExpectVec(LookRotation(vec3::up) * vec3::forward, vec3::up);       // degenerate up still works
}

TEST(MathTest, ScalarHelpers) {
    // Halves go to the even neighbour, so 2.5 goes down and 3.5 goes up.
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(3.5f), 4);
    EXPECT_EQ(RoundToInt(-2.5f), -2);
    EXPECT_EQ(RoundToInt(99.6f), 100);
    EXPECT_FLOAT_EQ(Repeat(370.0f, 360.0f), 10.0f);
    // A plain fmod would keep the sign and give -10.
    EXPECT_FLOAT_EQ(Repeat(-10.0f, 360.0f), 350.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
    // Goes the short way, 20 degrees across zero, and does not wrap the result: 350 + 0.5 * 20 =
    // 360.
    EXPECT_FLOAT_EQ(LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(MoveTowards(1.0f, 5.0f, 1.5f), 2.5f);
    EXPECT_FLOAT_EQ(MoveTowards(1.0f, 2.0f, 5.0f), 2.0f);
    ExpectVec(MoveTowards(Vec3(0), Vec3(10, 0, 0), 3.0f), Vec3(3, 0, 0));
    // Too short to give a dependable direction, so the result is zero and not (1, 0, 0).
    ExpectVec(Normalized(Vec3(1e-6f, 0, 0)), Vec3(0));
    EXPECT_NEAR(SignedAngle(vec3::forward, vec3::right, vec3::up), 90.0f, 1e-3f);
}

TEST(TransformTest, ChildPoseFollowsTheParent) {
    World world;
    GameObject* car = world.CreateGameObject("car");
    GameObject* nose = world.CreateGameObject("nose", &car->transform());
    nose->transform().SetLocalPosition({0, 0.5f, 2});
    car->transform().SetPositionAndRotation({10, 0, 0}, Euler(0, 90, 0));
    // The yaw turns local +z into world +x: (10, 0, 0) + (2, 0.5, 0).
    ExpectVec(nose->transform().position(), {12, 0.5f, 0});
    ExpectVec(nose->transform().forward(), vec3::right);
    ExpectVec(car->transform().InverseTransformPoint({12, 0.5f, 0}), {0, 0.5f, 2});
    car->transform().SetLocalScale({2, 2, 2});
    // The parent's scale doubles the offset: 10 + 2 * 2 = 14 and 2 * 0.5 = 1.
    ExpectVec(nose->transform().position(), {14, 1, 0});

    // A world position has to be taken back through the parent's position, rotation and scale to
    // become a local one.
    nose->transform().SetPosition({0, 0, 0});
    ExpectVec(nose->transform().position(), {0, 0, 0});
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseAndFindWalksPaths) {
    World world;
    GameObject* a = world.CreateGameObject("a");
    GameObject* b = world.CreateGameObject("b");
    a->transform().SetPosition({5, 0, 0});
    b->transform().SetPositionAndRotation({1, 2, 3}, Euler(0, 30, 0));
    b->transform().SetParent(&a->transform());
    ExpectVec(b->transform().position(), {1, 2, 3});
    EXPECT_NEAR(b->transform().eulerAngles().y, 30.0f, 1e-3f);
    // The parent at x = 5 is neither turned nor scaled, so the local x is 1 - 5 = -4.
    ExpectVec(b->transform().localPosition(), {-4, 2, 3});
    GameObject* c = world.CreateGameObject("c", &b->transform());
    EXPECT_EQ(a->transform().Find("b/c"), &c->transform());
    // A path starts at the direct children, so a grandchild's bare name does not match.
    EXPECT_EQ(a->transform().Find("c"), nullptr);
    EXPECT_TRUE(c->transform().IsChildOf(a->transform()));
    b->transform().SetParent(nullptr);
    ExpectVec(b->transform().position(), {1, 2, 3});
    EXPECT_EQ(a->transform().childCount(), 0);
}

TEST(TransformTest, LookAtFacesTheTarget) {
    World world;
    GameObject* cam = world.CreateGameObject("cam");
    cam->transform().SetPosition({0, 5, -10});
    cam->transform().LookAt(Vec3(0, 5, 0));
    ExpectVec(cam->transform().forward(), vec3::forward);
    cam->transform().LookAt(Vec3(-10, 5, -10));
    ExpectVec(cam->transform().forward(), vec3::left);
}

}  // namespace
