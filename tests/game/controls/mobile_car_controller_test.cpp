// The tilt-only adapter: twice the x reading, clamped, while tilt control is on.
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
#include "game/controls/mobile_car_controller.hpp"
#include "game/progress/main_variables.hpp"

// Feeds accelerometer readings to the adapter on a real car and reads back the driver input it
// fills in, calling GetDriverInput directly without stepping the world. Tilt setting and input
// state are static, so they are reset before and after.
TEST(MobileCarController, SteersByTwiceTheTiltOnlyWhileTiltControlIsOn) {
    engine::Log::SetQuiet(true);
    engine::Application::SetHeadless(true);
    engine::Layers::ResetToProjectDefaults();
    engine::Input::Reset();
    game::MainVariables::ResetForTests();
    engine::World world;
    Carvex::CarOptions options;
    options.addController = false;
    engine::GameObject* car =
        Carvex::CreateCar(world, Carvex::LoadCarDef("car1"), {0, 0.5f, 0}, engine::IdentityQuat(), options);
    auto* adapter = car->AddComponent<game::MobileCarController>();
    // One gear above first, so an adapter that always asked for first gear would fail the check
    // below.
    car->GetComponent<Carvex::Drivetrain>()->SetGear(Carvex::kFirstGear + 1);
    struct Case {
        bool tilt;
        float x, steer;
    };
    // 0.3 doubles to 0.6; -0.7 doubles to -1.4 and is clamped to -1; with tilt control off the
    // same 0.3 gives 0.
    for (const Case& c : {Case{true, 0.3f, 0.6f}, Case{true, -0.7f, -1.0f}, Case{false, 0.3f, 0.0f}}) {
        game::MainVariables::tiltControl = c.tilt;
        engine::Input::OnAccelerometer(c.x, 0, -0.9f);
        // A fresh input for each case keeps the previous case's steering from passing as a result.
        Carvex::DriverInput in;
        adapter->GetDriverInput(in);
        EXPECT_FLOAT_EQ(in.steer, c.steer) << c.x;
        EXPECT_EQ(in.throttle, 0.0f);
        EXPECT_EQ(in.targetGear, Carvex::kFirstGear + 1) << "no race logic: the car keeps its gear";
    }
    game::MainVariables::ResetForTests();
    engine::Input::Reset();
}
