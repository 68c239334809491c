// What a built track gives the cars to touch: the land is drawn only, a flat
// floor lies under the land and the road, and a car out on the land lands on
// the floor rather than falling for ever.

#include <gtest/gtest.h>

#include <algorithm>

#include "carvex/car_defs.hpp"
#include "carvex/car_factory.hpp"
#include "content/tracks/terrain_field.hpp"
#include "content/tracks/track_builder.hpp"
#include "content/tracks/track_heights.hpp"
#include "content/tracks/track_layouts.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace content {
namespace {

TEST(TrackColliders, TheLandIsDrawnOnlyAndAFloorUnderEverythingCatchesACarThatGotOut) {
    engine::Log::SetQuiet(true);
    engine::Layers::ResetToProjectDefaults();
    for (int track : {1, 7}) {
        SCOPED_TRACE(track);
        const auto layout = TrackLayoutFor(track);
        ASSERT_TRUE(layout && layout->ok);
        engine::World world;
        world.time.timeScale = 1.5f;
        engine::GameObject* terrain = nullptr;
        {
            engine::BuildScope scope(world);
            const TrackObjects objects = BuildTrack(world, *layout, ThemeFor(layout->def));
            ASSERT_TRUE(objects.root);
            terrain = world.Find("_Track/Terrain");
        }
        ASSERT_TRUE(terrain);
        EXPECT_FALSE(terrain->GetComponent<engine::MeshCollider>());
        engine::GameObject* floor = world.Find("_Track/Terrain/Floor");
        ASSERT_TRUE(floor);
        auto* mesh = floor->GetComponent<engine::MeshCollider>();
        ASSERT_TRUE(mesh);
        ASSERT_FALSE(mesh->vertices.empty());
        const float top = mesh->vertices.front().y;
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        for (const engine::Vec3& v : mesh->vertices) {
            ASSERT_FLOAT_EQ(v.y, top) << "level";
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minZ = std::min(minZ, v.z);
            maxZ = std::max(maxZ, v.z);
        }
        const TerrainField field = TerrainField::Make(*layout, ThemeFor(layout->def));
        for (float h : field.heights) ASSERT_LT(top, h);
        for (const TrackSample& s : layout->samples) ASSERT_LT(top, s.position.y - kTerrainBelowRoad);
        EXPECT_LE(minX, field.x0);
        EXPECT_LE(minZ, field.z0);
        EXPECT_GE(maxX, field.x0 + static_cast<float>(field.nx) * field.cell - 1e-2f);
        EXPECT_GE(maxZ, field.z0 + static_cast<float>(field.nz) * field.cell - 1e-2f);

        // A car that got out, under the land near the grid's corner (the land
        // has no collider: nothing holds it there).
        const engine::Vec3 out(field.x0 + 2 * field.cell, top + 1, field.z0 + 2 * field.cell);
        engine::GameObject* car = Carvex::CreateCar(world, Carvex::LoadCarDef("car2"), out, engine::IdentityQuat());
        const double end = world.time.time + 5;
        float lowest = 1e9f, highest = -1e9f;  // over the last two seconds
        while (world.time.time < end) {
            world.Frame(1.0f / 60.0f);
            if (world.time.time < end - 2) continue;
            lowest = std::min(lowest, car->transform().position().y);
            highest = std::max(highest, car->transform().position().y);
        }
        EXPECT_NEAR(lowest, top, 1.5f) << "on the floor";
        EXPECT_LT(highest - lowest, 0.05f) << "resting there, not falling";
    }
}

}  // namespace
}  // namespace content
