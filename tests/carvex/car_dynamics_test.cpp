// The car on the pad: resting, driving into a wall, a rough drive, the
// figures of a straight run, the input hook and the skid marks.

#include <cmath>

#include "car_fixture.hpp"
#include "engine/core/random.hpp"

namespace carvex_test {
namespace {

// The whole ten seconds are simulated, but movement counts only after the second one, which leaves
// the drop and the bounce on the springs out of the figure.
TEST_F(CarFixture, StandingCarSettlesWithinTwoSecondsAndStaysPut) {
    MakeCar("car1", {0, 0.3f, 0});  // dropped from a little height
    // Speed from how far the car moved each frame, not the body's raw
    // velocity (which shows gravity's step while resting).
    Vec3 last = car->transform().position();
    float worstAfterTwoSeconds = 0.0f;
    while (world.time.time < 10.0) {
        Frame();
        const Vec3 p = car->transform().position();
        const float speed = Distance(p, last) / world.time.deltaTime;
        last = p;
        if (world.time.time > 2.0) worstAfterTwoSeconds = std::max(worstAfterTwoSeconds, speed);
    }
    EXPECT_LT(worstAfterTwoSeconds, 0.05f);
    EXPECT_TRUE(dynamics->AllWheelsGrounded());
    EXPECT_EQ(dynamics->GroundedWheelCount(), 4);
    for (Wheel* w : dynamics->wheels()) {
        EXPECT_GT(w->compression(), 0.0f);
        EXPECT_LT(w->travel(), 1.0f) << "resting on the springs, not the bump stops";
        // The tolerance is 15% of the car's whole weight, not of a wheel's quarter, so a wheel may
        // carry from 10% to 40% of the weight. That leaves room for a centre of mass that is not
        // midway between the axles.
        EXPECT_NEAR(w->normalForce(), def.mass * 9.81f / 4.0f, def.mass * 9.81f * 0.15f);
    }
}

// 250 km/h is about 69.4 m/s, which covers the wall's 0.4 m thickness in under 6 ms. A collision
// test made only at the end of each physics step could find the car in front of the wall and then
// behind it.
TEST_F(CarFixture, CarAtTopSpeedDoesNotPassThroughAWall) {
    MakeCar("car3");
    GameObject* wall = world.CreateGameObject("Wall");
    wall->transform().SetPosition({0, 1.0f, 60.0f});
    wall->AddComponent<BoxCollider>()->size = {30, 4, 0.4f};
    Run(1.0f);
    rb->SetVelocity({0, 0, 250.0f / 3.6f});
    driver->script = [](DriverInput& in) {
        in.throttle = 1.0f;
        in.targetGear = 7;
    };
    // Tracks the maximum over all frames, because the car may bounce back and its last position
    // alone would not show a crossing.
    float furthest = -1e9f;
    for (int f = 0; f < 120; ++f) {
        Frame();
        furthest = std::max(furthest, car->transform().position().z);
    }
    EXPECT_LT(furthest, 60.0f) << "the car's centre never crosses the wall";
    EXPECT_LT(std::fabs(rb->velocity().z), 30.0f) << "the wall stopped it";
}

TEST_F(CarFixture, RoughDriveNeverProducesNaN) {
    // Bumpy ground: a grid with random heights, and a driver flailing at the controls.
    GameObject* ground = world.CreateGameObject("Rough");
    auto* mesh = ground->AddComponent<MeshCollider>();
    // The fixed seed makes the run repeatable. The ground heights and then the driver draw from
    // this one sequence, so adding or reordering a draw changes the rest of the drive.
    Rng rng(7);
    const int n = 60;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            mesh->vertices.push_back({-150.0f + 5.0f * i, rng.Range(0.0f, 0.6f), -150.0f + 5.0f * j});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Vertices lie in rows of n + 1 = 61, with b one step along x from a, c one step along
            // z, and d across the cell. For i = 1, j = 2 that gives a = 123, b = 124, c = 184, d =
            // 185. Both triangles are wound so that the cross product of their edges points up.
            uint32_t a = j * (n + 1) + i, b = a + 1, c = a + (n + 1), d = c + 1;
            mesh->triangles.insert(mesh->triangles.end(), {a, c, d, a, d, b});
        }
    mesh->Refresh();
    MakeCar("car3", {0, 1.0f, 0}, false);
    // Each draw is compared with a threshold: the brake is on in about a fifth of the calls, the
    // handbrake in a tenth, a new gear comes in 3% and a NaN throttle in 1%. The NaN is written
    // last so that it replaces the valid throttle.
    driver->script = [&](DriverInput& in) {
        in.throttle = rng.Range(0.0f, 1.0f);
        in.brake = rng.Range(0.0f, 1.0f) > 0.8f ? 1.0f : 0.0f;
        in.steer = rng.Range(-1.0f, 1.0f);
        in.handbrake = rng.Range(0.0f, 1.0f) > 0.9f ? 1.0f : 0.0f;
        if (rng.Range(0.0f, 1.0f) > 0.97f) in.targetGear = rng.Range(0, 8);
        if (rng.Range(0.0f, 1.0f) > 0.99f) in.throttle = std::nanf("");  // bad input is refused, not passed on
    };
    auto finite = [](const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (int f = 0; f < 60 * 30; ++f) {
        Frame();
        // ASSERT stops at the first bad frame; once a NaN is in the state it would spread and hide
        // where it began.
        ASSERT_TRUE(finite(car->transform().position())) << "frame " << f;
        ASSERT_TRUE(finite(rb->velocity())) << "frame " << f;
        ASSERT_TRUE(std::isfinite(drivetrain->rpm()));
        for (Wheel* w : dynamics->wheels()) {
            ASSERT_TRUE(std::isfinite(w->angularVelocity()));
            ASSERT_TRUE(std::isfinite(w->slipRatio()) && std::isfinite(w->slipAngle()));
        }
    }
}

// The acceleration ranges tell the cars apart, as they share at most the bound of 7.0 s. The
// braking ranges overlap: a result of 38 would pass for all three.
TEST_F(CarFixture, StraightRunFiguresLandInTheirRanges) {
    struct Case {
        const char* file;
        float zeroTo100Lo, zeroTo100Hi, brakingLo, brakingHi;
    } cases[] = {{"car1", 7.0f, 9.0f, 35.0f, 45.0f}, {"car2", 5.5f, 7.0f, 33.0f, 42.0f}, {"car3", 4.0f, 5.0f, 30.0f, 40.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CarDef d = LoadCarDef(c.file);
        TestPadResult r;
        MeasureAcceleration(d, r, {}, true);
        EXPECT_GE(r.zeroTo100Seconds, c.zeroTo100Lo);
        EXPECT_LE(r.zeroTo100Seconds, c.zeroTo100Hi);
        const float braking = MeasureBraking(d);
        EXPECT_GE(braking, c.brakingLo);
        EXPECT_LE(braking, c.brakingHi);
    }
}

/// Counts the hook's calls per frame.
class CountingController : public CarController {
public:
    int calls = 0;
    void GetDriverInput(DriverInput& in) override {
        ++calls;
        in.throttle = 0.5f;
    }
};

TEST_F(CarFixture, HookIsAskedOncePerFrameByTheEnabledController) {
    BuildTestPadGround(world, 500.0f);
    CarOptions options;
    options.addController = false;
    GameObject* o = CreateCar(world, LoadCarDef("car1"), {0, 0.05f, 0}, IdentityQuat(), options);
    // The spare is added first, so it would be the one to drive if being disabled did not rule it
    // out.
    auto* spare = o->AddComponent<CountingController>();
    spare->SetEnabled(false);
    auto* active = o->AddComponent<CountingController>();
    active->smoothInput = false;
    // 1/30 s real at 1.5: 0.05 s game, two or three fixed steps a frame.
    for (int f = 0; f < 30; ++f) world.Frame(1.0f / 30.0f);
    // One call a frame, though each frame runs two or three fixed steps; asking per step would
    // give at least 60.
    EXPECT_EQ(active->calls, 30);
    EXPECT_EQ(spare->calls, 0) << "a disabled adapter is not asked";
    EXPECT_FLOAT_EQ(active->throttle, 0.5f);
    EXPECT_EQ(o->GetComponent<CarDynamics>()->activeController(), active);
    // An adapter may overwrite the current values between requests; the next request replaces them.
    active->throttle = 0.0f;
    world.Frame(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(active->throttle, 0.5f);
    // Handing over: the first enabled controller drives.
    active->SetEnabled(false);
    spare->SetEnabled(true);
    world.Frame(1.0f / 30.0f);
    EXPECT_EQ(spare->calls, 1);
}

TEST_F(CarFixture, SmoothingMovesPedalsAtTheirRates) {
    MakeCar();
    controller->smoothInput = true;
    driver->script = [](DriverInput& in) {
        in.steer = 1.0f;
        in.targetGear = kNeutralGear;
    };
    world.Frame(1.0f / 60.0f);  // first request: one fixed step's worth
    world.Frame(1.0f / 60.0f);
    // The steer must lie strictly between 0 and 1 after two frames and reach exactly 1 within the
    // next second, so both a jump and a ramp that never ends fail.
    EXPECT_GT(controller->steer, 0.0f);
    EXPECT_LT(controller->steer, 1.0f) << "not at full lock at once";
    Run(1.0f);
    EXPECT_FLOAT_EQ(controller->steer, 1.0f);
    EXPECT_GT(dynamics->wheels()[0]->steerAngle(), 0.0f) << "front wheels turn right";
    EXPECT_EQ(dynamics->wheels()[2]->steerAngle(), 0.0f) << "rear wheels do not steer";
}

/// Keeps every skid-mark section it is given.
class SkidLog : public Component, public ISkidMarkSink {
public:
    struct Mark {
        Vec3 pos;
        float intensity;
        int last;
    };
    std::vector<Mark> marks;
    // The returned index is the section's place in `marks`. It comes back as lastIndex when a
    // trail goes on, and a negative lastIndex starts a new trail.
    int AddSkidMark(const Vec3& pos, const Vec3&, float intensity, int lastIndex) override {
        marks.push_back({pos, intensity, lastIndex});
        return static_cast<int>(marks.size()) - 1;
    }
};

TEST_F(CarFixture, LockedWheelsLeaveContinuousSkidMarks) {
    MakeCar("car1");
    auto* log = world.CreateGameObject("Skidmarks")->AddComponent<SkidLog>();
    dynamics->skidmarks = log;
    // Set on the running car's own def, so that full braking can lock the wheels.
    dynamics->def.antiLock = false;
    driver->script = [](DriverInput& in) {
        in.throttle = 1.0f;
        if (in.targetGear == kNeutralGear) in.targetGear = kFirstGear;
    };
    while (SpeedKmh() < 80.0f) Frame();
    // Hard acceleration may have left marks already, so only sections added from here on are
    // judged.
    const size_t before = log->marks.size();
    driver->script = [](DriverInput& in) { in.brake = 1.0f; };
    Run(1.0f);
    ASSERT_GT(log->marks.size(), before + 20);
    int continued = 0;
    for (size_t i = before; i < log->marks.size(); ++i) {
        EXPECT_GT(log->marks[i].intensity, 0.0f);
        EXPECT_LE(log->marks[i].intensity, 1.0f);
        if (log->marks[i].last >= 0) {
            ++continued;
            // Wheels add their sections in turn, so the earlier section need not be i - 1, only
            // some lower index.
            EXPECT_LT(log->marks[i].last, static_cast<int>(i)) << "a trail continues an earlier section";
        }
    }
    EXPECT_GT(continued, 10);
    for (Wheel* w : dynamics->wheels()) EXPECT_LT(w->slipRatio(), -0.5f) << "locked";
}

TEST_F(CarFixture, WheelObjectsFollowSuspensionSteerAndSpin) {
    MakeCar();
    driver->script = [](DriverInput& in) {
        in.throttle = 0.5f;
        in.steer = -0.5f;
        if (in.targetGear == kNeutralGear) in.targetGear = kFirstGear;
    };
    Run(2.0f);
    Wheel* fl = dynamics->wheels()[0];
    EXPECT_EQ(fl->name(), "Wheel FL");
    EXPECT_LT(fl->steerAngle(), 0.0f);
    EXPECT_GT(fl->angularVelocity(), 1.0f);
    const Vec3 local = fl->transform().localPosition();
    // Travel less compression is how far the spring hangs out, and the wheel sits that far below
    // its mount. With a mount at 0.5, a travel of 0.2 and a compression of 0.08, y is 0.5 - 0.12 =
    // 0.38.
    EXPECT_NEAR(local.y, fl->mountPoint.y - (fl->suspensionTravel() - fl->compression()), 1e-4f);
    const Quat expected = Euler(fl->spinAngle(), fl->steerAngle(), 0.0f);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 when
    // they match; hence the absolute value.
    EXPECT_NEAR(std::fabs(glm::dot(fl->transform().localRotation(), expected)), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace carvex_test
