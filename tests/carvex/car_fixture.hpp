/*
 * Builds a world for one driving test and hands the test pointers to a single car's components.
 * MakeCar has to come first, since those pointers are null until it runs. The test then replaces
 * driver->script whenever the inputs should change, and steps the world with Frame or Run.
 */
#pragma once
// A car on the flat test pad, driven by a script, stepped with headless frames.

#include <gtest/gtest.h>

#include <cmath>

#include "carvex/car_controller.hpp"
#include "carvex/car_dynamics.hpp"
#include "carvex/car_factory.hpp"
#include "carvex/drivetrain.hpp"
#include "carvex/test_pad.hpp"
#include "carvex/wheel.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace carvex_test {

using namespace engine;
using namespace Carvex;

class CarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Layers::ResetToProjectDefaults();
        world.time.timeScale = 1.5f;
    }

    /// The pad and one car on it at `position`, its controller answered by `driver`.
    void MakeCar(const std::string& file = "car1", const Vec3& position = {0, 0.05f, 0}, bool pad = true) {
        if (pad) BuildTestPadGround(world, 3000.0f);
        def = LoadCarDef(file);
        car = CreateCar(world, def, position, IdentityQuat());
        rb = car->GetComponent<Rigidbody>();
        drivetrain = car->GetComponent<Drivetrain>();
        dynamics = car->GetComponent<CarDynamics>();
        controller = car->GetComponent<CarController>();
        controller->smoothInput = false;
        driver = car->AddComponent<ScriptedDriver>();
        controller->SetInputProvider(driver);
        driver->script = [](DriverInput&) {};
    }

    void Frame() { world.Frame(1.0f / 60.0f); }
    void Run(float seconds) {
        // The end is in scaled game time: at a time scale of 1.5 a frame adds 0.025 s, so Run(1)
        // takes 40 frames. The 1e-6 allowance keeps rounding in the sum from costing an extra
        // frame.
        const double end = world.time.time + seconds;
        while (world.time.time < end - 1e-6) Frame();
    }
    // From m/s, and a magnitude: it is positive in reverse too, and counts sideways and vertical
    // motion.
    float SpeedKmh() const { return Magnitude(rb->velocity()) * 3.6f; }

    World world;
    CarDef def;
    GameObject* car = nullptr;
    Rigidbody* rb = nullptr;
    Drivetrain* drivetrain = nullptr;
    CarDynamics* dynamics = nullptr;
    CarController* controller = nullptr;
    ScriptedDriver* driver = nullptr;
};

}  // namespace carvex_test
