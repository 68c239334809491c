// The player's input adapter answering the car's input request: the race
// phase and the gearbox, the pedals with and without auto-throttle, tilt
// gain, inversion and clamping, the steering schemes with keys, pad and the
// on-screen controls at once, the gear items, and finding the touch manager.
#include <gtest/gtest.h>

#include "carvex/car_defs.hpp"
#include "carvex/car_factory.hpp"
#include "carvex/drivetrain.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/progress/main.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/carvex/carvex20_human_controller.hpp"
#include "velmora/carvex/carvex20_human_mobile_controller.hpp"
#include "velmora/carvex/carvex20_touch_drive.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/race/racer_register.hpp"
#include "velmora/touchdrive/touch_drive_manager.hpp"
#include "velmora/touchdrive/touch_item_base.hpp"
#include "../race/race_test_support.hpp"

namespace {

using engine::Input;
using Velmora::Carvex20_TouchDrive;
using Velmora::TouchItemBase;

// Puts a real car into a small world with a race manager, a finish record and the adapter under
// test. Tests set the race flags, the on-screen controls and the raw input by hand, then ask for
// one answer. The input layer and the progress classes keep their state outside the fixture, so
// both SetUp and TearDown reset them; otherwise a held key or a turned wheel would leak into the
// next test.
class TouchDriveAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetHeadless(true);
        engine::Layers::ResetToProjectDefaults();
        Input::Reset();
        game::MainVariables::ResetForTests();
        game::Main::ResetForTests();
        manager = world.CreateGameObject("_RaceManager")->AddComponent<Velmora::Race_Manager>();
        Carvex::CarOptions options;
        // Without the factory's own controller, the only input adapters on the car are the ones
        // added by the fixture or by a test.
        options.addController = false;
        car = Carvex::CreateCar(world, Carvex::LoadCarDef("car1"), {0, 0.5f, 0}, engine::IdentityQuat(), options);
        record = car->AddComponent<Velmora::Racer_Register>();
        drivetrain = car->GetComponent<Carvex::Drivetrain>();
        adapter = car->AddComponent<Carvex20_TouchDrive>();
    }
    void TearDown() override {
        Input::Reset();
        game::MainVariables::ResetForTests();
        game::Main::ResetForTests();
    }
    /// The plain touch manager with Brake, SteerLeft, SteerRight, ShiftUp and ShiftDown items.
    void MakeTouchManager(bool withBrake = true) {
        // The kit and its items are built inside one BeginBuild/EndBuild bracket, so the entries
        // are filled in before the build ends. The items are children of the kit's object.
        world.BeginBuild();
        engine::GameObject* kit = world.CreateGameObject(Carvex20_TouchDrive::kManagerName);
        auto* m = kit->AddComponent<Velmora::TouchDriveManager>();
        auto item = [&](const char* name) {
            return world.CreateGameObject(name, &kit->transform())->AddComponent<TouchItemBase>();
        };
        // With withBrake false both the manager's entry and the fixture's brake pointer are left
        // unset, so such a test must not touch brake.
        if (withBrake) m->Brake = brake = item("Brake");
        m->SteerLeft = left = item("SteerLeft");
        m->SteerRight = right = item("SteerRight");
        m->ShiftUp = shiftUp = item("ShiftUp");
        m->ShiftDown = shiftDown = item("ShiftDown");
        world.EndBuild();
    }
    /// One input request, as the car makes it (the current gear comes in as the target).
    Carvex::DriverInput Request() {
        // The answer is only returned, never applied to the drivetrain. A gear step seen here is
        // therefore not kept: two calls in a row both start from the same current gear.
        Carvex::DriverInput in;
        in.targetGear = drivetrain->gear();
        adapter->GetDriverInput(in);
        return in;
    }
    // Starts the race and puts the car in first, which skips the step from neutral into first gear
    // that the first test checks.
    void Racing() {
        manager->IsRaceStarted = true;
        drivetrain->SetGear(Carvex::kFirstGear);
    }
    /// Lets real time pass for the keyboard axes (no frames run).
    void PassRealTime(double seconds) {
        // Only the unscaled clock moves, and the axis is read after every 0.1 s so that its ramp
        // can follow in small steps. The sum of ten times 0.1 falls just short of 1.0 in a double,
        // so PassRealTime(1.0) makes eleven steps, about 1.1 s.
        for (double t = 0; t < seconds; t += 0.1) {
            world.time.unscaledTime += 0.1;
            Input::GetAxis("Horizontal");
        }
    }

    engine::World world;
    race_test::LogCapture log;
    Velmora::Race_Manager* manager = nullptr;
    engine::GameObject* car = nullptr;
    Velmora::Racer_Register* record = nullptr;
    Carvex::Drivetrain* drivetrain = nullptr;
    Carvex20_TouchDrive* adapter = nullptr;
    TouchItemBase *brake = nullptr, *left = nullptr, *right = nullptr, *shiftUp = nullptr, *shiftDown = nullptr;
};

TEST_F(TouchDriveAdapterTest, TheCarWaitsInNeutralUntilTheStartThenDrivesOffWithItsGearbox) {
    MakeTouchManager();
    // The test needs a gearbox that starts out automatic, since it checks that this setting is
    // switched off for the wait, remembered and put back.
    ASSERT_TRUE(drivetrain->automatic);
    Carvex::DriverInput in = Request();
    EXPECT_EQ(in.targetGear, Carvex::kNeutralGear);
    EXPECT_FALSE(drivetrain->automatic);  // the engine may rev, the car stays
    // The setting from before the wait is kept here, and the first request after the start
    // restores it.
    EXPECT_TRUE(adapter->previousAutomaticValue);

    manager->IsRaceStarted = true;  // still in neutral: the throttle puts it in first
    game::Main::setThrottle(1);
    in = Request();
    EXPECT_TRUE(drivetrain->automatic);
    EXPECT_EQ(in.targetGear, Carvex::kFirstGear);
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.handbrake, 0.0f);

    // Across the line: neutral again; once the whole race is over auto-throttle goes off.
    adapter->AutoThrottle = true;
    // This finishes the player alone. Neutral follows at once, but auto-throttle must survive
    // until the manager reports the whole race as finished.
    record->IsRacerFinished = true;
    EXPECT_EQ(Request().targetGear, Carvex::kNeutralGear);
    EXPECT_TRUE(adapter->AutoThrottle);
    manager->IsRaceFinished = true;
    Request();
    EXPECT_FALSE(adapter->AutoThrottle);
}

TEST_F(TouchDriveAdapterTest, AutoThrottleDrivesUnlessTheBrakeItemIsHeldAndAnEmptyBrakeEntryBrakes) {
    MakeTouchManager();
    Racing();
    adapter->AutoThrottle = true;
    Carvex::DriverInput in = Request();
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.brake, 0.0f);
    // Holding the brake item swaps the two pedals completely: throttle goes from 1 to 0 and brake
    // from 0 to 1, with no overlap.
    brake->SetIsPressed(true);
    in = Request();
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.brake, 1.0f);
    brake->SetIsPressed(false);
    EXPECT_EQ(Request().throttle, 1.0f);
}

TEST_F(TouchDriveAdapterTest, WithoutABrakeItemAutoThrottleOnlyBrakes) {
    // An empty Brake entry counts as held, the opposite of an empty ShiftUp entry, which counts as
    // not pressed. A kit without a brake therefore stands on the brake for as long as
    // auto-throttle is on.
    MakeTouchManager(/*withBrake=*/false);
    Racing();
    adapter->AutoThrottle = true;
    const Carvex::DriverInput in = Request();
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.brake, 1.0f);
}

TEST_F(TouchDriveAdapterTest, OnScreenPedalsReplaceTheKeysOnlyWhilePressed) {
    MakeTouchManager();
    Racing();
    // Binds Throttle to pad axis 5 and to no key, so the trigger value fed in below is the only
    // device behind it.
    Input::SetAxis({"Throttle", {}, {}, 5, false, true, {}, {}});
    Input::OnGamepadAxis(5, 1.0f);  // the pad's trigger held
    EXPECT_EQ(Request().throttle, 1.0f);
    game::Main::setThrottle(0);
    EXPECT_EQ(Request().throttle, 1.0f);  // a released pedal leaves the trigger's value
    // The trigger is let go first, so the zero throttle expected below can come neither from the
    // pad nor from the released on-screen pedal.
    Input::OnGamepadAxis(5, 0.0f);
    game::Main::setBrake(1);
    const Carvex::DriverInput in = Request();
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.brake, 1.0f);
}

TEST_F(TouchDriveAdapterTest, TiltSteersWithItsGainAndDirectionWithinFullLock) {
    MakeTouchManager();
    Racing();
    // The scheme numbers used in these tests are 0 for the wheel, 1 for tilt and 2 for the
    // buttons.
    adapter->SetSteeringScheme(1);
    struct Case {
        float x, y;
        bool useX, invert;
        float sensitivity, steer;
    };
    // The expected values follow component / 1.2 * sensitivity, negated when inverted and then
    // clamped to -1..1. For example 0.3 / 1.2 * 2 = 0.5, while 1.5 / 1.2 = 1.25 is cut to 1. In
    // the last case x is 0.9, which would give full lock if it were read instead of y.
    const Case cases[] = {
        {0.6f, 0, true, false, 1, 0.5f},
        {0.6f, 0, true, true, 1, -0.5f},
        {-0.3f, 0, true, false, 1, -0.25f},
        {1.5f, 0, true, false, 1, 1.0f},    // beyond 1.2 g: full lock
        {-2.0f, 0, true, true, 1, 1.0f},
        {0.3f, 0, true, false, 2, 0.5f},    // twice the gain
        {0.9f, 0.3f, false, false, 2, 0.5f},  // the y component
    };
    for (const Case& c : cases) {
        adapter->UseXAxis = c.useX;
        adapter->InvertAxis = c.invert;
        adapter->SteeringSensitivity = c.sensitivity;
        Input::OnAccelerometer(c.x, c.y, -0.8f);
        EXPECT_NEAR(Request().steer, c.steer, 1e-5) << c.x << " " << c.y << " invert " << c.invert;
    }
}

TEST_F(TouchDriveAdapterTest, AKeySteersWhileTheWheelIsCentredAndTheWheelTakesOverWhenTurned) {
    MakeTouchManager();
    Racing();
    adapter->SetSteeringScheme(0);
    Input::OnKey("Right", true);
    // The Horizontal axis ramps towards a held key, so it needs time to reach its full value of 1
    // before the exact comparison.
    PassRealTime(1.0);
    EXPECT_EQ(Request().steer, 1.0f);     // wheel centred: the key steers
    // The key is still held at full right here, so a negative result shows that the wheel replaces
    // the key's value and is not added to it.
    game::Main::wheelAngle = -0.4f;
    EXPECT_FLOAT_EQ(Request().steer, -0.4f);  // the wheel turned: it steers
    game::Main::wheelAngle = 0;
    EXPECT_EQ(Request().steer, 1.0f);     // let go: the key again
    Input::OnKey("Right", false);
    // Releasing the key also needs time, because the axis has to run back to 0 before the centred
    // wheel gives no steering.
    PassRealTime(1.0);
    EXPECT_EQ(Request().steer, 0.0f);

    // Buttons: the same, with the steering buttons' value.
    adapter->SetSteeringScheme(2);
    game::Main::wheelAngle = 0.7f;  // a wheel left over does not steer here
    game::Main::setSteer(-1);
    EXPECT_EQ(Request().steer, -1.0f);
    game::Main::setSteer(0);
    EXPECT_EQ(Request().steer, 0.0f);
}

TEST_F(TouchDriveAdapterTest, WithoutASchemeTheKitsLeftAndRightItemsSteer) {
    MakeTouchManager();
    Racing();
    // With all three schemes off the adapter falls back to the kit's SteerLeft and SteerRight
    // items, which give full lock or nothing.
    adapter->UseTouchWheel = adapter->UseAccSteering = adapter->UseButtonSteering = false;
    EXPECT_EQ(Request().steer, 0.0f);
    right->SetIsPressed(true);
    EXPECT_EQ(Request().steer, 1.0f);
    left->SetIsPressed(true);  // left is tested first
    EXPECT_EQ(Request().steer, -1.0f);
}

TEST_F(TouchDriveAdapterTest, ShiftUpAndShiftDownTogetherChangeNoGearAndAHeldShiftUpStepsEveryRequest) {
    MakeTouchManager();
    Racing();
    // Both items are held, so the steps cancel out and the target stays the current gear.
    shiftUp->SetIsPressed(true);
    shiftDown->SetIsPressed(true);
    EXPECT_EQ(Request().targetGear, Carvex::kFirstGear);
    shiftDown->SetIsPressed(false);
    // Unlike Request(), RequestInput hands its answer to the drivetrain. The item is read as held,
    // not as newly pressed, so two calls climb two gears.
    adapter->RequestInput(*drivetrain, 0.02f);
    adapter->RequestInput(*drivetrain, 0.02f);
    EXPECT_EQ(drivetrain->gear(), Carvex::kFirstGear + 2);
    shiftUp->SetIsPressed(false);
    shiftDown->SetIsPressed(true);
    // The gearbox now stands two gears above first, so one step down gives first plus one. That
    // step is only returned, and the drivetrain keeps its gear.
    EXPECT_EQ(Request().targetGear, Carvex::kFirstGear + 1);
    // Before the start the gear items are not read.
    manager->IsRaceStarted = false;
    // ShiftDown is still held at this point, yet the answer is plain neutral.
    EXPECT_EQ(Request().targetGear, Carvex::kNeutralGear);
}

TEST_F(TouchDriveAdapterTest, AMissingManagerIsReportedOnEveryRequestAndOneMadeLaterIsPickedUp) {
    Racing();
    Request();
    Request();
    // The search is repeated while no manager is held, and each failed search logs once: two
    // requests, two warnings.
    EXPECT_EQ(log.Count("TOUCHDRIVE WARNING : TouchDrive Manager Not Found!"), 2);
    EXPECT_EQ(adapter->touchDriveManager.Get(), nullptr);
    // An empty ShiftUp entry (no manager at all) counts as not pressed.
    EXPECT_EQ(Request().targetGear, Carvex::kFirstGear);
    // The manager appears after three failed requests. The next request must find it without any
    // call to the adapter, and shift with its ShiftUp item straight away.
    MakeTouchManager();
    shiftUp->SetIsPressed(true);
    EXPECT_EQ(Request().targetGear, Carvex::kFirstGear + 1);
    EXPECT_FALSE(adapter->useProTouchDrive);
    // The third warning came from the request made just before the manager existed; the successful
    // one added none.
    EXPECT_EQ(log.Count("TOUCHDRIVE WARNING : TouchDrive Manager Not Found!"), 3);
}

TEST_F(TouchDriveAdapterTest, TheExtendedManagerWithoutTheInterfaceIsAnError) {
    // The object carries the extended manager's name but no component, so the search by name
    // succeeds and the search for the interface fails.
    world.CreateGameObject(Carvex20_TouchDrive::kProManagerName);
    Request();
    EXPECT_TRUE(adapter->useProTouchDrive);
    EXPECT_TRUE(log.Contains("TOUCHDRIVE ERROR : TouchDrive Pro Manager found but it doesn't implement iVelmoraTDM"));
}

TEST_F(TouchDriveAdapterTest, TheExtendedManagersDrivingOptionsOverrideTheAdapters) {
    world.BeginBuild();
    auto* pro = world.CreateGameObject(Carvex20_TouchDrive::kProManagerName)->AddComponent<Velmora::TouchDriveManager>();
    pro->_EnableDrivingOptions = true;
    pro->_EnableAutoThrottle = true;
    pro->_EnableTiltSteer = true;
    pro->_InvertAxis = true;
    pro->_UseXAxis = true;
    pro->_SteerSensitivity = 2;
    pro->_EnableButtonSteer = true;  // not taken over
    world.EndBuild();
    Racing();
    // The wheel scheme is chosen on purpose: the checks below can then show that the manager's
    // tilt option switches it off.
    adapter->SetSteeringScheme(0);
    Input::OnAccelerometer(0.3f, 0, -0.9f);
    const Carvex::DriverInput in = Request();
    EXPECT_TRUE(adapter->AutoThrottle);
    EXPECT_TRUE(adapter->UseAccSteering);
    EXPECT_FALSE(adapter->UseTouchWheel);
    EXPECT_FALSE(adapter->UseButtonSteering);
    EXPECT_FALSE(adapter->previousAutomaticValue);
    // The tilt is 0.3 / 1.2 = 0.25, doubled by the manager's sensitivity to 0.5 and negated by its
    // inversion.
    EXPECT_NEAR(in.steer, -0.5f, 1e-5);
    EXPECT_EQ(in.brake, 1.0f);  // auto-throttle without a Brake item
}

TEST_F(TouchDriveAdapterTest, SpeedIsAWholeNumberOfKmhRoundedHalfToEven) {
    MakeTouchManager();
    auto* body = car->GetComponent<engine::Rigidbody>();
    // 2.5 km/h, given in metres per second. Rounding half up would make it 3, and rounding half
    // down would make the 3.5 below a 3, so only half-to-even passes both checks.
    body->SetVelocity({0, 0, 2.5f / 3.6f});
    Request();
    EXPECT_EQ(adapter->Speed(), 2.0f);
    body->SetVelocity({0, 0, 3.5f / 3.6f});
    Request();
    EXPECT_EQ(adapter->Speed(), 4.0f);
    EXPECT_EQ(adapter->CachedObject(), car);
}

// --- the variants, on the same car ---

TEST_F(TouchDriveAdapterTest, TheKeyboardVariantReadsTheRawAxesAndStepsGearsOnPresses) {
    // The fixture's touch adapter stays on the car, but only this component is asked. As with
    // Request(), the returned gear is not applied.
    auto* keys = car->AddComponent<Velmora::Carvex20_HumanController>();
    auto request = [&] {
        Carvex::DriverInput in;
        in.targetGear = drivetrain->gear();
        keys->GetDriverInput(in);
        return in;
    };
    Input::OnKey("W", true);
    Input::OnKey("Space", true);
    Carvex::DriverInput in = request();
    EXPECT_EQ(in.throttle, 1.0f);  // raw: no ramp
    EXPECT_EQ(in.handbrake, 1.0f);
    EXPECT_EQ(in.targetGear, Carvex::kNeutralGear);
    EXPECT_FALSE(drivetrain->automatic);

    // Racing: the gearbox as set up at connection.
    manager->IsRaceStarted = true;
    // One request after the start is enough to put the automatic setting back.
    request();
    EXPECT_TRUE(drivetrain->automatic);
    // The gear has to be set directly, because the answers of request() never reach the
    // drivetrain.
    drivetrain->SetGear(Carvex::kFirstGear + 1);
    // Opens a new input frame, so that the press of E counts as made in this frame and not
    // together with the keys above.
    Input::BeginFrame();
    Input::OnKey("E", true);  // ShiftUp pressed this frame
    EXPECT_EQ(request().targetGear, Carvex::kFirstGear + 2);
    Input::BeginFrame();      // still held: no second step
    // The drivetrain still stands at first plus one, so getting that same gear back means that the
    // held key made no step.
    EXPECT_EQ(request().targetGear, Carvex::kFirstGear + 1);
    Input::OnKey("E", false);
    // The gate shifter: the held gate's gear, neutral with none.
    drivetrain->shifterMode = true;
    // Defines the gate button that the shifter reads. The value 4 expected for the gate named
    // third is the gearbox's index, not the number of the gate.
    Input::SetButton({"third", {"3"}, {}});
    Input::OnKey("3", true);
    EXPECT_EQ(request().targetGear, 4);
    Input::OnKey("3", false);
    EXPECT_EQ(request().targetGear, Carvex::kNeutralGear);

    // Past the line: braking in neutral.
    record->IsRacerFinished = true;
    in = request();
    EXPECT_EQ(in.brake, 1.0f);
    EXPECT_EQ(in.targetGear, Carvex::kNeutralGear);
}

TEST_F(TouchDriveAdapterTest, TheSimpleMobileVariantTiltsRawAndStopsOnTheHandbrakeWhenTheRaceIsOver) {
    auto* mobile = car->AddComponent<Velmora::Carvex20_HumanMobileController>();
    auto request = [&] {
        Carvex::DriverInput in;
        in.targetGear = drivetrain->gear();
        mobile->GetDriverInput(in);
        return in;
    };
    mobile->AutoThrottle = true;
    // With tilt off, this field is passed straight through as the steering value.
    mobile->mySteerInput = -1;
    Racing();
    Carvex::DriverInput in = request();
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.steer, -1.0f);
    mobile->UseAccSteering = true;
    Input::OnAccelerometer(0.6f, 0, -0.8f);
    // The same 0.6 gives 0.5 in the touch adapter, which divides by 1.2; here the reading is used
    // as it is and only clamped to full lock.
    EXPECT_FLOAT_EQ(request().steer, 0.6f);  // no gain
    Input::OnAccelerometer(1.7f, 0, -0.8f);
    EXPECT_FLOAT_EQ(request().steer, 1.0f);
    // The finish comes in two stages here as well: the player's own finish only selects neutral,
    // and the end of the whole race cuts the throttle, pulls the handbrake and clears
    // AutoThrottle.
    record->IsRacerFinished = true;
    in = request();
    EXPECT_EQ(in.targetGear, Carvex::kNeutralGear);
    EXPECT_EQ(in.throttle, 1.0f) << "rolling on until the whole race is over";
    manager->IsRaceFinished = true;
    in = request();
    EXPECT_EQ(in.throttle, 0.0f);
    EXPECT_EQ(in.handbrake, 1.0f);
    EXPECT_FALSE(mobile->AutoThrottle);
}

}  // namespace
