// The AI vehicle adapter: what it hands the vehicle package in each race
// phase, its gear requests around the start and reversing, and the stop once
// the race is over.

#include "carvex/drivetrain.hpp"
#include "driver_fixture.hpp"
#include "velmora/carvex/carvex20_ai_controller.hpp"

namespace ai_test {
namespace {

using Carvex::Drivetrain;
using Velmora::Carvex20_AIController;

// Tests the adapter from both of its sides. ApplySteer, ApplyDrive and the SetIs calls play the
// computer driver, Request plays the vehicle package, and the drivetrain shows what arrived. Apart
// from the last test no frames are run, so each value comes from the calls made by hand.
class AdapterTest : public DriverFixture {
protected:
    Carvex20_AIController* adapter = nullptr;
    Drivetrain* drivetrain = nullptr;
    Racer_Register* carReg = nullptr;
    GameObject* car = nullptr;

    void SetUp() override {
        DriverFixture::SetUp();
        Track({{0, 0, 50}});
        car = world.CreateGameObject("Car");
        world.CreateGameObject("_DistancePoint", &car->transform())->transform().SetLocalPosition({0, 0, 0.6f});
        world.CreateGameObject("_ReversePoint", &car->transform())->transform().SetLocalPosition({0, 0, -0.6f});
        BuildScope scope(world);
        car->AddComponent<BoxCollider>();
        car->AddComponent<Rigidbody>()->useGravity = false;
        drivetrain = car->AddComponent<Drivetrain>();
        carReg = car->AddComponent<Racer_Register>();
        // Disabled, so that the started and finished flags change only when a test writes them.
        carReg->SetEnabled(false);
        adapter = car->AddComponent<Carvex20_AIController>();
    }
    /// One request of the vehicle package.
    const Carvex::DriverInput& Request() {
        adapter->RequestInput(*drivetrain, 0.02f);
        return adapter->lastInput();
    }
    // Looks up the race manager and the car's parts again. It is called by hand because most tests
    // never let the package make its first request.
    void Connect() { adapter->ConnectToInstances(); }
};

TEST_F(AdapterTest, BeforeTheStartTheCarWaitsInItsGearWithTheGearboxOnManual) {
    drivetrain->SetGear(1);
    Connect();
    // Repeating the calls shows that waiting is a steady state: the throttle doesn't build up and
    // the gear doesn't wander.
    for (int call = 0; call < 3; ++call) {
        adapter->ApplySteer(0.7f);
        adapter->ApplyDrive(0.3f, 0.2f, false);
        // The driver asked for 0.3 and a steer of 0.7, yet neither gets through before the start.
        EXPECT_FLOAT_EQ(adapter->throttle, 0.8f) << "the package's current throttle";
        EXPECT_FLOAT_EQ(adapter->steer, 0);
        EXPECT_EQ(adapter->VelmoraGear, 1);
        EXPECT_FALSE(adapter->VelmoraGearsAuto);
        const auto& in = Request();
        EXPECT_FLOAT_EQ(in.throttle, 1);
        EXPECT_EQ(in.targetGear, 1) << "no gear request: the car keeps the drivetrain's gear";
        EXPECT_FALSE(drivetrain->automatic);
        EXPECT_FALSE(in.startEngine);
        EXPECT_FLOAT_EQ(in.clutch, 0);
    }
}

TEST_F(AdapterTest, TheFirstCallAfterTheStartPutsTheCarStraightIntoFirstGear) {
    // The car may be waiting in neutral (1) or in reverse (0); either way one call must bring it
    // to first gear, which is number 2.
    for (int startGear : {1, 0}) {
        SCOPED_TRACE(startGear);
        drivetrain->SetGear(startGear);
        adapter->VelmoraGear = 1;
        Connect();
        manager->IsRaceStarted = true;
        adapter->ApplyDrive(1, 0, false);
        // Checked before any Request, so the change can only come from ApplyDrive itself.
        EXPECT_EQ(drivetrain->gear(), 2) << "set directly, without a shift request";
        EXPECT_EQ(adapter->VelmoraGear, 2);
        EXPECT_TRUE(adapter->VelmoraGearsAuto);
        EXPECT_FLOAT_EQ(adapter->VelmoraHandbrake, 0);
        Request();
        EXPECT_TRUE(drivetrain->automatic);
        // Back to the waiting phase, so the next pass meets the start afresh.
        manager->IsRaceStarted = false;
    }
}

TEST_F(AdapterTest, TheDriversThrottleIsLimitedToOneAndAHalfEitherWay) {
    Connect();
    manager->IsRaceStarted = true;
    // Values beyond either limit are cut, one inside passes unchanged, and one exactly on the
    // limit stays: -3 becomes -1.5, 0.4 remains 0.4.
    struct Case {
        float in, out;
    } cases[] = {{-3, -1.5f}, {2, 1.5f}, {0.4f, 0.4f}, {-1.5f, -1.5f}};
    for (const Case& c : cases) {
        adapter->ApplyDrive(c.in, 0, false);
        EXPECT_FLOAT_EQ(adapter->throttle, c.out) << c.in;
    }
}

TEST_F(AdapterTest, SpeedIsControlledThroughTheBrakeWhileThrottleInputStaysFull) {
    Connect();
    manager->IsRaceStarted = true;
    // The braking flag decides whether the brake amount counts at all, so it is set before
    // ApplyDrive. The same 0.6 gives 0.6 with the flag and 0 without it.
    adapter->SetIsBraking(true);
    adapter->ApplyDrive(0, 0.6f, false);
    auto in = Request();
    EXPECT_FLOAT_EQ(in.brake, 0.6f);
    // The driver passed a throttle of 0, but the package still receives 1.
    EXPECT_FLOAT_EQ(in.throttle, 1);
    adapter->SetIsBraking(false);
    adapter->ApplyDrive(0, 0.6f, false);
    in = Request();
    EXPECT_FLOAT_EQ(in.brake, 0) << "no brake unless the driver brakes";
}

TEST_F(AdapterTest, AReversingEpisodeAsksForReverseThenFirstGear) {
    Connect();
    manager->IsRaceStarted = true;
    // The drivetrain and the adapter's own gear are set alike, so the episode begins from an
    // ordinary forward gear with both in agreement.
    drivetrain->SetGear(3);
    adapter->VelmoraGear = 3;
    adapter->SetIsReversing(true);
    adapter->ApplyDrive(0, 1, false);
    EXPECT_FALSE(adapter->smoothInput);
    // The driver's full brake becomes reverse drive.
    EXPECT_FLOAT_EQ(adapter->throttle, 1);
    EXPECT_FLOAT_EQ(adapter->brake, 0);
    auto in = Request();
    // Gear 0 is reverse. Drive and brake have changed places: ApplyDrive(0, 1) arrives as throttle
    // 1 and brake 0.
    EXPECT_EQ(in.targetGear, 0);
    EXPECT_FLOAT_EQ(in.throttle, 1);
    EXPECT_FLOAT_EQ(in.brake, 0) << "no brake input unless the driver brakes";
    // Braking while reversing: full brake, not the driver's amount.
    adapter->SetIsBraking(true);
    adapter->ApplyDrive(0, 0.3f, false);
    in = Request();
    EXPECT_FLOAT_EQ(in.brake, 1);
    adapter->SetIsBraking(false);
    EXPECT_TRUE(adapter->reverseIgnoresBrake) << "reverse drives with the brake held";
    // One request per gear change: the next request keeps the current gear.
    adapter->gearChangedByAI = false;
    in = Request();
    EXPECT_EQ(in.targetGear, drivetrain->gear());

    adapter->SetIsReversing(false);
    adapter->ApplyDrive(0.5f, 0, false);
    // The first forward call closes the episode and leaves a request for first gear, checked next.
    EXPECT_FALSE(adapter->isPreviouslyReversed);
    in = Request();
    EXPECT_EQ(in.targetGear, 2);
    EXPECT_FLOAT_EQ(in.brake, 0);
}

TEST_F(AdapterTest, ReversingBacksOutAtWalkingPaceAndHandsTheSmoothingBackAfterwards) {
    Connect();
    manager->IsRaceStarted = true;
    auto* body = car->GetComponent<Rigidbody>();
    // Both earlier settings are tried, because an adapter that simply switched smoothing on
    // afterwards would pass with true alone.
    for (bool smoothing : {true, false}) {
        SCOPED_TRACE(smoothing ? "smoothing on before" : "smoothing off before");
        adapter->smoothInput = smoothing;
        adapter->SetIsReversing(true);
        // The car is unrotated, so negative z is backwards. Dividing by 3.6 turns km/h into m/s;
        // the cap lies between the 10 and 20 km/h tried here.
        body->SetVelocity({0, 0, -10 / 3.6f});  // backwards, slower than the cap
        adapter->ApplyDrive(0, 1, false);
        EXPECT_FLOAT_EQ(adapter->throttle, 1) << "reverse drive";
        EXPECT_FALSE(adapter->smoothInput);
        body->SetVelocity({0, 0, -20 / 3.6f});  // faster than the cap
        adapter->ApplyDrive(0, 1, false);
        EXPECT_FLOAT_EQ(adapter->throttle, 0) << "coasts";
        // The same 20 km/h forwards keeps full reverse drive, so the cap depends on the direction
        // of travel and not on the speed alone. Otherwise a car still rolling forwards would not
        // be slowed by its reverse drive.
        body->SetVelocity({0, 0, 20 / 3.6f});  // rolling forwards: no cap
        adapter->ApplyDrive(0, 1, false);
        EXPECT_FLOAT_EQ(adapter->throttle, 1);
        adapter->SetIsReversing(false);
        adapter->ApplyDrive(0.5f, 0, false);
        EXPECT_EQ(adapter->smoothInput, smoothing);
    }
}

TEST_F(AdapterTest, OnceTheRaceIsOverEveryCarBrakesFullyInNeutral) {
    for (bool enemy : {true, false}) {
        SCOPED_TRACE(enemy ? "enemy car" : "player's car");
        adapter->enemyCar = enemy;
        // Cleared in each pass, because the enemy car's pass leaves the handbrake at 0.5 and the
        // player's car is expected to show 0.
        adapter->VelmoraHandbrake = 0;
        Connect();
        manager->IsRaceStarted = true;
        game::MainVariables::raceFinished = true;
        adapter->SetIsReversing(true);  // whatever the driver asks
        adapter->ApplyDrive(1, 0, false);
        EXPECT_FLOAT_EQ(adapter->throttle, 0);
        EXPECT_FLOAT_EQ(adapter->brake, 1);
        const auto& in = Request();
        EXPECT_FLOAT_EQ(in.throttle, 0);
        EXPECT_FLOAT_EQ(in.brake, 1);
        EXPECT_FLOAT_EQ(in.handbrake, enemy ? 0.5f : 0.0f);
        // Gear 1 is neutral, even though the driver asked for reverse.
        EXPECT_EQ(in.targetGear, 1);
        EXPECT_TRUE(drivetrain->automatic);
        adapter->SetIsReversing(false);
        // The flag is static and shared by all cars, so it is lowered before the next pass
        // connects.
        game::MainVariables::raceFinished = false;
    }
}

TEST_F(AdapterTest, AFinishedCarStopsUnlessTheManagerLetsItDriveOn) {
    Connect();
    manager->IsRaceStarted = true;
    // Only this racer has finished; the race itself goes on, unlike in the test above.
    carReg->IsRacerFinished = true;
    adapter->ApplySteer(0.5f);
    adapter->ApplyDrive(1, 0, false);
    EXPECT_FLOAT_EQ(adapter->steer, 0);
    EXPECT_FLOAT_EQ(adapter->VelmoraHandbrake, 0.5f);
    EXPECT_FALSE(adapter->VelmoraGearsAuto);
    auto in = Request();
    EXPECT_FLOAT_EQ(in.brake, 1);

    manager->AiContinuesAfterFinish = true;
    // The stop has put the handbrake on, so brake flag and handbrake are released by hand. What is
    // read afterwards then comes from the next ApplyDrive call.
    adapter->SetIsBraking(false);
    adapter->VelmoraHandbrake = 0;
    adapter->ApplyDrive(1, 0, false);
    EXPECT_FLOAT_EQ(adapter->VelmoraHandbrake, 0);
    in = Request();
    EXPECT_FLOAT_EQ(in.brake, 0);
}

TEST_F(AdapterTest, WithoutARaceManagerApplyDriveDoesNothing) {
    world.DestroyImmediate(&manager->gameObject());
    // The arguments are deliberately not zero, so the zeros below show that nothing was taken
    // over.
    adapter->ApplyDrive(2, 1, true);
    EXPECT_FLOAT_EQ(adapter->VelmoraThrottle, 0);
    EXPECT_FLOAT_EQ(adapter->throttle, 0);
    const auto& in = Request();
    EXPECT_FLOAT_EQ(in.throttle, 0);
    EXPECT_EQ(in.targetGear, drivetrain->gear());
}

TEST_F(AdapterTest, ControllerFaceReportsSpeedGearAndAConstantSteeringLimit) {
    // The speed is 25.1 km/h and is reported as a whole 25. The extra tenth keeps rounding in the
    // conversion from landing just below 25.
    car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 25.0f / 3.6f + 0.1f / 3.6f});
    Request();
    EXPECT_FLOAT_EQ(adapter->Speed(), 25);
    EXPECT_FLOAT_EQ(adapter->MaxSteer(), 1);
    adapter->SetGear(4);
    EXPECT_EQ(adapter->Gear(), 4);
    EXPECT_EQ(Request().targetGear, 4) << "a gear set by the driver is asked for";
    const int before = drivetrain->gear();
    // Shifting is left to the gearbox: three calls change neither the gear asked for nor the one
    // engaged.
    for (int i = 0; i < 3; ++i) adapter->ShiftGears();
    EXPECT_EQ(adapter->Gear(), 4);
    EXPECT_EQ(drivetrain->gear(), before);
}

// The driver and the adapter together on one car: the driver's decisions
// reach the package through the adapter.
TEST_F(AdapterTest, TheComputerDriverDrivesThroughTheAdapter) {
    auto* brain = car->AddComponent<Velmora_Racer_Pro_AI>();
    brain->AILevelBehavior = Velmora::eAIProLevel::Custom;
    brain->AiConfigFile = "";
    Connect();  // the vehicle package's first request does this in a whole car
    // At a time scale of 1.5 a frame advances 0.025 s, so this is two frames.
    Run(0.05f);  // the countdown: the adapter waits in neutral
    manager->IsRaceStarted = true;
    carReg->IsRacerStarted = true;
    Run(0.1f);
    // The cast yields the address of the interface part of the adapter, which is what the driver
    // holds and may differ from the adapter's own address.
    EXPECT_EQ(brain->VelmoraCarController.Get(), static_cast<Velmora::Interfaces::IVelmoraCarController*>(adapter));
    // First gear shows that the driver's own steps reached ApplyDrive, since the test never calls
    // it.
    EXPECT_EQ(drivetrain->gear(), 2);
    const auto& in = Request();
    EXPECT_FLOAT_EQ(in.throttle, 1);
}

}  // namespace
}  // namespace ai_test
