// Eight computer cars race two laps of a code-built oval with the real race
// manager, progress trackers and vehicle package: the drivers start from the
// grid on the countdown, lap, and every car finishes.

#include "carvex/car_factory.hpp"
#include "driver_fixture.hpp"
#include "velmora/carvex/carvex20_ai_controller.hpp"
#include "velmora/interfaces/ivelmora_camera.hpp"
#include "velmora/interfaces/ivelmora_ui.hpp"

namespace ai_test {
namespace {

// Kept apart from layer 8 of the cars and bit 11 of the wall mask, so the drivers' sensing masks
// leave the ground out.
constexpr int kGroundLayer = 10;
constexpr uint32_t kWallMask = 1u << 11;

// Stands in for the race screen without drawing anything. What the race manager sets is stored and
// handed back by the matching getter, so a countdown or warning it switches on reads as on
// afterwards.
class QuietUI : public Component, public Velmora::Interfaces::IVelmoraUI {
public:
    bool countdown = false, wrongWay = false;
    float count = 0;
    int finishedCalls = 0;
    bool ShowCountdownWindow() const override { return countdown; }
    void SetShowCountdownWindow(bool show) override { countdown = show; }
    bool ShowWrongWayWindow() const override { return wrongWay; }
    void SetShowWrongWayWindow(bool show) override { wrongWay = show; }
    float CurrentCount() const override { return count; }
    void SetCurrentCount(float value) override { count = value; }
    void ShowResultsWindow() override {}
    void RaceFinished(const std::string&) override { ++finishedCalls; }
    void PlayerCheckPointPassed(Velmora::CheckPointItem*) override {}
};

// A camera that only remembers its list of targets, so the manager can read back what it stored;
// the other calls have no effect.
class QuietCamera : public Component, public Velmora::Interfaces::IVelmoraCamera {
public:
    Velmora::Interfaces::TransformListPtr targets;
    void SetTargetVehicle(Transform*) override {}
    Velmora::Interfaces::TransformListPtr TargetObjects() const override { return targets; }
    void SetTargetObjects(Velmora::Interfaces::TransformListPtr list) override { targets = std::move(list); }
    void SetIsStartupAnimationEnabled(bool) override {}
    void SetCurrentCount(int) override {}
};

/// An oval driven clockwise from above: up the straight x = 0, a half circle
/// of radius 50 to x = 100, down, and back. Points every ~20 m, the first just
/// past the line at z = 0.
std::vector<Vec3> Oval() {
    // The result has 27 points: 3 + 7 + 7 + 7 + 3. Two straights of 120 m and two half circles of
    // about 157 m make a lap of roughly 550 m.
    std::vector<Vec3> points;
    for (float z = 20; z <= 60; z += 20) points.push_back({0, 0, z});
    // i runs from 1 to 7 because the ends of the arc, (0, 60) and (100, 60) in x and z, already
    // belong to the straights; including them would double those points. For i = 4 the angle is
    // pi/2 and the point (50, 0, 110).
    for (int i = 1; i < 8; ++i) {
        const float a = engine::kPi - engine::kPi * i / 8;
        points.push_back(Vec3(50, 0, 60) + Vec3(std::cos(a), 0, std::sin(a)) * 50.0f);
    }
    for (float z = 60; z >= -60; z -= 20) points.push_back({100, 0, z});
    for (int i = 1; i < 8; ++i) {
        // The negative angle bends this half the other way: i = 4 gives (50, 0, -110), and the arc
        // leads from x = 100 back to x = 0.
        const float a = -engine::kPi * i / 8;
        points.push_back(Vec3(50, 0, -60) + Vec3(std::cos(a), 0, std::sin(a)) * 50.0f);
    }
    // The last waypoint stays short of the line at z = 0.
    for (float z = -60; z <= -20; z += 20) points.push_back({0, 0, z});
    return points;
}

engine::PrefabRef ComputerCar(const std::string& name) {
    // The name is captured by value because the builder runs later, when a car is spawned, and the
    // argument of ComputerCar may be gone by then.
    return engine::MakePrefab(name, [name](World& w) {
        Carvex::CarOptions options;
        options.addController = false;
        options.layer = kAiLayer;
        GameObject* car = Carvex::CreateCar(w, Carvex::CarDef{}, Vec3(0), IdentityQuat(), options);
        car->name = name;
        GameObject* front = w.CreateGameObject("_DistancePoint", &car->transform());
        front->layer = kAiLayer;
        front->transform().SetLocalPosition({0, 0.6f, 2.4f});
        GameObject* back = w.CreateGameObject("_ReversePoint", &car->transform());
        back->layer = kAiLayer;
        back->transform().SetLocalPosition({0, 0.6f, -2.4f});
        // The tracker stays enabled here, since laps and finishing are to be counted by the real
        // component and not set by the test.
        car->AddComponent<Racer_Register>()->RacerName = name;
        car->AddComponent<Velmora::Carvex20_AIController>()->enemyCar = true;
        auto* driver = car->AddComponent<Velmora_Racer_Pro_AI>();
        // The random choices draw on the generator that the fixture seeds with 1234.
        driver->RandomizeBehaviors = true;
        driver->AIRacerDedectionLayer = kRacerMask;
        driver->ObstacleDedectionLayer = kWallMask;
        return car;
    });
}

class AiRaceTest : public AiFixture {};

// The scene is built completely inside one scope, then the manager runs the race by itself: the
// test sets no start or finish flag and only steps frames until the race is over or 300 s have
// passed.
TEST_F(AiRaceTest, EightComputerCarsRaceTwoLapsAndAllFinish) {
    LogCapture log;
    Race_Manager* manager = nullptr;
    {
        BuildScope scope(world);
        Block("Ground", {50, -0.5f, 0}, {400, 1, 400}, kGroundLayer);
        world.CreateGameObject("_GameCamera")->AddComponent<QuietCamera>();
        GameObject* waypoints = world.CreateGameObject("Waypoints");
        const auto oval = Oval();
        for (size_t i = 0; i < oval.size(); ++i) {
            GameObject* w = world.CreateGameObject(std::to_string(i), &waypoints->transform());
            w->transform().SetPosition(oval[i]);
            // Facing along the path, as a track's author places them.
            w->transform().SetRotation(engine::LookRotation(oval[(i + 1) % oval.size()] - oval[i]));
            auto* item = w->AddComponent<Velmora::WayPointItem>();
            item->LeftWide = item->RightWide = 3;
            // Brake on the last two points of each straight and through the bends.
            const bool bend = oval[i].z > 60 || oval[i].z < -60;
            // Exact comparison works because the straights use the literal values 0 and 100. It
            // picks (0, 40), (0, 60), (100, -40) and (100, -60) in x and z; the point at z = 60 is
            // no bend, as that test needs z above 60.
            const bool approach = (oval[i].x == 0 && oval[i].z >= 40) || (oval[i].x == 100 && oval[i].z <= -40);
            if (bend || approach) {
                // A bend point gets 55 and 65, an approach point 65 and 75, so the limits tighten
                // as the car enters the bend. Other points keep their defaults.
                item->SoftBrakeSpeed = bend ? 55 : 65;
                item->HardBrakeSpeed = bend ? 65 : 75;
            }
        }
        GameObject* spawns = world.CreateGameObject("SpawnPoints");
        for (int i = 0; i < 8; ++i) {
            GameObject* s = world.CreateGameObject(std::to_string(i), &spawns->transform());
            // A staggered grid of two columns: car 0 at x = -3, z = -8, car 1 at x = 3, z = -15,
            // down to car 7 at z = -57. All of them stand behind the lap line.
            s->transform().SetPosition({i % 2 ? 3.0f : -3.0f, 0.05f, -8.0f - 7.0f * i});
        }
        auto trigger = [&](const char* name, float z) {
            GameObject* t = world.CreateGameObject(name);
            t->transform().SetPosition({0, 1, z});
            auto* c = t->AddComponent<BoxCollider>();
            // 30 m across covers the whole width of this straight but stays clear of the other one
            // at x = 100, so a car passes each trigger once a lap.
            c->size = {30, 4, 1};
            c->isTrigger = true;
            return t;
        };
        // The lap line, and the start line just past it: a car finishing a lap
        // crosses the lap line before the start line locks its triggers.
        GameObject* finish = trigger("FinishPoint", 0);
        GameObject* start = trigger("StartPoint", 3);
        GameObject* m = world.CreateGameObject("_RaceManager");
        m->AddComponent<QuietUI>();
        manager = m->AddComponent<Race_Manager>();
        manager->Waypoints = waypoints;
        manager->SpawnPoints = spawns;
        manager->StartPoint = start;
        manager->FinishPoint = finish;
        manager->RaceType = Velmora::RaceTypeEnum::Circuit;
        manager->RaceLaps = 2;
        manager->RacePlayers = 8;
        // No human prefab is given, so all eight places go to computer cars.
        manager->HumanRacerPrefab = nullptr;
        manager->HumanRacerPrefab1 = manager->HumanRacerPrefab2 = manager->HumanRacerPrefab3 = nullptr;
        // Four prefabs serve eight racers, so each builder has to be able to run more than once.
        for (int i = 0; i < 4; ++i) manager->AIRacerPrefab.push_back(ComputerCar("Computer" + std::to_string(i)));
    }
    game::MainVariables::selectedCar = 0;

    int recoveries = 0;
    std::vector<Velmora_Racer_Pro_AI*> drivers;
    while (world.time.time < 300 && !manager->IsRaceFinished) {
        world.Frame(1.0f / 60);
        // Collected once, on the first frame with the grid ready, for the recovery count after the
        // race.
        if (drivers.empty() && manager->IsRaceReady) drivers = world.FindObjectsOfType<Velmora_Racer_Pro_AI>();
    }
    ASSERT_EQ(drivers.size(), 8u);
    EXPECT_TRUE(manager->IsRaceFinished) << "every car finished within 300 s";
    // Asserted, not merely expected, because the loop below dereferences the list.
    ASSERT_NE(manager->ListRacers, nullptr);
    ASSERT_EQ(manager->ListRacers->size(), 8u);
    for (auto& r : *manager->ListRacers) {
        SCOPED_TRACE(r->RacerName);
        EXPECT_TRUE(r->RacerFinished);
        EXPECT_EQ(r->RacerLapTimes.size(), 2u);
        // Two laps are about 1100 m, so 20 s would mean an average near 200 km/h. A shorter time
        // would point to laps counted without being driven.
        EXPECT_GT(r->RacerTotalTime, 20);
    }
    for (auto* d : drivers) recoveries += d->recoveryCount;
    EXPECT_LE(recoveries, 2) << "hardly any car had to be put back";
    // Even the last car must average roughly 26 km/h, 1100 m in 150 s, which a car stuck for long
    // would miss.
    EXPECT_LT(world.time.time, 150) << "two laps of 550 m, countdown included, in game seconds";
    EXPECT_FALSE(log.Has(" at Velmora::Velmora_Racer_Pro_AI::FixedUpdate")) << "no driving step failed";
}

}  // namespace
}  // namespace ai_test
