// The autopilot on a real track scene: the player's car carries a switched-off
// computer driver; engaging the autopilot hands the car to it (the plain
// controller steps aside) and the car drives the lap, also when taken over
// in mid-race away from the first waypoint.
#include <gtest/gtest.h>

#include "carvex/car_controller.hpp"
#include "carvex/drivetrain.hpp"
#include "content/scenes/autopilot.hpp"
#include "content/scenes/scene_registry.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/controls/switch_autopilot.hpp"
#include "velmora/carvex/carvex20_touch_drive.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/ai/velmora_racer_pro_ai.hpp"
#include "velmora/carvex/carvex20_ai_controller.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/race/racer_register.hpp"

namespace {

using engine::GameObject;
using engine::Vec3;

class AutopilotTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetHeadless(true);
        engine::Log::SetQuiet(true);
        engine::Random::InitState(3);
        game::MainVariables::ResetForTests();
        game::MainVariables::selectedCar = 1;
        content::RegisterGameScenes(world);
        content::StartGame(world, content::TrackScene(1));
        GameObject* m = world.Find("_RaceManager");
        ASSERT_NE(m, nullptr);
        manager = m->GetComponent<Velmora::Race_Manager>();
        manager->RacePlayers = 2;
        for (int i = 0; i < 10 && !manager->IsRaceReady; ++i) world.Frame(1.0 / 60);
        ASSERT_TRUE(manager->IsRaceReady);
        car = world.FindWithTag("Player");
        ASSERT_NE(car, nullptr);
        driver = car->GetComponent<Velmora::Velmora_Racer_Pro_AI>();
        adapter = car->GetComponent<Velmora::Carvex20_AIController>();
        ASSERT_NE(driver, nullptr);
        ASSERT_NE(adapter, nullptr);
    }
    void TearDown() override {
        engine::Input::Reset();
        game::MainVariables::ResetForTests();
        engine::Log::SetQuiet(false);
    }
    void Run(double gameSeconds) {
        const double end = world.time.time + gameSeconds;
        while (world.time.time < end) world.Frame(1.0 / 60);
    }
    /// The player's input adapter the car carries beside the computer's adapter.
    Carvex::CarController* PlainController() {
        for (auto* c : car->GetComponents<Carvex::CarController>())
            if (c != adapter) return c;
        return nullptr;
    }

    engine::World world;
    Velmora::Race_Manager* manager = nullptr;
    GameObject* car = nullptr;
    Velmora::Velmora_Racer_Pro_AI* driver = nullptr;
    Velmora::Carvex20_AIController* adapter = nullptr;
};

TEST_F(AutopilotTest, ThePlayersCarWaitsForItWithTheDriverSwitchedOff) {
    EXPECT_FALSE(driver->enabled());
    EXPECT_FALSE(adapter->enabled());
    ASSERT_NE(PlainController(), nullptr);
    EXPECT_TRUE(PlainController()->enabled());
    EXPECT_FALSE(content::AutopilotEngaged(world));
    // The computer cars race on their own driver.
    int computerDrivers = 0;
    for (auto* d : world.FindObjectsOfType<Velmora::Velmora_Racer_Pro_AI>())
        if (d != driver && d->enabled()) ++computerDrivers;
    EXPECT_EQ(computerDrivers, 1);
}

TEST_F(AutopilotTest, EngagedTheComputerDrivesThePlayersCarRoundTheLap) {
    ASSERT_TRUE(content::EngageAutopilot(world));
    EXPECT_TRUE(content::AutopilotEngaged(world));
    EXPECT_TRUE(driver->enabled());
    EXPECT_TRUE(adapter->enabled());
    EXPECT_FALSE(PlainController()->enabled()) << "it would answer the car's input requests first";
    EXPECT_TRUE(content::EngageAutopilot(world)) << "engaging twice is harmless";

    const Vec3 start = car->transform().position();
    Run(40);
    auto* tracker = car->GetComponent<Velmora::Racer_Register>();
    EXPECT_TRUE(manager->IsRaceStarted);
    EXPECT_GT(engine::Distance(car->transform().position(), start), 100.0f);
    EXPECT_GT(tracker->CurrentDistancePointIndex, 5) << "progress along the lap, not just away from the grid";
    EXPECT_EQ(driver->recoveryCount, 0);
}

TEST_F(AutopilotTest, TakenOverInMidRaceTheDriverHeadsForTheWaypointAhead) {
    // The car dropped near waypoint 10, facing along the track: a little
    // before it, the driver heads for it; a little past it, for the next one.
    engine::Transform* w10 = manager->Waypoints->transform().Find("10");
    ASSERT_NE(w10, nullptr);
    for (float along : {-4.0f, 4.0f}) {
        SCOPED_TRACE(along);
        car->transform().SetPositionAndRotation(w10->position() + w10->forward() * along + Vec3(0, 0.3f, 0),
                                                w10->rotation());
        driver->SetEnabled(false);
        adapter->SetEnabled(false);
        ASSERT_TRUE(content::EngageAutopilot(world));
        EXPECT_EQ(driver->currentWaypoint, along < 0 ? 10 : 11);
    }
}

TEST_F(AutopilotTest, ThePlayerDrivesUntilTheResultsThenTheComputerTakesTheCarForGood) {
    auto* player = car->GetComponent<Velmora::Carvex20_TouchDrive>();
    auto* handOver = car->GetComponent<game::SwitchAutopilot>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(handOver, nullptr);
    ASSERT_EQ(PlainController(), player) << "the player's adapter is the car's only other controller";
    // The player drives off at the start (keys: the throttle held).
    Run(6);
    ASSERT_TRUE(manager->IsRaceStarted);
    engine::Input::OnKey("Up", true);
    Run(4);
    engine::Input::OnKey("Up", false);
    auto* drivetrain = car->GetComponent<Carvex::Drivetrain>();
    EXPECT_GE(drivetrain->gear(), Carvex::kFirstGear);
    EXPECT_GT(drivetrain->speedKmh(), 20.0f);
    EXPECT_TRUE(handOver->enabled());
    EXPECT_FALSE(content::AutopilotEngaged(world));

    // The results screen opens: one frame later the computer drives, from the car's gear and rpm.
    game::MainVariables::raceFinished = true;
    const int gear = drivetrain->gear();
    world.Frame(1.0 / 60);
    EXPECT_TRUE(content::AutopilotEngaged(world));
    EXPECT_FALSE(player->enabled());
    EXPECT_FALSE(handOver->enabled()) << "the hand-over runs once";
    EXPECT_EQ(adapter->VelmoraGear, gear);
    EXPECT_GT(adapter->VelmoraRPM, 0.0f);
    // The race over, the computer brings the car to a stop and keeps it.
    Run(8);
    EXPECT_LT(drivetrain->speedKmh(), 3.0f);
    EXPECT_FALSE(player->enabled());
}

TEST(Autopilot, WithoutAPlayerCarItRefuses) {
    engine::World world;
    engine::Log::SetQuiet(true);
    EXPECT_FALSE(content::EngageAutopilot(world));
    world.CreateGameObject("Car")->tag = "Player";
    EXPECT_FALSE(content::EngageAutopilot(world)) << "a player car without a computer driver";
    engine::Log::SetQuiet(false);
}

}  // namespace
