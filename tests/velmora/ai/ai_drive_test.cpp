// A whole computer car on the vehicle package: brain, driver and adapter
// drive it along a row of waypoints on flat ground, and stop it once the race
// is over.

#include "carvex/car_factory.hpp"
#include "carvex/drivetrain.hpp"
#include "driver_fixture.hpp"
#include "velmora/carvex/carvex20_ai_controller.hpp"

namespace ai_test {
namespace {

// The ground has its own layer because the drivers' obstacle mask holds bit 11 alone and their
// racer mask bit 8. Bit 10 is in neither, so the road surface is not sensed as a wall or as
// another car. Moving the ground to layer 8 or 11 would break that.
constexpr int kGroundLayer = 10;
constexpr uint32_t kWallMask = 1u << 11;

// Each test calls Build once, lets a countdown run, then sets the start flags by hand. Build fills
// car and adapter here and also the inherited reg and driver, so none of the four may be used
// before it.
class AiDriveTest : public DriverFixture {
protected:
    GameObject* car = nullptr;
    Velmora::Carvex20_AIController* adapter = nullptr;

    void SetUp() override {
        DriverFixture::SetUp();
        // The box is 1 m high and centred at y = -0.5, which puts its top face at y = 0, the
        // height of the waypoints.
        Block("Ground", {0, -0.5f, 200}, {600, 1, 600}, kGroundLayer);
    }
    /// The car at the origin facing +z, driven by the computer.
    void Build(const std::vector<Vec3>& waypoints) {
        Track(waypoints);
        Carvex::CarOptions options;
        // The factory's own controller is left out because the adapter added below supplies the
        // input. Two sources would compete for the same drivetrain.
        options.addController = false;
        options.layer = kAiLayer;
        car = Carvex::CreateCar(world, Carvex::CarDef{}, {0, 0.05f, 0}, IdentityQuat(), options);
        GameObject* front = world.CreateGameObject("_DistancePoint", &car->transform());
        front->layer = kAiLayer;
        front->transform().SetLocalPosition({0, 0.6f, 2.4f});
        GameObject* back = world.CreateGameObject("_ReversePoint", &car->transform());
        back->layer = kAiLayer;
        back->transform().SetLocalPosition({0, 0.6f, -2.4f});
        {
            // Inside the scope the fields are filled in before the components start, so the driver
            // begins with its level and layer masks already set.
            BuildScope scope(world);
            reg = car->AddComponent<Racer_Register>();
            // The tracker is disabled and only carries flags here: the tests set IsRacerStarted
            // themselves.
            reg->SetEnabled(false);
            adapter = car->AddComponent<Velmora::Carvex20_AIController>();
            adapter->enemyCar = true;
            driver = car->AddComponent<Velmora_Racer_Pro_AI>();
            driver->AILevelBehavior = Velmora::eAIProLevel::Intermediate;
            driver->AIRacerDedectionLayer = kRacerMask;
            driver->ObstacleDedectionLayer = kWallMask;
        }
    }
    // Length of the whole velocity in m/s times 3.6. It has no sign, so reversing reads as a
    // positive speed as well.
    float SpeedKmh() { return engine::Magnitude(BodyOf(car)->velocity()) * 3.6f; }
};

TEST_F(AiDriveTest, TheCarWaitsForTheStartThenFollowsTheWaypointsAndStopsWhenTheRaceIsOver) {
    std::vector<Vec3> points;
    for (int i = 1; i <= 12; ++i) points.push_back({0, 0, 25.0f * i});
    Build(points);
    // A driving step that fails shows up as a log line naming FixedUpdate, so the capture has to
    // exist before the first frame.
    LogCapture log;
    Run(1.0f);  // countdown
    EXPECT_LT(SpeedKmh(), 3) << "nothing drives before the start";
    // Gear numbers count from reverse: 0 is reverse, 1 neutral, 2 first. The waiting car is
    // therefore in neutral.
    EXPECT_EQ(car->GetComponent<Carvex::Drivetrain>()->gear(), 1);

    // The race and the single racer have separate start flags, and the tests raise both before
    // expecting the car to move.
    manager->IsRaceStarted = true;
    reg->IsRacerStarted = true;
    Run(10.0f);
    // Indices start at 0, so index 4 is the point at z = 125 and the four at 25, 50, 75 and 100
    // lie behind. The next check asks the same of the real position.
    EXPECT_GE(driver->currentWaypoint, 4) << "passed several waypoints";
    EXPECT_GT(car->transform().position().z, 100);
    EXPECT_LT(std::fabs(car->transform().position().x), 3) << "kept to the line";
    EXPECT_GT(SpeedKmh(), 30);
    EXPECT_FALSE(log.Has(" at Velmora::Velmora_Racer_Pro_AI::FixedUpdate")) << "no step failed";

    game::MainVariables::raceFinished = true;
    Run(8.0f);
    EXPECT_LT(SpeedKmh(), 2) << "braked to a stop";
    // A low speed alone would not reveal a car being put back on the track, so the position is
    // kept and compared 3 s later.
    const Vec3 stoppedAt = car->transform().position();
    Run(3.0f);
    EXPECT_LT(engine::Distance(car->transform().position(), stoppedAt), 0.5f) << "no recovery after the race";
}

TEST_F(AiDriveTest, TheCarLapsACircuitBrakingForTheCorners) {
    // A circle of radius 60 m through the origin, driven clockwise from above
    // (the car starts facing +z, the centre lies to its right).
    const Vec3 centre(60, 0, 0);
    std::vector<Vec3> points;
    const int count = 16;
    for (int i = 1; i <= count; ++i) {
        // The angle falls from just under pi to -pi. For i = 4 it is pi/2, giving (60, 0, 60); for
        // i = 16 it is -pi, giving the origin, so the last waypoint is the car's starting place
        // and the lap closes there.
        const float a = engine::kPi - 2 * engine::kPi * i / count;  // from the origin, turning right
        points.push_back(centre + Vec3(std::cos(a), 0, std::sin(a)) * 60.0f);
    }
    Build(points);
    for (int i = 0; i < count; ++i) {
        Waypoint(i)->SoftBrakeSpeed = 55;
        Waypoint(i)->HardBrakeSpeed = 65;
    }
    LogCapture log;
    Run(1.0f);  // countdown
    manager->IsRaceStarted = true;
    reg->IsRacerStarted = true;
    int switches = 0, last = 0;
    float widest = 0, narrowest = 1e9f;
    // The limit is absolute game time and includes the countdown, leaving about 45 s of driving.
    // Single frames are stepped instead of Run so that each change of waypoint can be seen.
    while (world.time.time < 46) {
        world.Frame(1.0f / 60);
        // The wrap from 15 to 0 counts as a change too, so 16 changes made one by one bring the
        // index back to where it began.
        if (driver->currentWaypoint != last) ++switches, last = driver->currentWaypoint;
        if (world.time.time > 4) {
            // Multiplying by (1, 0, 1) drops the height, so r is the horizontal distance to the
            // centre and the car's ride height doesn't enter into it.
            const float r = engine::Distance(car->transform().position() * Vec3(1, 0, 1), centre);
            widest = std::max(widest, r);
            narrowest = std::min(narrowest, r);
        }
    }
    EXPECT_GE(switches, count) << "at least one whole lap";
    EXPECT_LT(widest, 75) << "stayed near the circle";
    EXPECT_GT(narrowest, 45);
    EXPECT_FALSE(log.Has(" at Velmora::Velmora_Racer_Pro_AI::FixedUpdate"));
}

/// Counts the collisions of its car with other cars.
class CarContacts : public Component {
public:
    int withCars = 0;
    float hardestKmh = 0;  ///< largest closing speed at a first contact
    void OnCollisionEnter(const Collision& c) override {
        // Contacts with the ground or with objects on other layers are ignored; only cars sit on
        // kAiLayer.
        if (c.gameObject && c.gameObject->layer == kAiLayer) {
            ++withCars;
            hardestKmh = std::max(hardestKmh, engine::Magnitude(c.relativeVelocity) * 3.6f);
        }
    }
};

TEST_F(AiDriveTest, ACarFacingAwayFromItsTargetTurnsRoundByReversingAndDrivesOn) {
    Build({{0, 0, -30}, {0, 0, -80}, {0, 0, -130}});
    Run(1.0f);
    manager->IsRaceStarted = true;
    reg->IsRacerStarted = true;
    bool reversed = false;
    float minZ = 0;
    // Until the last waypoint (the path then wraps to the first, behind the car).
    while (world.time.time < 12.5) {
        world.Frame(1.0f / 60);
        // Reversing is a passing state, so it is latched: by the end of the loop the car should be
        // driving forwards again.
        reversed = reversed || driver->AIReversing;
        minZ = std::min(minZ, car->transform().position().z);
    }
    EXPECT_TRUE(reversed);
    // A forward z below -0.7 means the nose points within about 45 degrees of -z, where the car
    // began at +1.
    EXPECT_LT(car->transform().forward().z, -0.7f) << "turned round";
    EXPECT_LT(minZ, -60) << "and drove on along the path";
}

// Runs one catch-up scene with or without forward sensors, so the two tests below differ in that
// single setting.
class CatchUpTest : public AiDriveTest {
protected:
    struct Outcome {
        bool braked = false;
        int contacts = 0;
        float hardestKmh = 0;
    };
    /// A weaker car starts 20 m ahead on the same line; the faster,
    /// unconfident car catches it up on a long straight.
    Outcome CatchUp(bool forwardSensors) {
        std::vector<Vec3> points;
        for (int i = 1; i <= 30; ++i) points.push_back({0, 0, 25.0f * i});
        Build(points);
        driver->AIStateBehavior = Velmora::eAIBehavior::UnConfident;
        auto* contacts = car->AddComponent<CarContacts>();
        Carvex::CarDef weak;
        weak.engine.maxTorque = 70;
        Carvex::CarOptions options;
        options.addController = false;
        options.layer = kAiLayer;
        GameObject* slow = Carvex::CreateCar(world, weak, {0, 0.05f, 20}, IdentityQuat(), options);
        world.CreateGameObject("_DistancePoint", &slow->transform())->transform().SetLocalPosition({0, 0.6f, 2.4f});
        world.CreateGameObject("_ReversePoint", &slow->transform())->transform().SetLocalPosition({0, 0.6f, -2.4f});
        Racer_Register* slowReg = nullptr;
        {
            BuildScope scope(world);
            slowReg = slow->AddComponent<Racer_Register>();
            slowReg->SetEnabled(false);
            slow->AddComponent<Velmora::Carvex20_AIController>();
            auto* slowDriver = slow->AddComponent<Velmora_Racer_Pro_AI>();
            slowDriver->AILevelBehavior = Velmora::eAIProLevel::Intermediate;
            slowDriver->AIRacerDedectionLayer = kRacerMask;
            slowDriver->ObstacleDedectionLayer = kWallMask;
        }
        Run(1.0f);
        // Both the working distance and its Original are cleared, so no reach is left in either.
        // This follows the countdown, when the driver has already been set up.
        if (!forwardSensors) driver->ForwardSensorDistance = driver->ForwardSensorDistanceOriginal = 0;
        manager->IsRaceStarted = true;
        // Both cars are released on the same frame, which keeps the 20 m gap as the starting
        // condition.
        reg->IsRacerStarted = slowReg->IsRacerStarted = true;
        Outcome out;
        while (world.time.time < 30) {
            world.Frame(1.0f / 60);
            out.braked = out.braked || driver->AISoftBraking;
        }
        out.contacts = contacts->withCars;
        out.hardestKmh = contacts->hardestKmh;
        return out;
    }
};

// Braking above a 10 km/h difference keeps a catch-up to a nudge; without
// its forward sensors the same car runs into the slower one.
TEST_F(CatchUpTest, TheFasterCarBrakesSoItOnlyNudgesTheSlowerOne) {
    const Outcome sensing = CatchUp(true);
    EXPECT_TRUE(sensing.braked);
    // With no contact at all the value stays 0 and passes too; the check on braked shows that the
    // driver reacted.
    EXPECT_LT(sensing.hardestKmh, 15);
}

TEST_F(CatchUpTest, WithoutItsForwardSensorsTheSameCarRunsIntoIt) {
    const Outcome blind = CatchUp(false);
    // The blind car never brakes softly on this straight, so the braking in the sensing run comes
    // from the forward sensors.
    EXPECT_FALSE(blind.braked);
    EXPECT_GE(blind.contacts, 1);
    EXPECT_GT(blind.hardestKmh, 15);
}

// Every random choice of the drivers comes from the engine's generator: the
// same seed drives the same race.
TEST(AiDriveDeterminism, TheSameSeedGivesTheSameDrive) {
    auto drive = [](uint64_t seed) {
        // A local fixture gives each drive its own world. GoogleTest doesn't run this object, so
        // TestBody is an empty override that makes the type concrete, and Go calls SetUp and
        // TearDown itself.
        struct Once : AiDriveTest {
            void TestBody() override {}
            Vec3 Go(uint64_t s) {
                SetUp();
                // The fixture's SetUp seeds the generator with 1234, so the wanted seed must come
                // after it, and before Build creates a driver that may draw numbers.
                Random::InitState(s);
                std::vector<Vec3> points;
                // Odd points lie at x = 4 and even ones at x = 0, so the car has to steer as well
                // as accelerate.
                for (int i = 1; i <= 8; ++i) points.push_back({(i % 2) * 4.0f, 0, 25.0f * i});
                Build(points);
                Run(0.5f);
                manager->IsRaceStarted = true;
                reg->IsRacerStarted = true;
                Run(6.0f);
                Vec3 p = car->transform().position();
                TearDown();
                return p;
            }
        } once;
        return once.Go(seed);
    };
    const Vec3 a = drive(7), b = drive(7);
    EXPECT_EQ(a, b);
    // Two cars that never moved would also end in equal places; this rules that out.
    EXPECT_GT(a.z, 30) << "the car did drive";
}

}  // namespace
}  // namespace ai_test
