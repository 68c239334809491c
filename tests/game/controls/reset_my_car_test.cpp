// The automatic reset request: a car on its roof and at rest asks for a
// reset after 4 seconds; landing on its wheels first clears the timer.
#include <gtest/gtest.h>

#include "carvex/car_defs.hpp"
#include "carvex/car_dynamics.hpp"
#include "carvex/drivetrain.hpp"
#include "carvex/car_factory.hpp"
#include "carvex/test_pad.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/controls/reset_my_car.hpp"
#include "game/progress/main_variables.hpp"

namespace {

using game::MainVariables;

class ResetMyCarTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Application::SetHeadless(true);
        engine::Layers::ResetToProjectDefaults();
        MainVariables::ResetForTests();
        world.time.timeScale = 1;
        Carvex::BuildTestPadGround(world, 200.0f);
        // On its roof, just above the pad.
        car = Carvex::CreateCar(world, Carvex::LoadCarDef("car1"), {0, 1.6f, 0}, engine::Euler(0, 0, 180));
        reset = car->AddComponent<game::ResetMyCar>();
        body = car->GetComponent<engine::Rigidbody>();
    }
    void TearDown() override { MainVariables::ResetForTests(); }
    /// Runs until `seconds` of game time passed or the reset was asked for; returns the time taken.
    double RunUntilReset(double seconds) {
        const double start = world.time.time;
        while (world.time.time - start < seconds && !MainVariables::resetCar) world.Frame(1.0 / 60);
        return world.time.time - start;
    }
    engine::World world;
    engine::GameObject* car = nullptr;
    game::ResetMyCar* reset = nullptr;
    engine::Rigidbody* body = nullptr;
};

TEST_F(ResetMyCarTest, ACarOnItsRoofAtRestAsksForAResetAfterFourSeconds) {
    const double t = RunUntilReset(10);
    ASSERT_TRUE(MainVariables::resetCar);
    // The timer runs from the first slow moment upside down (it settles within a second).
    EXPECT_GT(t, 4.0);
    EXPECT_LT(t, 5.0);
    EXPECT_FALSE(car->GetComponent<Carvex::CarDynamics>()->AllWheelsGrounded());
    EXPECT_EQ(reset->timer1, 0);
    EXPECT_FALSE(reset->startTimer1);
}

TEST_F(ResetMyCarTest, LandingOnItsWheelsBeforeThenClearsTheTimer) {
    RunUntilReset(2.5);
    ASSERT_FALSE(MainVariables::resetCar);
    ASSERT_TRUE(reset->startTimer1);
    ASSERT_GT(reset->timer1, 1.0f);
    // Put back on its wheels: the timer clears, and no reset follows.
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    car->transform().SetPositionAndRotation({0, 0.6f, 0}, engine::IdentityQuat());
    for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(reset->timer1, 0);
    EXPECT_FALSE(reset->startTimer1);
    EXPECT_FALSE(MainVariables::resetCar);
    RunUntilReset(5);
    EXPECT_FALSE(MainVariables::resetCar);
}

}  // namespace
