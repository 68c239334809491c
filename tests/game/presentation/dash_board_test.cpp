// The dashboard: gear letters, the speed readout rounded half to even (and
// published as Main::carSpeed), the needle turning with the rpm, and the
// dashboard going off once the race is over.

#include <gtest/gtest.h>

#include "carvex/drivetrain.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/presentation/dash_board.hpp"
#include "game/progress/main.hpp"
#include "game/progress/main_variables.hpp"

namespace {

using game::DashBoard;

TEST(DashBoardTest, GearLettersCountFromNeutral) {
    const struct {
        int gear, neutral;
        const char* shown;
    } cases[] = {{0, 1, "R"}, {1, 1, "H"}, {2, 1, "1"}, {3, 1, "2"}, {7, 1, "6"}, {1, 2, "R"}, {4, 2, "2"}};
    for (const auto& c : cases) EXPECT_EQ(DashBoard::GearLetter(c.gear, c.neutral), c.shown) << c.gear << "/" << c.neutral;
}

TEST(DashBoardTest, SpeedRoundsToTheNearestWholeNumberHalvesToEven) {
    const struct {
        float kmh;
        const char* shown;
    } cases[] = {{12.5f, "12"}, {13.5f, "14"}, {0.5f, "0"}, {1.5f, "2"}, {99.49f, "99"}, {99.51f, "100"}, {0.0f, "0"}};
    for (const auto& c : cases) EXPECT_EQ(DashBoard::SpeedReadout(c.kmh), c.shown) << c.kmh;
}

class DashBoardScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        game::MainVariables::ResetForTests();
        game::Main::ResetForTests();
        engine::BuildScope scope(world);
        // The race screen's readouts.
        engine::GameObject* canvas = world.CreateGameObject("_RacePresentation");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* panel = world.CreateGameObject("Dashboard", &canvas->transform());
        panel->AddComponent<engine::ui::RectTransform>();
        auto part = [&](const char* name) {
            engine::GameObject* o = world.CreateGameObject(name, &panel->transform());
            o->AddComponent<engine::ui::RectTransform>();
            return o;
        };
        needle = part("Needle")->AddComponent<engine::ui::Image>();
        gear = part("Gear")->AddComponent<engine::ui::Text>();
        speed = part("Speed")->AddComponent<engine::ui::Text>();
        // The car and its dashboard child.
        engine::GameObject* car = world.CreateGameObject("Car");
        drivetrain = car->AddComponent<Carvex::Drivetrain>();
        drivetrain->automatic = false;  // the gears the test puts in stay in
        engine::GameObject* child = world.CreateGameObject("Dashboard", &car->transform());
        dashboard = child->AddComponent<DashBoard>();
        dashboard->tachoMeterNeedleAngle = -120.0f;
        dashboard->RPMFactor = 0.3f;  // 30 degrees per 1000 rpm
    }
    void TearDown() override {
        game::MainVariables::ResetForTests();
        game::Main::ResetForTests();
        engine::Log::SetQuiet(false);
    }
    /// The drivetrain in `g` at `metresPerSecond`, after one engine step.
    void Drive(int g, float metresPerSecond) {
        drivetrain->SetGear(g);
        drivetrain->Step(0.02f, 0.0f, 0.0f, 0.0f, metresPerSecond);
        world.Frame(1.0 / 60.0);
    }

    engine::World world;
    engine::ui::Image* needle = nullptr;
    engine::ui::Text *gear = nullptr, *speed = nullptr;
    Carvex::Drivetrain* drivetrain = nullptr;
    DashBoard* dashboard = nullptr;
};

TEST_F(DashBoardScene, ReadoutsFollowTheCarAndTheSpeedIsPublished) {
    Drive(Carvex::kFirstGear + 2, 25.0f);  // third gear, 90 km/h
    EXPECT_EQ(gear->text, "3");
    EXPECT_EQ(speed->text, "90");
    EXPECT_FLOAT_EQ(game::Main::carSpeed, 90.0f);
    EXPECT_FLOAT_EQ(dashboard->CarSpeed, 90.0f);
    Drive(Carvex::kReverseGear, -2.5f);  // backwards: the speed shows without its sign
    EXPECT_EQ(gear->text, "R");
    EXPECT_EQ(speed->text, "9");
    Drive(Carvex::kNeutralGear, 0.0f);
    EXPECT_EQ(gear->text, "H");
}

TEST_F(DashBoardScene, TheNeedleTurnsClockwiseWithTheRpm) {
    Drive(Carvex::kNeutralGear, 0.0f);
    const float idle = drivetrain->rpm();
    EXPECT_NEAR(dashboard->actualtachoMeterNeedleAngle, -120.0f + idle * 0.03f, 1e-3f);
    // On screen (y up) the needle's turn about z is minus the angle: clockwise as the rpm rises.
    EXPECT_NEAR(engine::EulerAngles(needle->transform().rotation()).z,
                engine::Repeat(120.0f - idle * 0.03f, 360.0f), 1e-2f);
}

TEST_F(DashBoardScene, OffOnceTheRaceIsOver) {
    Drive(Carvex::kFirstGear, 10.0f);
    EXPECT_TRUE(dashboard->gameObject().activeSelf());
    game::MainVariables::raceFinished = true;
    world.Frame(1.0 / 60.0);
    EXPECT_FALSE(dashboard->gameObject().activeSelf());
}

}  // namespace
