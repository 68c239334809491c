// What a car throws up: smoke where locked tyres slide on the road (its size
// following the dashboard's speed), dust off the road, sparks along a wall.

#include <gtest/gtest.h>

#include "carvex/car_fixture.hpp"
#include "engine/render/particle_system.hpp"
#include "game/presentation/car_effects.hpp"
#include "game/presentation/road_surface.hpp"
#include "game/progress/main.hpp"

namespace {

using namespace carvex_test;

// Drives a car with scripted input over ground that is all road or all off-road, as the bool
// parameter says, and counts the particles each effect has alive. The car first rolls straight to
// gain speed, then brakes with its wheels free to lock, so smoke from locking can be told from
// anything raised by rolling. A second fixture covers sparks against a wall.
class CarEffectsTest : public CarFixture, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override { game::Main::ResetForTests(); }
    void Launch() {
        driver->script = [](Carvex::DriverInput& in) {
            in.throttle = 1;
            // Only raises the gear from below first, so a higher target gear is left as it is.
            if (in.targetGear < Carvex::kFirstGear) in.targetGear = Carvex::kFirstGear;
        };
        Run(4.0f);
    }
    game::CarEffects* effects = nullptr;
};

TEST_P(CarEffectsTest, LockedWheelsSmokeOnTheRoadAndRaiseDustOffIt) {
    const bool onRoad = GetParam();
    MakeCar();
    auto* road = world.CreateGameObject("_Track")->AddComponent<game::RoadSurface>();
    // Gives the same answer for every point, so all wheels are on one surface wherever the car
    // goes.
    road->isRoad = [onRoad](const engine::Vec3&, int&) { return onRoad; };
    effects = car->AddComponent<game::CarEffects>();
    // With anti-lock on, full braking could keep the wheels turning and no smoke would be due.
    dynamics->def.antiLock = false;
    Launch();
    EXPECT_EQ(effects->Smoke()->particleCount(), 0) << "no smoke rolling straight";
    if (onRoad) EXPECT_EQ(effects->Dust()->particleCount(), 0);
    else EXPECT_GT(effects->Dust()->particleCount(), 5) << "dust behind wheels off the road";
    // Fixes the speed that the smoke size is computed from: 3 + 0.02 * 100 = 5, times
    // `smokeSizeScale`.
    game::Main::carSpeed = 100.0f;
    driver->script = [](Carvex::DriverInput& in) { in.brake = 1; };
    Run(0.4f);
    if (onRoad) {
        EXPECT_GT(effects->Smoke()->particleCount(), 5);
        EXPECT_FLOAT_EQ(effects->Smoke()->startSize, effects->smokeSizeScale * (3.0f + 0.02f * 100.0f));
    } else {
        EXPECT_EQ(effects->Smoke()->particleCount(), 0) << "no tyre smoke on grass";
    }
}

INSTANTIATE_TEST_SUITE_P(OnAndOffTheRoad, CarEffectsTest, ::testing::Bool());

class CarSparksTest : public CarFixture {};

TEST_F(CarSparksTest, ScrapingAlongAWallThrowsSparks) {
    MakeCar();
    auto* effects = car->AddComponent<game::CarEffects>();
    // A wall along the car's right side, touching it, and the car sliding along it.
    engine::GameObject* wall = world.CreateGameObject("Wall");
    // The wall is 1 wide, so its near face lies 0.5 from its centre and 0.05 inside the car's
    // side, which gives contact from the start.
    wall->transform().SetPosition({def.bodySize.x * 0.5f + 0.45f, 1, 20});
    wall->AddComponent<engine::BoxCollider>()->size = {1, 2, 60};
    // The sideways 2 presses the car against the wall while 18 carries it along, about 11 in 0.6 s
    // against a wall 60 long.
    rb->SetVelocity({2.0f, 0, 18.0f});
    driver->script = [](Carvex::DriverInput&) {};
    Run(0.6f);
    EXPECT_GT(effects->Sparks()->particleCount(), 3);
    EXPECT_EQ(effects->Dust()->particleCount(), 0);
}

}  // namespace
