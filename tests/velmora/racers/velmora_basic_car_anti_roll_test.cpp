// The anti-roll bar on wheel sensors: how it reads a spring's extension,
// what it does for a car leaning in a bend, with a wheel in the air, with
// none on the ground, and the bars it fits to a car's axles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "carvex/car_controller.hpp"
#include "carvex/car_defs.hpp"
#include "carvex/car_dynamics.hpp"
#include "carvex/car_factory.hpp"
#include "carvex/drivetrain.hpp"
#include "carvex/test_pad.hpp"
#include "carvex/wheel.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "velmora/racers/velmora_basic_car_anti_roll.hpp"

namespace velmora_test {
namespace {

using engine::GameObject;
using engine::Vec3;
using Velmora::Velmora_BasicCar_AntiRoll;

class AntiRollTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Layers::ResetToProjectDefaults();
        world.time.timeScale = 1.5f;
        Carvex::BuildTestPadGround(world, 3000.0f);
    }
    /// car2 without the package's own anti-roll bars (so that a bar of the
    /// component is the only one), driven by `script`.
    GameObject* MakeCar(const Vec3& at = {0, 0.05f, 0}) {
        Carvex::CarDef def = Carvex::LoadCarDef("car2");
        def.front.antiRoll = def.rear.antiRoll = 0;
        GameObject* car = Carvex::CreateCar(world, def, at, engine::IdentityQuat());
        auto* controller = car->GetComponent<Carvex::CarController>();
        controller->smoothInput = false;
        driver = car->AddComponent<Carvex::ScriptedDriver>();
        controller->SetInputProvider(driver);
        driver->script = [](Carvex::DriverInput& in) { in.brake = 1; };
        return car;
    }
    void Run(float seconds) {
        const double end = world.time.time + seconds;
        while (world.time.time < end - 1e-6) world.Frame(1.0f / 60.0f);
    }
    static Carvex::Wheel& WheelOf(GameObject& car, const char* name) {
        return *car.transform().Find(name)->gameObject().GetComponent<Carvex::Wheel>();
    }
    /// Lean of the car to its right, degrees.
    static float Lean(const GameObject& car) {
        return std::asin(std::clamp(-car.transform().up().x, -1.0f, 1.0f)) * engine::kRad2Deg;
    }

    engine::World world;
    Carvex::ScriptedDriver* driver = nullptr;
};

TEST_F(AntiRollTest, ASpringsExtensionIsReadFromTheContactAsThePackageCompressesIt) {
    GameObject* car = MakeCar();
    auto check = [&] {
        for (const char* name : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
            SCOPED_TRACE(name);
            const Carvex::Wheel& w = WheelOf(*car, name);
            ASSERT_TRUE(w.isGrounded());
            EXPECT_NEAR(Velmora_BasicCar_AntiRoll::Travel(w), 1 - w.travel(), 0.02f);
        }
    };
    Run(1.5f);
    {
        SCOPED_TRACE("standing");
        check();
    }
    // Leaning in a steady right-hand circle: the springs differ side to side.
    car->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 50 / 3.6f});
    driver->script = [](Carvex::DriverInput& in) {
        in.throttle = 0.45f;
        in.steer = 0.5f;
    };
    Run(4.0f);
    {
        SCOPED_TRACE("leaning");
        check();
        EXPECT_GT(Velmora_BasicCar_AntiRoll::Travel(WheelOf(*car, "Wheel FR")),
                  Velmora_BasicCar_AntiRoll::Travel(WheelOf(*car, "Wheel FL")) + 0.1f)
            << "the inner (right) spring extended, the outer one compressed";
    }
    // Lifted off the ground, a wheel's spring is fully extended.
    car->transform().SetPosition(car->transform().position() + Vec3(0, 3, 0));
    world.Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Velmora_BasicCar_AntiRoll::Travel(WheelOf(*car, "Wheel FL")), 1);
}

TEST_F(AntiRollTest, BarsHoldACarUprighterInABendTheStifferTheyAre) {
    // The steady lean in a right-hand circle at about 50 km/h.
    auto lean = [this](float antiRoll) {
        world.~World();
        new (&world) engine::World();
        SetUp();
        GameObject* car = MakeCar();
        if (antiRoll > 0) Velmora_BasicCar_AntiRoll::AddToAxles(*car, antiRoll);
        Run(1.0f);
        car->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 50 / 3.6f});
        driver->script = [](Carvex::DriverInput& in) {
            in.throttle = 0.45f;
            in.steer = 0.5f;
        };
        Run(4.0f);
        return Lean(*car);
    };
    const float none = lean(0), soft = lean(8000), stiff = lean(25000);
    EXPECT_LT(none, -1.0f) << "leaning out of the bend, to the left";
    EXPECT_GT(soft, none + 0.3f);
    EXPECT_GT(stiff, soft + 0.3f);
    EXPECT_LT(stiff, 0.5f) << "never leaning into the bend";
}

TEST_F(AntiRollTest, WithOneWheelInTheAirOnlyTheGroundedSideIsPushedAndWithNoneNothingIs) {
    // A bar on the front axle only. The car's right wheels stand on a narrow
    // block a metre up, its left ones hang over nothing: the bar lifts the
    // grounded right side (the whole car rises a little and rolls further
    // left) and pushes nothing down on the hanging left side.
    struct Result {
        float rise, rollLeft;
    };
    auto onTheBlock = [this](bool withBar) {
        world.~World();
        new (&world) engine::World();
        SetUp();
        GameObject* block = world.CreateGameObject("Block");
        block->transform().SetPosition({0.78f, 0.5f, 0});
        block->AddComponent<engine::BoxCollider>()->size = {0.3f, 1.0f, 6.0f};
        GameObject* car = MakeCar({0, 1.05f, 0});
        if (withBar) {
            auto* bar = car->AddComponent<Velmora_BasicCar_AntiRoll>();
            bar->AntiRoll = 20000;
            bar->WheelLeft = &WheelOf(*car, "Wheel FL");
            bar->WheelRight = &WheelOf(*car, "Wheel FR");
        }
        for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60.0f);
        EXPECT_FALSE(WheelOf(*car, "Wheel FL").isGrounded());
        EXPECT_TRUE(WheelOf(*car, "Wheel FR").isGrounded());
        auto* body = car->GetComponent<engine::Rigidbody>();
        return Result{body->velocity().y, glm::dot(body->angularVelocity(), car->transform().forward())};
    };
    const Result plain = onTheBlock(false), barred = onTheBlock(true);
    EXPECT_GT(barred.rise, plain.rise + 0.01f) << "a push up on the right, none down on the left";
    EXPECT_GT(barred.rollLeft, plain.rollLeft) << "the right side lifted";

    // No wheel on the ground (high in the air): no push at all.
    GameObject* car = MakeCar({0, 20, 0});
    auto* bar = car->AddComponent<Velmora_BasicCar_AntiRoll>();
    bar->AntiRoll = 20000;
    bar->WheelLeft = &WheelOf(*car, "Wheel FL");
    bar->WheelRight = &WheelOf(*car, "Wheel FR");
    Run(0.3f);
    EXPECT_LT(engine::Magnitude(car->GetComponent<engine::Rigidbody>()->angularVelocity()), 1e-4f);
}

TEST_F(AntiRollTest, EachAxleWithBothWheelsGetsOneBar) {
    GameObject* car = MakeCar();
    Velmora_BasicCar_AntiRoll::AddToAxles(*car, 7000);
    std::vector<Velmora_BasicCar_AntiRoll*> bars = car->GetComponents<Velmora_BasicCar_AntiRoll>();
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->WheelLeft.Get(), &WheelOf(*car, "Wheel FL"));
    EXPECT_EQ(bars[0]->WheelRight.Get(), &WheelOf(*car, "Wheel FR"));
    EXPECT_EQ(bars[1]->WheelLeft.Get(), &WheelOf(*car, "Wheel RL"));
    EXPECT_EQ(bars[1]->WheelRight.Get(), &WheelOf(*car, "Wheel RR"));
    for (auto* b : bars) EXPECT_FLOAT_EQ(b->AntiRoll, 7000);

    GameObject* other = MakeCar({10, 0.05f, 0});
    world.DestroyImmediate(&other->transform().Find("Wheel RR")->gameObject());
    Velmora_BasicCar_AntiRoll::AddToAxles(*other, 7000);
    ASSERT_EQ(other->GetComponents<Velmora_BasicCar_AntiRoll>().size(), 1u);
    EXPECT_EQ(other->GetComponents<Velmora_BasicCar_AntiRoll>()[0]->WheelLeft.Get(), &WheelOf(*other, "Wheel FL"));
}

}  // namespace
}  // namespace velmora_test
