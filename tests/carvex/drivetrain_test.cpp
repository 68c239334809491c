// Gear numbers, the automatic gearbox, clutch and neutral.

#include "car_fixture.hpp"

namespace carvex_test {
namespace {

TEST_F(CarFixture, GearsAreNumberedFromReverseThroughNeutral) {
    MakeCar();
    EXPECT_EQ(kReverseGear, 0);
    EXPECT_EQ(drivetrain->neutralGear(), 1);
    EXPECT_EQ(drivetrain->gear(), kNeutralGear) << "a new car stands in neutral";
    // Gear numbers index the ratio list directly (reverse 0, neutral 1, first 2), so the top gear
    // is the last index.
    EXPECT_EQ(drivetrain->topGear(), static_cast<int>(def.gearbox.ratios.size()) - 1);
    drivetrain->ShiftTo(99);
    drivetrain->ShiftTo(-1);
    EXPECT_EQ(drivetrain->gear(), kNeutralGear) << "gears that do not exist are ignored";
    // SetGear goes first, so that the pause seen further down can only come from ShiftUp.
    drivetrain->SetGear(kFirstGear);
    EXPECT_EQ(drivetrain->gear(), 2);
    EXPECT_FALSE(drivetrain->shifting()) << "SetGear skips the shift pause";
    drivetrain->ShiftUp();
    EXPECT_EQ(drivetrain->gear(), 3);
    EXPECT_TRUE(drivetrain->shifting());
}

TEST_F(CarFixture, AutomaticClimbsUnderFullThrottleAndDropsToFirstWhenStopping) {
    MakeCar("car2");
    // Seeded with the gear before any frame has run, so entry 0 is neutral and the loop below
    // appends only changes.
    std::vector<int> gears{drivetrain->gear()};
    driver->script = [&](DriverInput& in) {
        in.throttle = 1.0f;
        // Only neutral is overridden. Once a gear is in, the target passes through untouched and
        // the automatic gearbox makes its own choice; forcing first on every call would work
        // against the upshifts under test.
        if (in.targetGear == kNeutralGear) in.targetGear = kFirstGear;
    };
    // At most 2400 frames, which is 60 s of game time, so a car that cannot reach 200 km/h fails
    // the checks below instead of looping forever.
    for (int f = 0; f < 60 * 40 && SpeedKmh() < 200.0f; ++f) {
        Frame();
        if (gears.empty() || gears.back() != drivetrain->gear()) gears.push_back(drivetrain->gear());
    }
    // Neutral, first and four upshifts make six entries, which ends at gear number 6, or fifth. It
    // is an ASSERT because the next lines index the list.
    ASSERT_GE(gears.size(), 6u);
    EXPECT_EQ(gears[0], kNeutralGear);
    EXPECT_EQ(gears[1], kFirstGear);
    for (size_t i = 2; i < gears.size(); ++i) EXPECT_EQ(gears[i], gears[i - 1] + 1) << "one gear up at a time";
    EXPECT_GE(drivetrain->gear(), 6) << "fifth or higher at 200 km/h";
    driver->script = [](DriverInput& in) { in.brake = 1.0f; };
    Run(8.0f);
    EXPECT_LT(SpeedKmh(), 1.0f);
    EXPECT_EQ(drivetrain->gear(), kFirstGear);
}

TEST_F(CarFixture, NeutralOrClutchHoldTheCarWhileTheEngineRevs) {
    struct Case {
        const char* name;
        int gear;
        float clutch;
    } cases[] = {{"neutral", kNeutralGear, 0.0f}, {"clutch down in first", kFirstGear, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world, so the second car does not meet the first one or inherit
        // its motion. The fixture's world and MakeCar stay unused here, and the time scale has to
        // be set again.
        World local;
        local.time.timeScale = 1.5f;
        BuildTestPadGround(local, 500.0f);
        GameObject* o = CreateCar(local, LoadCarDef("car1"), {0, 0.05f, 0}, IdentityQuat());
        auto* d = o->AddComponent<ScriptedDriver>();
        o->GetComponent<CarController>()->SetInputProvider(d);
        // The script holds c by reference. That works because the world is only stepped inside
        // this iteration, while c is alive.
        d->script = [&](DriverInput& in) {
            in.throttle = 1.0f;
            in.clutch = c.clutch;
            in.targetGear = c.gear;
        };
        for (int f = 0; f < 160; ++f) local.Frame(1.0f / 60.0f);  // 4 s
        const Vec3 start = o->transform().position();
        // Another 80 frames, or 2 s. Position is sampled only after the first 4 s, so settling
        // from the 0.05 m drop and the engine's run-up are not counted as creep.
        for (int f = 0; f < 80; ++f) local.Frame(1.0f / 60.0f);
        const Vec3 end = o->transform().position();
        EXPECT_LT(Distance(start, end), 0.05f);
        EXPECT_GT(o->GetComponent<Drivetrain>()->rpm(), 4000.0f) << "the engine revs freely";
    }
}

TEST_F(CarFixture, ReverseGearDrivesBackwards) {
    MakeCar();
    driver->script = [](DriverInput& in) {
        in.throttle = 0.6f;
        in.targetGear = kReverseGear;
    };
    Run(3.0f);
    // Drivetrain speed is signed, negative when rolling backwards, unlike SpeedKmh. The car starts
    // at z = 0 with its nose along +z, so backing up also has to take z below zero.
    EXPECT_LT(drivetrain->speed(), -2.0f);
    EXPECT_LT(car->transform().position().z, -1.0f);
}


// --- reverse at speed ---

/// A flat square 4 km across: room to slide, spin and reverse in any direction.
void BuildWideGround(World& world) {
    GameObject* ground = world.CreateGameObject("Wide Pad");
    auto* mesh = ground->AddComponent<MeshCollider>();
    constexpr int kCells = 40;
    constexpr float kCell = 100.0f;
    // Vertices go row by row along z with x running fastest, 41 to a row, and the index helper
    // below depends on that order: at(1, 1) is 1 * 41 + 1 = 42.
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) mesh->vertices.push_back({-2000.0f + i * kCell, 0.0f, -2000.0f + j * kCell});
    const auto at = [](int i, int j) { return static_cast<uint32_t>(j * (kCells + 1) + i); };
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            // Both triangles of a cell are wound so that cross(b - a, c - a) points up (+y).
            // Swapping two indices would turn that face towards the ground.
            mesh->triangles.insert(mesh->triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            mesh->triangles.insert(mesh->triangles.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    mesh->Refresh();
}

/// Fastest the car goes backwards under power: the redline in reverse gear.
float ReverseLimit(const CarDef& d) {
    // With both axles driven the rear radius is used; the front one counts only when the rear is
    // not driven.
    const float axleRadius = d.rear.driven ? d.rear.wheelRadius : d.front.wheelRadius;
    // Crank rpm over the overall ratio gives wheel rpm, then rad/s, then m/s. For example, 7000
    // rpm through 3.5 * 4 is 500 rpm at the wheel, 52.4 rad/s, and 15.7 m/s on a 0.3 m wheel. The
    // absolute value makes the result a magnitude whatever the ratio's sign.
    return d.engine.redlineRpm / (std::fabs(d.gearbox.ratios[kReverseGear]) * d.gearbox.finalDrive) * 2.0f * kPi /
           60.0f * axleRadius;
}

TEST_F(CarFixture, ReverseAtSpeedOnlyEverSlowsTheCarDownToReverseGearsLimit) {
    // At 100 km/h: going forwards, spun round (rolling backwards), sliding
    // sideways, and spinning about its middle; then reverse gear and full
    // throttle for twelve seconds, as a computer driver backs out.
    struct Case {
        const char* name;
        float headingDeg;  // direction of travel from the nose
        float yawRate;     // rad/s
    } cases[] = {{"forwards", 0, 0}, {"backwards", 180, 0}, {"sideways", 90, 0}, {"spinning", 0, 4.0f},
                 {"spinning backwards", 180, -5.0f}};
    for (const char* file : {"car1", "car2", "car3"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(file) + ", " + c.name);
            World local;
            local.time.timeScale = 1.5f;
            BuildWideGround(local);
            const CarDef d = LoadCarDef(file);
            GameObject* o = CreateCar(local, d, {0, 0.05f, 0}, IdentityQuat());
            auto* body = o->GetComponent<Rigidbody>();
            auto* gears = o->GetComponent<Drivetrain>();
            auto* input = o->GetComponent<CarController>();
            input->smoothInput = false;
            auto* script = o->AddComponent<ScriptedDriver>();
            input->SetInputProvider(script);
            script->script = [](DriverInput& in) {
                in.throttle = 1.0f;
                if (in.targetGear == kNeutralGear) in.targetGear = kFirstGear;
            };
            // The car drives itself up to 100 km/h, so engine, gear and wheels are in a running
            // state when the case begins. The cap of 1200 frames is 30 s of game time.
            for (int f = 0; f < 60 * 20 && Magnitude(body->velocity()) * 3.6f < 100.0f; ++f) local.Frame(1.0f / 60.0f);
            ASSERT_GE(Magnitude(body->velocity()) * 3.6f, 100.0f);
            // Only the velocity is turned, not the car. At 180 degrees the nose still points the
            // way it did while the car moves tail first; at 90 it slides sideways.
            const Vec3 travel = AngleAxis(c.headingDeg, Vec3(0, 1, 0)) * body->velocity();
            body->SetVelocity(travel);
            body->SetAngularVelocity({0, c.yawRate, 0});
            script->script = [](DriverInput& in) {
                in.throttle = 1.0f;
                in.targetGear = kReverseGear;
            };
            const float start = Magnitude(travel);
            // Five per cent of slack over the computed redline speed, shared by all the checks
            // against the limit below.
            const float limit = ReverseLimit(d) * 1.05f;
            float fastest = 0.0f;
            float fastestOnceBelowLimit = 0.0f;
            bool belowLimit = false;
            float rollingForwardsFor = 0.0f;
            for (int f = 0; f < 60 * 8; ++f) {  // 12 s of game time
                local.Frame(1.0f / 60.0f);
                const Vec3 v = body->velocity();
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(gears->rpm()));
                // Horizontal speed only, so bouncing on the suspension does not count as speed
                // gained.
                const float speed = std::sqrt(v.x * v.x + v.z * v.z);
                fastest = std::max(fastest, speed);
                // A latch: after the first frame below the limit every later speed is recorded,
                // including one that climbs above it again. That is how a car driven past its
                // reverse limit would show up.
                belowLimit = belowLimit || speed < limit;
                if (belowLimit) fastestOnceBelowLimit = std::max(fastestOnceBelowLimit, speed);
                // Keeps the game time of the last frame that still rolled forwards faster than 0.5
                // m/s. If that is frame f = 119, the value is 120 / 60 * 1.5 = 3 s.
                if (gears->speed() > 0.5f) rollingForwardsFor = static_cast<float>(f + 1) / 60.0f * 1.5f;
                ASSERT_GE(gears->rpm(), 0.0f);
                ASSERT_LE(gears->rpm(), d.engine.redlineRpm * 1.1f);
            }
            EXPECT_EQ(gears->gear(), kReverseGear);
            EXPECT_LE(fastest, start + 0.3f) << "reverse gear never adds speed to a car faster than it";
            EXPECT_TRUE(belowLimit) << "reverse slows the car to its own limit";
            EXPECT_LE(fastestOnceBelowLimit, limit) << "limit " << limit * 3.6f << " km/h";
            EXPECT_LT(gears->speed(), -0.5f * ReverseLimit(d)) << "it ends up reversing";
            // Both conditions are needed, because the "spinning" case also has heading 0. Only a
            // car going straight ahead has a meaningful time to stop rolling forwards.
            if (c.headingDeg == 0 && c.yawRate == 0) {
                EXPECT_LT(rollingForwardsFor, 8.0f) << "reverse at 100 km/h brakes the car (clutch slip), not only the limiter";
            }
        }
    }
}

TEST_F(CarFixture, WheelsTurningAgainstTheGearAreAlwaysSlowedNeverDriven) {
    // Straight through the drivetrain: for every gear, throttle and wheel
    // speed with the wheels turning against the gear, the torque opposes their
    // spin and the engine speed stays in its range.
    MakeCar("car2");
    for (int gear : {kReverseGear, kFirstGear, 4}) {
        for (float throttle : {0.0f, 0.3f, 1.0f}) {
            for (float spin : {3.0f, 20.0f, 90.0f, 250.0f}) {
                SCOPED_TRACE("gear " + std::to_string(gear) + " throttle " + std::to_string(throttle) + " spin " +
                             std::to_string(spin));
                // SetGear has no shift pause, so the steps below run with the gear fully in. The
                // engine speed carries over from the combination before.
                drivetrain->SetGear(gear);
                // Positive spin is forwards. Turning against the gear therefore means positive
                // spin in reverse and negative spin in a forward gear.
                const float against = gear == kReverseGear ? spin : -spin;
                Drivetrain::Output out{};
                // Five steps of 0.02 s give the crank 0.1 s to move away from the previous
                // combination's speed; only the last step's torque is checked.
                for (int i = 0; i < 5; ++i) out = drivetrain->Step(0.02f, throttle, 0.0f, against, against * 0.3f);
                // Torque times spin is the power given to the wheels, so a product of zero or less
                // means they are held back, whichever way they turn.
                EXPECT_LE(out.wheelTorque * against, 0.0f);
                EXPECT_GE(drivetrain->rpm(), 0.0f);
                // At 3 rad/s the torque may be zero, so strict drag and the engine speed bound are
                // required only from 20 rad/s.
                if (spin >= 20.0f) {
                    EXPECT_LE(drivetrain->rpm(), drivetrain->engageRpm()) << "the clutch slips: the crank never follows";
                    EXPECT_LT(out.wheelTorque * against, 0.0f) << "and it drags them";
                }
                // The same spin the gear's way, past the redline: fuel cut and engine braking.
                const float with = -against * 4.0f;
                out = drivetrain->Step(0.02f, throttle, 0.0f, with, with * 0.3f);
                // Converts wheel spin to the crank speed it would force. With an overall ratio of
                // 12, a spin of 80 rad/s is 960 rad/s at the crank, about 9170 rpm. Below the
                // redline an open throttle may rightly drive the wheels, so nothing is asserted
                // there.
                if (std::fabs(with * def.gearbox.ratios[gear] * def.gearbox.finalDrive) * 60.0f / (2.0f * kPi) >
                    drivetrain->redlineRpm()) {
                    EXPECT_LT(out.wheelTorque * with, 0.0f);
                }
            }
        }
    }
}

TEST_F(CarFixture, ReverseThatIgnoresTheBrakeStillBrakesWhileRollingForwards) {
    // A computer driver holds brake and throttle to back out: rolling forwards
    // at 100 km/h the brake stops the car first, then reverse drives it back.
    MakeCar("car2");
    controller->reverseIgnoresBrake = true;
    driver->script = [](DriverInput& in) {
        in.throttle = 1.0f;
        if (in.targetGear == kNeutralGear) in.targetGear = kFirstGear;
    };
    while (SpeedKmh() < 100.0f && world.time.time < 20.0) Frame();
    // Guards the rest of the test: braking before reversing depends on the direction of travel, so
    // the speed the dynamics report has to match the body's.
    EXPECT_NEAR(dynamics->speed() * 3.6f, SpeedKmh(), 2.0f) << "the dynamics read the chassis' speed";
    driver->script = [](DriverInput& in) {
        in.throttle = 1.0f;
        in.brake = 1.0f;
        in.targetGear = kReverseGear;
    };
    const Vec3 from = car->transform().position();
    const double start = world.time.time;
    while (drivetrain->speed() > 0.0f && world.time.time - start < 20.0) Frame();
    const float stopSeconds = static_cast<float>(world.time.time - start);
    // From 27.8 m/s, 4.5 s asks for a mean deceleration of about 6.2 m/s², and the 60 m below for
    // about 6.4. Engine drag alone should not pass for the brake.
    EXPECT_LT(stopSeconds, 4.5f);
    EXPECT_LT(Distance(from, car->transform().position()), 60.0f) << "about a braking distance";
    // Runs only after the stopping distance has been checked, because backing up would change the
    // distance from the starting point.
    Run(5.0f);
    EXPECT_LT(drivetrain->speed(), -5.0f) << "then the throttle backs it out with the brake held";
}

}  // namespace
}  // namespace carvex_test
