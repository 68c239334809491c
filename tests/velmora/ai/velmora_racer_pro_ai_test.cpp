// The computer driver: its guarded physics step, the route step (steering,
// braking zones, reversing, waypoint switching) and the stuck recovery.

#include <cmath>

#include "driver_fixture.hpp"

namespace ai_test {
namespace {

using Velmora::eAIRoadPosition;

// Adds no set-up of its own: each test lays its own track and builds its own car, because the
// waypoint layout and the driver settings are what varies. Most tests run Frame(0) to start the
// driver and then call CalculateRoute directly, so they set CarSpeedKm by hand instead of having
// it measured.
class DriverTest : public DriverFixture {};

// Track is not called here, so the driver finds no race manager and each physics step stops at the
// gear shift. The test pins that the error is caught per step rather than ending the driver's work
// for good.
TEST_F(DriverTest, AStepThatFailsIsLoggedWithWhereItFailedAndTheNextStepRunsAgain) {
    LogCapture log;
    GameObject* car = AiCar({0, 0, 0});  // no "_RaceManager" in this scene
    // 10 m/s times 3.6 gives the 36 km/h expected at the end.
    BodyOf(car)->SetVelocity({0, 0, 10});
    Run(0.5f);
    EXPECT_TRUE(log.Has("Racemanager not found!"));
    // The part after "at" is the trail of nested steps, outermost first, so the log names the step
    // that failed and not just the entry point.
    const std::string expected =
        "Velmora_Racer_Pro_AI: no race manager at Velmora::Velmora_Racer_Pro_AI::FixedUpdate > ShiftGears";
    const int failures = log.Count(expected);
    // The lower bound keeps the equality below from passing with zero failures against zero steps.
    EXPECT_GE(failures, 10) << "every physics step fails the same way and is logged";
    // One message per physics step: fewer would mean that a failure stops later steps, more that
    // one step logs twice.
    EXPECT_EQ(failures, world.time.fixedStepCount);
    // The speed was measured before the failure and keeps its value.
    EXPECT_FLOAT_EQ(driver->CarSpeedKm, 36);
    EXPECT_FLOAT_EQ(driver->VehicleSpeed, 36);
}

// The failure sits in the route step this time, with a race manager present, so the parts of the
// physics step that drive the controller must still run.
TEST_F(DriverTest, AWaypointWithoutItsMarkerFailsOnlyTheRouteStep) {
    Track({{0, 0, 30}});
    // Waypoint returns the marker component, so only that is destroyed. The child object stays in
    // the container and the driver still has a waypoint to head for.
    world.Destroy(Waypoint(0));
    world.Frame(0);  // the marker goes at the end of this frame
    LogCapture log;
    AiCar({0, 0, 0});
    Run(0.2f);
    EXPECT_TRUE(log.Has("has no WayPointItem at Velmora::Velmora_Racer_Pro_AI::FixedUpdate > CalculateRoute"));
    EXPECT_FALSE(controller->drives.empty()) << "the controller was still driven each step";
}

// The driver hands over the steering decided in the previous step and then decides anew, so the
// controller lags by one physics step. The test needs two steps to see a decision arrive.
TEST_F(DriverTest, TheDriverSteersTowardTheWaypointAndHandsTheDecisionOnInTheNextStep) {
    Track({{20, 0, 40}, {20, 0, 80}});
    AiCar({0, 0, 0}, 0, [](Velmora_Racer_Pro_AI& d) { d.UseSteerSmoothing = false; });
    manager->IsRaceStarted = true;
    world.Frame(1.0f / 60);
    ASSERT_GE(world.time.fixedStepCount, 1);
    EXPECT_GT(driver->VelmoraSteer, 0) << "the waypoint lies to the right";
    EXPECT_GT(driver->VelmoraThrottle, 0);
    EXPECT_FALSE(driver->AIReversing);
    // Copied because the next step overwrites VelmoraSteer with a new decision, while the
    // controller should receive this one.
    const float decided = driver->VelmoraSteer;
    // A frame does not have to contain a physics step, so the loop below runs frames until the
    // step counter moves.
    const int steps = world.time.fixedStepCount;
    while (world.time.fixedStepCount == steps) world.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(controller->steer, decided) << "last step's decision reaches the car";
    EXPECT_GE(controller->shifts, 1) << "gear shifts are asked for once the race runs";
}

// Checks the zone borders with a soft speed of 50 and a hard speed of 80. With the target dead
// ahead the unbraked throttle is 1, so 60 km/h gives -0.1 and 100 km/h gives -0.3. Both borders of
// the soft zone are exclusive at the top: 80 itself falls in neither zone.
TEST_F(DriverTest, TheSpeedZonesOfTheWaypointTurnThrottleIntoBraking) {
    struct Case {
        float speedKmh;
        bool braking;
        float factor;  // multiplier applied to the throttle, 1 = none
    } cases[] = {
        {40, false, 1},
        {60, true, -0.1f},   // between soft (50) and hard (80): soft factor
        {80, false, 1},      // exactly the hard speed: no zone
        {100, true, -0.3f},  // above hard: hard factor
    };
    Track({{0, 0, 40}, {0, 0, 80}});
    Waypoint(0)->SoftBrakeSpeed = 50;
    Waypoint(0)->HardBrakeSpeed = 80;
    AiCar({0, 0, 0}, 0, [](Velmora_Racer_Pro_AI& d) { d.UseSteerSmoothing = false; });
    world.Frame(0);  // start
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedKmh);
        driver->CarSpeedKm = c.speedKmh;
        // Raised for each case so that the route step works out the waypoint's data again instead
        // of going on with what it holds.
        driver->WillReCalculate = true;
        driver->EscapeDistance = 0;
        driver->CalculateRoute();
        // The throttle before any zone factor: the forward share of the direction to the target,
        // less a lift that grows with the steering. It is rebuilt from the driver's own results,
        // so the check on the factor does not depend on the exact target position.
        const float straight = driver->RelativeWaypointPositionNew.z / engine::Magnitude(driver->RelativeWaypointPositionNew) -
                               0.5f * driver->AISpeedFactor * std::fabs(driver->VelmoraSteer);
        EXPECT_EQ(driver->IsBraking, c.braking);
        EXPECT_NEAR(driver->VelmoraThrottle, straight * c.factor, 1e-5f);
    }
}

// The waypoint's speeds are multiplied by the driver's scale, and on lap 1 by the first-lap share
// as well. For the soft speed that is 50 x 1.2 x 0.9 = 54 on lap 1 and 60 on lap 2; for the hard
// speed 86.4 and then 96.
TEST_F(DriverTest, TheBrakingSpeedsAreTakenAtTheDriversScaleAndLowerOnTheFirstLap) {
    struct Case {
        int lap;
        float soft, hard;
    } cases[] = {{1, 50 * 1.2f * 0.9f, 80 * 1.2f * 0.9f}, {2, 50 * 1.2f, 80 * 1.2f}};
    Track({{0, 0, 40}});
    Waypoint(0)->SoftBrakeSpeed = 50;
    Waypoint(0)->HardBrakeSpeed = 80;
    AiCar({0, 0, 0}, 0, [](Velmora_Racer_Pro_AI& d) {
        d.BrakeSpeedScale = 1.2f;
        d.FirstLapBrakeSpeedShare = 0.9f;
    });
    world.Frame(0);
    // The lap is written to the car's register below, which only has an effect if the driver has
    // picked up that same register at its start.
    ASSERT_EQ(driver->RaceRegister.Get(), reg);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lap);
        reg->GamerCurrentLap = c.lap;
        // Without this the speeds worked out for the previous lap could be kept, as the waypoint
        // itself does not change between the cases.
        driver->WillReCalculate = true;
        driver->CalculateRoute();
        EXPECT_NEAR(driver->SoftBrakeSpeed, c.soft, 1e-3f);
        EXPECT_NEAR(driver->HardBrakeSpeed, c.hard, 1e-3f);
    }
}

// A soft speed of 1 or less switches off both zones, not just the soft one: at 150 km/h the car is
// far above the hard speed of 5 and still does not brake.
TEST_F(DriverTest, AWaypointWithASoftBrakeSpeedOfOneOrLessNeverBrakesBySpeed) {
    Track({{0, 0, 40}});
    Waypoint(0)->SoftBrakeSpeed = 1;
    Waypoint(0)->HardBrakeSpeed = 5;
    AiCar({0, 0, 0}, 0, [](Velmora_Racer_Pro_AI& d) { d.UseSteerSmoothing = false; });
    world.Frame(0);
    driver->CarSpeedKm = 150;
    driver->CalculateRoute();
    EXPECT_FALSE(driver->IsBraking);
    EXPECT_GT(driver->VelmoraThrottle, 0);
}

// The steer factor of 1.6 lies beyond a full lock of 1. Throttle 0 together with an unset
// IsBraking shows that the cut comes first: the soft braking flag alone would give a throttle
// below zero.
TEST_F(DriverTest, FullSteeringLockCutsTheThrottleWhateverTheBrakingFlags) {
    Track({{0, 0, 40}});
    AiCar({0, 0, 0}, 0, [](Velmora_Racer_Pro_AI& d) { d.UseSteerSmoothing = false; });
    world.Frame(0);
    driver->CarSpeedKm = 60;  // the avoidance term steers a car on the move
    driver->SteerFactor = 1.6f;
    driver->AISoftBraking = true;
    driver->CalculateRoute();
    EXPECT_FLOAT_EQ(driver->VelmoraThrottle, 0);
    EXPECT_FALSE(driver->IsBraking);
}

// The waypoint has no braking speeds set by the test; the driver replaces them with 2 and 120 once
// the race is over. At 30 km/h the car is therefore inside the soft zone and brakes.
TEST_F(DriverTest, OnceTheRaceIsOverEveryWaypointBrakesToWalkingPace) {
    Track({{0, 0, 40}});
    AiCar({0, 0, 0});
    world.Frame(0);
    game::MainVariables::raceFinished = true;
    driver->CarSpeedKm = 30;
    driver->CalculateRoute();
    EXPECT_FLOAT_EQ(driver->SoftBrakeSpeed, 2);
    EXPECT_FLOAT_EQ(driver->HardBrakeSpeed, 120);
    EXPECT_TRUE(driver->IsBraking);
    EXPECT_LT(driver->VelmoraThrottle, 0);
}

// The distance at which the driver moves on to the next waypoint is drawn at random between 10 and
// 13 m, so the test walks the car toward the waypoint and checks the band, not one value.
TEST_F(DriverTest, TheWaypointSwitchesInsideTheRandomBandAndWrapsAtTheEnd) {
    Track({{0, 0, 30}, {0, 0, 60}});
    GameObject* car = AiCar({0, 0, 0});
    world.Frame(0);
    std::vector<float> switchDistances;
    // Steps of 0.25 are exact in binary floating point, so z gathers no rounding error over the
    // walk from 30 m to 5 m before the waypoint.
    for (float z = 0; z <= 25; z += 0.25f) {
        car->transform().SetPosition({0, 0, z});
        const int before = driver->currentWaypoint;
        driver->CalculateRoute();
        if (driver->currentWaypoint != before) {
            switchDistances.push_back(30 - z);
            break;
        }
    }
    // Must stop the test on failure, since the next lines index the first element.
    ASSERT_EQ(switchDistances.size(), 1u);
    // The switch shows at the first sampled position inside the drawn distance, which can be up to
    // one step closer. A draw of 10 may thus be seen at just over 9.75, while the upper bound
    // needs no slack.
    EXPECT_GE(switchDistances[0], 10 - 0.25f);
    EXPECT_LE(switchDistances[0], 13);
    EXPECT_EQ(driver->currentWaypoint, 1);
    // The flag tells the next route step to take up the data of the new waypoint.
    EXPECT_TRUE(driver->WillReCalculate);
    // One metre short of the last waypoint, so inside any distance that can be drawn. Index 2 does
    // not exist and the driver wraps to 0.
    car->transform().SetPosition({0, 0, 59});
    driver->CalculateRoute();
    EXPECT_EQ(driver->currentWaypoint, 0) << "laps the path without end";
}

// Reversing starts at once but ends through a delayed call, so the test looks at three moments:
// the start, the step that schedules the end, and the time after the delay.
TEST_F(DriverTest, ATargetBehindStartsReversingAndItEndsByDelayedInvokeOnceTheTargetIsAhead) {
    // The path runs toward -z: the car at z = 0 faces away from it, short of its target.
    Track({{0, 0, -20}, {0, 0, -100}});
    GameObject* car = AiCar({0, 0, 0}, 0, [](Velmora_Racer_Pro_AI& d) { d.UseSteerSmoothing = false; });
    world.Frame(0);
    // Gives the driver a side to lock to: the sign of the current steering decides the direction,
    // so 0.3 becomes 1.
    driver->VelmoraSteer = 0.3f;
    driver->CalculateRoute();
    EXPECT_TRUE(driver->AIReversing);
    EXPECT_TRUE(driver->IsReversing);
    EXPECT_TRUE(driver->isSteeringLocked);
    EXPECT_FLOAT_EQ(driver->VelmoraSteer, 1) << "locked to the side it was steering";
    EXPECT_FLOAT_EQ(driver->VelmoraThrottle, -1) << "full brake, which the car turns into reverse";
    // Turned round: the target is ahead; the stop comes 0.1 s later.
    car->transform().SetRotation(Euler(0, 180, 0));
    driver->CalculateRoute();
    // Still reversing here, because the step has only scheduled stopReversing.
    EXPECT_TRUE(driver->AIReversing);
    EXPECT_TRUE(driver->IsInvoking("stopReversing"));
    // Longer than the 0.1 s delay, so the scheduled call has run by the end.
    Run(0.15f);
    EXPECT_FALSE(driver->AIReversing);
    EXPECT_FALSE(driver->IsReversing);
    EXPECT_FALSE(driver->isSteeringLocked);
}

// The mirror of the previous test: the same steering of 0.3 gives -1 when reversing began on the
// right half of the road.
TEST_F(DriverTest, ReversingFromTheRightHalfLocksTheOtherWay) {
    Track({{0, 0, -20}});
    AiCar({0, 0, 0});
    world.Frame(0);
    driver->AICurrentRoadPosition = eAIRoadPosition::Right;
    driver->ReverseTimeRoadPosition = eAIRoadPosition::Right;
    // Puts the driver in the middle of reversing by hand, so the step goes on with it instead of
    // starting it and recording the road position itself.
    driver->AIReversing = true;
    driver->VelmoraSteer = 0.3f;
    driver->WillReCalculate = false;
    driver->CalculateRoute();
    EXPECT_FLOAT_EQ(driver->VelmoraSteer, -1);
}

// With the way back blocked the driver leaves by going forward, keeping the side it was steering
// to: -0.2 becomes -1 at full throttle, even though the target is behind.
TEST_F(DriverTest, BlockedReversingDrivesForwardAtFullLockUntilTheTargetIsFarAhead) {
    Track({{0, 0, -20}, {0, 0, 100}});
    GameObject* car = AiCar({0, 0, 0});
    world.Frame(0);
    driver->ReverseLockedbyObstacle = true;
    driver->VelmoraSteer = -0.2f;
    driver->CalculateRoute();
    EXPECT_FALSE(driver->AIReversing) << "no new reversing while blocked";
    EXPECT_FLOAT_EQ(driver->VelmoraSteer, -1);
    EXPECT_FLOAT_EQ(driver->VelmoraThrottle, 1);
    // Aims at the waypoint at z = 100; with the car moved to z = 50 the target is 50 m ahead, past
    // the 25 m at which the lock ends.
    driver->currentWaypoint = 1;
    driver->WillReCalculate = true;
    car->transform().SetPosition({0, 0, 50});
    driver->CalculateRoute();
    EXPECT_FALSE(driver->ReverseLockedbyObstacle) << "cleared with the target 50 m ahead";
}

// Runs one small steering angle through the smoothing modes in turn. The modes share one driver,
// so the order of the blocks matters: each builds on the settings left by the one before.
TEST_F(DriverTest, SmoothingModesShapeTheSteering) {
    Track({{3, 0, 40}});
    AiCar({0, 0, 0});
    world.Frame(0);
    // The route step is called outside a frame here, and the gains multiply by the frame time, so
    // it needs a known value other than the 0 passed to Frame.
    world.time.deltaTime = 0.02f;
    // No escape offset: the target is the waypoint itself.
    driver->WillReCalculate = false;
    driver->EscapeDistance = 0;
    const Vec3 r(3, 0, 40);
    // The sideways share of the direction to the target, 3 / 40.1 = 0.075. The two asserts below
    // keep it in the range the driver treats as a small angle.
    const float s = r.x / engine::Magnitude(r);
    ASSERT_GT(s, 0);
    ASSERT_LT(s, 0.25f);

    // Small angles: scaled by dt x a gain in [10, 20] when not lerping.
    driver->UseLerp = false;
    driver->CalculateRoute();
    // The gain is random, so only its range can be checked: 0.075 x 0.02 x 10 = 0.015 up to 0.075
    // x 0.02 x 20 = 0.030.
    EXPECT_GE(driver->VelmoraSteerFirst, s * 0.02f * 10 - 1e-6f);
    EXPECT_LE(driver->VelmoraSteerFirst, s * 0.02f * 20 + 1e-6f);

    // Lerping leaves small angles alone.
    driver->UseLerp = true;
    driver->CalculateRoute();
    EXPECT_NEAR(driver->VelmoraSteerFirst, s, 1e-6f);

    // Frame-rate bands without their data fail the step.
    driver->SteerSmoothingReleaseCoef = 0.01f;
    driver->SteerSmoothingMode = Velmora::eSteerSmoothingMode::FPSBased;
    // The data is still null at this point, and the mode reports that by throwing instead of
    // steering without smoothing.
    EXPECT_THROW(driver->CalculateRoute(), std::exception);
    auto data = std::make_shared<Velmora::SmootingData>();
    data->m_45_60FPS = std::make_shared<Velmora::SmoothingBase>();
    // Equal ends leave the random gain one possible value, so the result can be compared exactly:
    // 0.075 x 0.02 x 5 = 0.0075.
    data->m_45_60FPS->Min = data->m_45_60FPS->Max = 5;
    driver->FPSBasedSmoothingdata = data;
    // Selects the 45 to 60 band, the only one filled in; its upper end belongs to it.
    manager->WorkingFPS = 60;
    driver->CalculateRoute();
    EXPECT_NEAR(driver->VelmoraSteerFirst, s * 0.02f * 5, 1e-6f);

    // Basic: blends from the previous value, restarting at 0 when the side flips.
    driver->SteerSmoothingMode = Velmora::eSteerSmoothingMode::Basic;
    // Opposite in sign to the target steering, which forces the restart from 0. The result must
    // then lie between 0 and the target value.
    driver->VelmoraSteerFirst = -0.5f;
    driver->CalculateRoute();
    EXPECT_GE(driver->VelmoraSteerFirst, 0);
    EXPECT_LE(driver->VelmoraSteerFirst, s);
}

// The first two cars are both about 15.03 m from the waypoint, outside the 10 to 13 m band, so
// distance alone would switch neither. Only the line across the road tells them apart. The third
// is past the line but 65 m away, too far to count.
TEST_F(DriverTest, AWaypointTheCarHasRunPastCountsAsReachedWhereverItIsAcrossTheRoad) {
    // The path runs along +z; waypoint 0's line across the road is z = 30.
    struct Case {
        const char* name;
        Vec3 car;
        int expected;
    } cases[] = {
        {"wide of it and past its line", {15, 0, 31}, 1},
        {"wide of it, short of its line", {15, 0, 29}, 0},
        {"past its line but far away", {65, 0, 31}, 0},
    };
    Track({{0, 0, 30}, {0, 0, 60}, {0, 0, 90}});
    for (int i = 0; i < 3; ++i) Waypoint(i)->LeftWide = Waypoint(i)->RightWide = 0;  // no escape offset
    GameObject* car = AiCar({0, 0, 0});
    world.Frame(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case moves the driver on to waypoint 1, so each case has to start from 0
        // again.
        driver->currentWaypoint = 0;
        driver->WillReCalculate = true;
        car->transform().SetPosition(c.car);
        driver->CalculateRoute();
        EXPECT_EQ(driver->currentWaypoint, c.expected);
    }
}

// A positive offset goes left. The room on a side is its width less 1.5 m, never below 0, and the
// offset is held to that room and to 4.5 m. So 10 with a left width of 5 gives 3.5, -10 with a
// right width of 9 has 7.5 of room but stops at 4.5, and 1 with a width of 1 has no room at all.
TEST_F(DriverTest, TheEscapeOffsetMovesTheTargetAcrossTheRoadAndKeepsItOnTheRoad) {
    // The path runs along +z, so the road's left is -x. The offset stays a
    // margin inside the road's edge and no further than a pass needs.
    struct Case {
        float escape, leftWide, rightWide;
        float x;  // of the target
    } cases[] = {
        {2, 8, 8, -2},       // to the left
        {-2, 8, 8, 2},       // to the right
        {10, 5, 8, -3.5f},   // held 1.5 m inside the left edge
        {-10, 8, 9, 4.5f},   // never more than 4.5 m off the line
        {1, 1, 8, 0},        // no room on that side
    };
    Track({{0, 0, 40}, {0, 0, 80}, {0, 0, 120}});
    AiCar({0, 0, 0}, 0, [](Velmora_Racer_Pro_AI& d) { d.UseSteerSmoothing = false; });
    world.Frame(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escape);
        Waypoint(0)->LeftWide = c.leftWide;
        Waypoint(0)->RightWide = c.rightWide;
        driver->currentWaypoint = 0;
        driver->WillReCalculate = true;
        driver->CalculateRoute();  // reads the waypoint's widths
        // Set between the two calls: the widths must already be in the driver when the offset is
        // applied, and the second call is the one that moves the target.
        driver->EscapeDistance = c.escape;
        driver->CalculateRoute();
        EXPECT_NEAR(driver->ProbableWaypointPositionNew.x, c.x, 1e-4f);
        EXPECT_NEAR(driver->ProbableWaypointPositionNew.z, 40, 1e-4f) << "not moved along the road";
    }
}

// The same target behind is handled by speed: at 50 km/h the car only brakes, at 5 km/h it starts
// to reverse. The list of start speeds gains an entry only when reversing really begins.
TEST_F(DriverTest, ACarRollingForwardsBrakesForATargetBehindAndReversesOnlyAtWalkingPace) {
    Track({{0, 0, -20}, {0, 0, -100}});
    GameObject* car = AiCar({0, 0, 0}, 0, [](Velmora_Racer_Pro_AI& d) { d.UseSteerSmoothing = false; });
    world.Frame(0);
    // The body's velocity and CarSpeedKm are set together because no physics step runs here to
    // measure one from the other.
    BodyOf(car)->SetVelocity({0, 0, 50 / 3.6f});
    driver->CarSpeedKm = 50;
    driver->CalculateRoute();
    EXPECT_FALSE(driver->AIReversing);
    EXPECT_FALSE(driver->IsReversing);
    EXPECT_FLOAT_EQ(driver->VelmoraThrottle, -1) << "full brake";
    EXPECT_TRUE(driver->IsBraking);
    EXPECT_TRUE(driver->reversingStartSpeedsKmh.empty());

    BodyOf(car)->SetVelocity({0, 0, 5 / 3.6f});
    driver->CarSpeedKm = 5;
    driver->CalculateRoute();
    EXPECT_TRUE(driver->AIReversing);
    ASSERT_EQ(driver->reversingStartSpeedsKmh.size(), 1u);
    EXPECT_NEAR(driver->reversingStartSpeedsKmh[0], 5, 1e-3f);
}

// Covers the two sources of braking separately. For the target at (30, 10) the forward share is
// only 10 / 31.6 = 0.32, which the lift for steering uses up.
TEST_F(DriverTest, BrakingFactorsBrakeEvenWhenTheTurnHasLiftedTheThrottleBelowZero) {
    // A waypoint far to the side at speed: the lift for steering takes the
    // throttle below zero. A braking factor (below zero) multiplied into that
    // would turn it into throttle.
    struct Case {
        const char* name;
        float speedKmh;
        bool zones, softFlag, hardFlag;
    } cases[] = {
        {"soft zone", 60, true, false, false},
        {"hard zone", 100, true, false, false},
        {"the brain's soft braking", 60, false, true, false},
        {"the brain's hard braking", 60, false, false, true},
    };
    Track({{30, 0, 10}});
    AiCar({0, 0, 0}, 0, [](Velmora_Racer_Pro_AI& d) { d.UseSteerSmoothing = false; });
    world.Frame(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A soft speed of 0 switches the zones off, so the last two cases can brake only through
        // the flags.
        Waypoint(0)->SoftBrakeSpeed = c.zones ? 50 : 0;
        Waypoint(0)->HardBrakeSpeed = c.zones ? 80 : 0;
        driver->CarSpeedKm = c.speedKmh;
        driver->AISoftBraking = c.softFlag;
        driver->AIHardBraking = c.hardFlag;
        driver->WillReCalculate = true;
        driver->CalculateRoute();
        // Without a sharp turn the throttle would not drop below zero before the factor, and the
        // case would not test what it is for.
        ASSERT_GT(std::fabs(driver->VelmoraSteer), 0.3f) << "the turn is sharp";
        EXPECT_LT(driver->VelmoraThrottle, 0);
        EXPECT_TRUE(driver->IsBraking);
    }
}

// Pairs each influence at low speed with the same one on the move, where it does act. In the last
// case the target asks for 0.71 to the right and the avoidance for -1.4; added up, the car would
// steer left, away from its target.
TEST_F(DriverTest, AtWalkingPaceTheCarDrivesOffTowardItsTarget) {
    // Below 10 km/h neither the brain's braking flags, nor its avoidance
    // steering, nor the lift for a sharp turn hold the car where it stands.
    struct Case {
        const char* name;
        Vec3 target;
        float speedKmh, steerFactor;
        bool softFlag;
        bool drives;
    } cases[] = {
        {"braking flag at walking pace", {0, 0, 40}, 5, 0, true, true},
        {"braking flag on the move", {0, 0, 40}, 30, 0, true, false},
        {"target far to the side from a standstill", {30, 0, 5}, 0, 0, false, true},
        {"target far to the side at speed", {30, 0, 5}, 60, 0, false, false},
        {"avoidance steering away from the target at a standstill", {20, 0, 20}, 0, -1.4f, false, true},
    };
    Track({{0, 0, 40}});
    GameObject* car = AiCar({0, 0, 0}, 0, [](Velmora_Racer_Pro_AI& d) { d.UseSteerSmoothing = false; });
    world.Frame(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        waypointContainer->transform().GetChild(0)->SetPosition(c.target);
        Waypoint(0)->LeftWide = Waypoint(0)->RightWide = 0;
        car->transform().SetPosition({0, 0, 0});
        driver->CarSpeedKm = c.speedKmh;
        driver->SteerFactor = c.steerFactor;
        driver->AISoftBraking = c.softFlag;
        driver->WillReCalculate = true;
        driver->CalculateRoute();
        if (c.drives) {
            EXPECT_GT(driver->VelmoraThrottle, 0.1f);
            EXPECT_FALSE(driver->IsBraking);
            // Only targets off to the side have a direction to check; straight ahead the steering
            // may be 0.
            if (c.target.x > 0) {
                EXPECT_GT(driver->VelmoraSteer, 0) << "toward the target";
            }
        } else {
            EXPECT_LE(driver->VelmoraThrottle, 0);
        }
    }
}

// The target is straight ahead, so all steering comes from the factor of 1.2. The limit does not
// touch it at 10 km/h, cuts it to 0.95 at 50 and to 0.4 at 90, and falls no further: 160 km/h
// gives 0.4 as well.
TEST_F(DriverTest, AtRacingSpeedTheSteeringIsHeldShortOfFullLock) {
    // An avoidance reflex of 1.2 on a straight: unlimited at walking pace,
    // a hard turn's worth at speed.
    struct Case {
        float speedKmh, steer;
    } cases[] = {{10, 1.2f}, {50, 0.95f}, {90, 0.4f}, {160, 0.4f}};
    Track({{0, 0, 40}});
    AiCar({0, 0, 0}, 0, [](Velmora_Racer_Pro_AI& d) { d.UseSteerSmoothing = false; });
    world.Frame(0);
    Waypoint(0)->LeftWide = Waypoint(0)->RightWide = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speedKmh);
        driver->CarSpeedKm = c.speedKmh;
        driver->SteerFactor = 1.2f;
        driver->WillReCalculate = true;
        driver->CalculateRoute();
        EXPECT_NEAR(driver->VelmoraSteer, c.steer, 1e-4f);
    }
}

// The lock has a second way to end besides distance: rolling forward toward the target. At 10 km/h
// it is still held, at 30 km/h it is released.
TEST_F(DriverTest, DrivingOutOfABlockedSpotTheFullLockEndsOnceTheCarRollsTowardItsTarget) {
    struct Case {
        float forwardKmh;
        bool locked;
    } cases[] = {{10, true}, {30, false}};
    Track({{0, 0, 20}});  // ahead, but too close for the lock's own end (25 m)
    GameObject* car = AiCar({0, 0, 0});
    world.Frame(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forwardKmh);
        // Set again for each case, because the step clears it when the lock ends.
        driver->ReverseLockedbyObstacle = true;
        driver->VelmoraSteer = -0.2f;
        BodyOf(car)->SetVelocity({0, 0, c.forwardKmh / 3.6f});
        driver->CarSpeedKm = c.forwardKmh;
        driver->CalculateRoute();
        EXPECT_EQ(driver->ReverseLockedbyObstacle, c.locked);
        if (c.locked) EXPECT_FLOAT_EQ(std::fabs(driver->VelmoraSteer), 1);
        else EXPECT_LT(std::fabs(driver->VelmoraSteer), 1) << "steering for the target again";
    }
}

// --- stuck check and recovery ---

class RecoveryTest : public DriverFixture {
protected:
    GameObject* car = nullptr;
    void SetUp() override {
        DriverFixture::SetUp();
        // Yaw 90 turns the waypoints to face +x while the car starts facing +z, so a recovery that
        // forgot the rotation would show.
        Track({{0, 0, 20}, {30, 0, 40}, {0, 0, 60}}, 90);
        // Heading for waypoint 2 means that waypoint 1, at (30, 0, 40), was passed last. The car
        // starts well away from it, so being put back is easy to tell from staying.
        car = AiCar({10, 0, 0}, 0, [](Velmora_Racer_Pro_AI& d) { d.currentWaypoint = 2; });
        manager->IsRaceStarted = true;
        reg->IsRacerStarted = true;
    }
};

// The car has no velocity, so its stuck time runs from the start. The two runs end at 1.9 s and
// 2.1 s, one on each side of the limit of two seconds.
TEST_F(RecoveryTest, ACarStandingMoreThanTwoSecondsIsPutBackOnTheWaypointItLastPassed) {
    Run(1.9f);
    EXPECT_NEAR(car->transform().position().x, 10, 1e-3f) << "not yet";
    EXPECT_TRUE(controller->gear == 1);
    Run(0.2f);
    const Vec3 expected = Vec3(30, 0, 40) + Vec3(0.1f, 0.1f, 0);
    EXPECT_NEAR(engine::Distance(car->transform().position(), expected), 0, 1e-3f);
    EXPECT_NEAR(glm::dot(car->transform().forward(), Vec3(1, 0, 0)), 1, 1e-4f) << "facing along the waypoint";
    EXPECT_NEAR(engine::Magnitude(BodyOf(car)->velocity()), 0, 1e-3f);
    // The controller starts in gear 1, so the 2 comes from the recovery.
    EXPECT_EQ(controller->gear, 2);
    // The recovery came at about 2.0 s and the run ended at 2.1 s, so only the time since then may
    // have gathered.
    EXPECT_LT(driver->StuckResetTimer, 0.1f) << "the stuck timer started again from 0";
    EXPECT_EQ(driver->currentLayerCache, "AI");
    EXPECT_TRUE(driver->layerChangeStarted);
    EXPECT_EQ(driver->recoveryCount, 1);
    EXPECT_EQ(car->layer, kAiLayer) << "the root keeps its layer";
    EXPECT_EQ(car->transform().Find("Body")->gameObject().layer, kIgnoreLayer);
    EXPECT_EQ(car->transform().Find("_DistancePoint")->gameObject().layer, kIgnoreLayer);
}

TEST_F(RecoveryTest, ARecoveryEndsTheReverseLock) {
    // Locked by an obstacle behind, the driver holds full steering until its
    // target is 25 m ahead; put back 20 m short of the target, a kept lock
    // would never end.
    world.Frame(0);
    // Both forms of RecoverCar have to clear the lock, so it is set anew before each.
    for (bool withTarget : {false, true}) {
        SCOPED_TRACE(withTarget ? "onto a given transform" : "onto the waypoint last passed");
        driver->ReverseLockedbyObstacle = true;
        driver->isSteeringLocked = true;
        if (withTarget) {
            GameObject* spot = world.CreateGameObject("Spot");
            spot->transform().SetPosition({0, 0, 40});
            driver->RecoverCar(&spot->transform());
        } else {
            driver->RecoverCar();
        }
        EXPECT_FALSE(driver->ReverseLockedbyObstacle);
        EXPECT_FALSE(driver->isSteeringLocked);
    }
}

TEST_F(RecoveryTest, ThePartsReturnToTheirLayerAfterSevenSeconds) {
    Run(2.1f);
    ASSERT_EQ(car->transform().Find("Body")->gameObject().layer, kIgnoreLayer);
    // Driving again, so no second recovery.
    BodyOf(car)->SetVelocity({10, 0, 0});
    // The recovery came at about 2 s, so this ends some 6.9 s after it, just before the layer
    // change runs out; the 0.3 s that follow take it past 7 s.
    Run(6.8f);
    EXPECT_EQ(car->transform().Find("Body")->gameObject().layer, kIgnoreLayer);
    Run(0.3f);
    EXPECT_EQ(car->transform().Find("Body")->gameObject().layer, kAiLayer);
}

// Each case has a single reason that rules out a recovery. All four flags are assigned every time,
// so nothing carries over from the case before.
TEST_F(RecoveryTest, ACarOutOfTheRacingIsNeverPutBack) {
    struct Case {
        const char* name;
        bool started, finished, destroyed, raceOver;
    } cases[] = {
        {"not started", false, false, false, false},
        {"finished", true, true, false, false},
        {"destroyed", true, false, true, false},
        {"race over", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reg->IsRacerStarted = c.started;
        reg->IsRacerFinished = c.finished;
        reg->IsRacerDestroyed = c.destroyed;
        game::MainVariables::raceFinished = c.raceOver;
        car->transform().SetPosition({10, 0, 0});
        BodyOf(car)->SetVelocity(Vec3(0));
        // Well over the two seconds after which a car still in the race would be put back.
        Run(3);
        EXPECT_NEAR(car->transform().position().x, 10, 1e-3f);
        EXPECT_FALSE(driver->layerChangeStarted);
        EXPECT_EQ(driver->recoveryCount, 0);
    }
}

TEST_F(RecoveryTest, HeadingForTheFirstWaypointTheCarGoesBackBeforeTheLineAndTheTargetFormPutsItInNeutral) {
    world.Frame(0);
    // On a circuit the waypoint last passed is the last one, before the finish
    // line: on the first one the car would skip the line and lose its lap.
    manager->RaceType = Velmora::RaceTypeEnum::Circuit;
    driver->currentWaypoint = 0;
    driver->RecoverCar();
    EXPECT_NEAR(engine::Distance(car->transform().position(), Vec3(0.1f, 0.1f, 60)), 0, 1e-3f);
    // A sprint's first waypoint has nothing before it.
    manager->RaceType = Velmora::RaceTypeEnum::Sprint;
    // Set again because a recovery also moves the driver's target to the waypoint after the spot.
    driver->currentWaypoint = 0;
    driver->RecoverCar();
    EXPECT_NEAR(engine::Distance(car->transform().position(), Vec3(0.1f, 0.1f, 20)), 0, 1e-3f);

    GameObject* spot = world.CreateGameObject("Spot");
    spot->transform().SetPosition({5, 0, 5});
    // Emptied so that the count below covers only what the target form sends to the car.
    controller->drives.clear();
    driver->IsReversing = true;
    driver->RecoverCar(&spot->transform());
    EXPECT_NEAR(engine::Distance(car->transform().position(), Vec3(5.1f, 0.1f, 5)), 0, 1e-3f);
    // The waypoint form leaves the car in gear 2, so this form must change it to 1 itself.
    EXPECT_EQ(controller->gear, 1);
    ASSERT_EQ(controller->drives.size(), 1u);
    EXPECT_TRUE(controller->drives[0].handbrake);
    EXPECT_TRUE(controller->previouslyReversed);
    EXPECT_FALSE(driver->IsReversing);
}

// --- where a recovery puts the car ---

class RecoverySpotTest : public DriverFixture {
protected:
    // The car stands 8 m beside the road between waypoints 5 and 6, away from every spot, so its
    // position alone tells whether and where it was put back.
    GameObject* car = nullptr;
    void SetUp() override {
        DriverFixture::SetUp();
        // A straight along +z, a waypoint every 20 m (0 at z = 0 ... 7 at z = 140).
        std::vector<Vec3> points;
        for (int i = 0; i < 8; ++i) points.push_back({0, 0, 20.0f * i});
        Track(points);
        car = AiCar({8, 0, 110}, 0, [](Velmora_Racer_Pro_AI& d) {
            d.currentWaypoint = 6;  // last passed: 5, at z = 100
            d.layerChangeTimerValue = 0.5f;
        });
        manager->IsRaceStarted = true;
        reg->IsRacerStarted = true;
        world.Frame(0);
    }
    /// Another car of the race (no driver) at `pos`; its progress tracker
    /// is on, as on every racing car (the driver looks for cars by it).
    GameObject* Other(const Vec3& pos) {
        return Car("Other", pos, 0, false, [](GameObject& c) { c.AddComponent<Racer_Register>(); });
    }
    Vec3 SpotOf(int waypoint) const { return Vec3(0.1f, 0.1f, 20.0f * waypoint); }
};

// The search starts at the waypoint last passed and goes back one at a time. A car at z = 75 rules
// out both waypoint 5 and waypoint 4, leaving 3 at z = 60. In the last case waypoints 1 and 0 are
// empty and still not used, so the search has a limited reach.
TEST_F(RecoverySpotTest, TheCarIsPutBackOnTheNearestFreeSpotBackAlongThePathOrWaits) {
    struct Case {
        const char* name;
        std::vector<Vec3> others;
        int spot;  // -1: nowhere free, the car waits
    } cases[] = {
        {"the waypoint last passed is free", {}, 5},
        {"a car on it", {{0, 0, 101}}, 4},
        {"a car coming up the road behind it and the next one back", {{2, 0, 75}}, 3},
        {"every spot within reach taken", {{0, 0, 100}, {0, 0, 80}, {0, 0, 60}, {0, 0, 40}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> others;
        for (const Vec3& p : c.others) others.push_back(Other(p));
        car->transform().SetPosition({8, 0, 110});
        driver->currentWaypoint = 6;
        // The count grows over the cases, so each compares with its own starting value.
        const int recoveries = driver->recoveryCount;
        driver->RecoverCar();
        if (c.spot < 0) {
            // Waiting must leave position, count and target untouched, so that a later try starts
            // from the same state.
            EXPECT_NEAR(engine::Distance(car->transform().position(), Vec3(8, 0, 110)), 0, 1e-3f);
            EXPECT_EQ(driver->recoveryCount, recoveries);
            EXPECT_EQ(driver->currentWaypoint, 6);
        } else {
            EXPECT_NEAR(engine::Distance(car->transform().position(), SpotOf(c.spot)), 0, 1e-3f);
            EXPECT_EQ(driver->recoveryCount, recoveries + 1);
            EXPECT_EQ(driver->currentWaypoint, c.spot + 1) << "heading for the waypoint after the spot";
        }
        for (GameObject* o : others) world.Destroy(o);
        // Destroyed objects go at the end of a frame; without this one the old cars would still
        // block spots in the next case.
        world.Frame(0);
    }
}

// Waypoint 0 is taken and nothing lies before it. Wrapping round to waypoint 7 would move the car
// almost a whole lap along the path, so it waits instead.
TEST_F(RecoverySpotTest, NearTheStartTheSpotsNeverGoBackPastTheFirstWaypoint) {
    driver->currentWaypoint = 1;  // last passed: 0
    Other({0, 0, 1});
    driver->RecoverCar();
    EXPECT_NEAR(engine::Distance(car->transform().position(), Vec3(8, 0, 110)), 0, 1e-3f)
        << "not onto the end of the lap";
    EXPECT_EQ(driver->recoveryCount, 0);
}

TEST_F(RecoverySpotTest, TheCarsItWasTangledWithGetTheirStuckWaitAnew) {
    // AiCar overwrites the fixture's driver and reg with those of the newest car, so each driver
    // is saved before the next car is built.
    Velmora_Racer_Pro_AI* mine = driver;
    GameObject* beside = AiCar({4, 0, 110});
    // AiCar switches the register off, and the driver finds other cars through it, so it has to be
    // on for this car to be noticed.
    reg->SetEnabled(true);
    Velmora_Racer_Pro_AI* besideDriver = driver;
    AiCar({0, 0, 140});
    reg->SetEnabled(true);
    Velmora_Racer_Pro_AI* farDriver = driver;
    world.Frame(0);
    // Both waits are already past the limit. The neighbour 4 m away gets its wait cleared, giving
    // it time to drive off now that the spot beside it is free; the car about 31 m away keeps its
    // own.
    besideDriver->StuckResetTimer = 2.5f;
    farDriver->StuckResetTimer = 2.5f;
    mine->RecoverCar();
    ASSERT_EQ(mine->recoveryCount, 1);
    EXPECT_FLOAT_EQ(besideDriver->StuckResetTimer, 0);
    EXPECT_FLOAT_EQ(farDriver->StuckResetTimer, 2.5f);
    EXPECT_NEAR(beside->transform().position().x, 4, 1e-3f) << "the other car stays where it is";
}

// Two conditions end the ghosting: the time, 0.5 s here, and no car overlapping. The whole test
// runs 1.1 s, below the two seconds of the stuck check, so no second recovery restarts the time.
TEST_F(RecoverySpotTest, AGhostedCarIsSolidAgainOnlyOnceNoCarOverlapsIt) {
    driver->RecoverCar();
    ASSERT_TRUE(driver->IsGhosted());
    GameObject* other = Other(SpotOf(5) + Vec3(2, 0, 0));
    Run(1.0f);  // twice the ghosting time
    EXPECT_TRUE(driver->IsGhosted());
    EXPECT_EQ(car->transform().Find("Body")->gameObject().layer, kIgnoreLayer);
    other->transform().SetPosition(SpotOf(5) + Vec3(0, 0, 30));
    // Much shorter than the ghosting time: that has already run out, and the car was only waiting
    // for the other one to leave.
    Run(0.1f);
    EXPECT_FALSE(driver->IsGhosted());
    EXPECT_EQ(car->transform().Find("Body")->gameObject().layer, kAiLayer);
}

}  // namespace
}  // namespace ai_test
