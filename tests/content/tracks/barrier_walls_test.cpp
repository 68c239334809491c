// The barrier walls' colliders: how a span is cut into strips, and a car
// scraping the outside wall of a bend at racing speed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "carvex/car_controller.hpp"
#include "carvex/car_defs.hpp"
#include "carvex/car_factory.hpp"
#include "carvex/test_pad.hpp"
#include "content/tracks/barrier_walls.hpp"
#include "content/tracks/mesh_builder.hpp"
#include "content/tracks/track_builder.hpp"
#include "content/tracks/track_materials.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace content {
namespace {

using engine::Vec3;

TEST(BarrierWalls, ASpanIsCutIntoEqualUprightStripsNoWiderThanTheLimit) {
    struct Case {
        float length;
        int strips;
    } cases[] = {{0.5f, 1}, {2.0f, 1}, {2.1f, 2}, {10.0f, 5}, {10.5f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        MeshBuilder wall;
        // A span along a diagonal, so that no axis hides a wrong cut.
        const Vec3 from(3, 1, -2);
        const Vec3 along = engine::Normalized(Vec3(1, 0, 1));
        AddBarrierWall(wall, {from, from + along * c.length, engine::Normalized(Vec3(-1, 0, 1))}, -1.0f, 20.0f);
        ASSERT_EQ(wall.TriangleCount(), 2 * c.strips);
        float lowest = 1e9f, highest = -1e9f, widest = 0, covered = 0;
        for (int t = 0; t < wall.TriangleCount(); ++t) {
            float lo = 1e9f, hi = -1e9f;
            for (int k = 0; k < 3; ++k) {
                const Vec3 p = wall.vertices[static_cast<size_t>(wall.triangles[static_cast<size_t>(3 * t + k)])];
                const float s = glm::dot(p - from, along);
                lo = std::min(lo, s);
                hi = std::max(hi, s);
                lowest = std::min(lowest, p.y);
                highest = std::max(highest, p.y);
                // Every corner stands on the line.
                const Vec3 off = p - from - along * s;
                EXPECT_NEAR(std::hypot(off.x, off.z), 0, 1e-4f);
            }
            widest = std::max(widest, hi - lo);
            covered += hi - lo;
        }
        EXPECT_LE(widest, kWallStripWidth + 1e-4f);
        EXPECT_NEAR(widest, c.length / static_cast<float>(c.strips), 1e-4f) << "equal strips";
        EXPECT_NEAR(covered, 2 * c.length, 1e-3f) << "the whole span, two triangles per strip";
        EXPECT_FLOAT_EQ(lowest, 0.0f);
        EXPECT_FLOAT_EQ(highest, 21.0f);
    }
}

// --- a car against the outside wall of a bend ---

class BendWallTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Layers::ResetToProjectDefaults();
        world.time.timeScale = 1.5f;
        Carvex::BuildTestPadGround(world, 3000.0f);
    }

    /// The outside barrier of a left-hand bend of `radius` metres round
    /// (4 - radius, 0, 0): a car at the origin heading +z has it 4 m to its
    /// right and meets it as the bend closes in; spans of 5 m as on the tracks.
    void BendWall(float radius) {
        MeshBuilder wall;
        const Vec3 centre(4 - radius, 0, 0);
        const float step = 5.0f / radius;
        for (float a = -0.5f; a < 1.6f; a += step) {
            const Vec3 p(centre.x + radius * std::cos(a), 0, radius * std::sin(a));
            const Vec3 q(centre.x + radius * std::cos(a + step), 0, radius * std::sin(a + step));
            const Vec3 mid = (p + q) * 0.5f;
            AddBarrierWall(wall, {p, q, engine::Normalized(Vec3(centre.x - mid.x, 0, -mid.z))}, -1.0f,
                           kBarrierColliderHeight);
        }
        AddMeshCollider(*world.CreateGameObject("BarrierWalls"), wall, kBarrierFriction);
    }

    /// The car `file` at speed into the bend, steering `steer` to the left
    /// (into the bend, not enough for it); the largest tilt from upright over
    /// four seconds, degrees.
    float WorstTilt(const char* file, float speedKmh, float steer) {
        Carvex::CarDef def = Carvex::LoadCarDef(file);
        engine::GameObject* car = Carvex::CreateCar(world, def, {0, 0.05f, 0}, engine::IdentityQuat());
        auto* controller = car->GetComponent<Carvex::CarController>();
        controller->smoothInput = false;
        auto* driver = car->AddComponent<Carvex::ScriptedDriver>();
        controller->SetInputProvider(driver);
        driver->script = [](Carvex::DriverInput& in) { in.brake = 1; };
        Run(1.0f);  // settle on the springs
        car->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, speedKmh / 3.6f});
        driver->script = [steer](Carvex::DriverInput& in) {
            in.throttle = 0.6f;
            in.steer = -steer;
        };
        float worst = 0;
        const double end = world.time.time + 4.0;
        while (world.time.time < end) {
            world.Frame(1.0f / 60.0f);
            const float up = std::clamp(car->transform().up().y, -1.0f, 1.0f);
            worst = std::max(worst, std::acos(up) * engine::kRad2Deg);
        }
        return worst;
    }
    void Run(float seconds) {
        const double end = world.time.time + seconds;
        while (world.time.time < end - 1e-6) world.Frame(1.0f / 60.0f);
    }

    engine::World world;
};

TEST_F(BendWallTest, ACarScrapingTheOutsideWallOfABendAtRacingSpeedStaysOnItsWheels) {
    // Tight to open bends, 70 to 140 km/h, with no steering (straight into
    // the wall) to half lock (into the bend, too little for it).
    for (const char* file : {"car1", "car2", "car3"})
        for (float radius : {40.0f, 70.0f, 120.0f})
            for (float speed : {70.0f, 100.0f, 140.0f})
                for (float steer : {0.0f, 0.3f, 0.6f}) {
                    SCOPED_TRACE(std::string(file) + ", radius " + std::to_string(radius) + ", " +
                                 std::to_string(speed) + " km/h, steer " + std::to_string(steer));
                    world.~World();
                    new (&world) engine::World();
                    SetUp();
                    BendWall(radius);
                    EXPECT_LT(WorstTilt(file, speed, steer), 30.0f);
                }
}

}  // namespace
}  // namespace content
