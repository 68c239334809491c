// Which ground texture is under a point: the cell mapping over the terrain's
// area, the largest weight (first on ties, 0 when none), edges and no terrain.

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/render/terrain.hpp"
#include "game/presentation/surface_texture_dedector.hpp"

namespace {

using game::SurfaceTextureDedector;

TEST(SurfaceTextureDedectorTest, ReadsTheCellUnderThePointAndPicksItsMainTexture) {
    engine::World world;
    auto data = std::make_shared<engine::TerrainData>();
    data->size = {100, 20, 200};  // x from -50 to 50, z from -100 to 100
    data->SetAlphamapSize(4, 4, 3);
    data->SetWeight(0, 0, 1, 1.0f);                                       // grass in the corner cell
    data->SetWeight(3, 0, 0, 0.3f), data->SetWeight(3, 0, 2, 0.7f);        // mostly sand at x's far end
    data->SetWeight(1, 2, 0, 0.5f), data->SetWeight(1, 2, 1, 0.5f);        // a tie
    engine::GameObject* o = world.CreateGameObject("Terrain");
    o->transform().SetPosition({-50, 0, -100});
    o->AddComponent<engine::Terrain>()->terrainData = data;

    const struct {
        engine::Vec3 at;
        int main;
    } cases[] = {
        {{-49, 5, -99}, 1},   // cell (0, 0)
        {{-26, 0, -51}, 1},   // still cell (0, 0): 24/100 x 4 = 0.96, 49/200 x 4 = 0.98
        {{40, 0, -90}, 2},    // cell (3, 0)
        {{-10, 0, 10}, 0},    // cell (1, 2): a tie gives the first
        {{30, 0, 80}, 0},     // an empty cell
        {{500, 0, -500}, 2},  // off the terrain: the nearest edge cell, (3, 0)
    };
    for (const auto& c : cases) EXPECT_EQ(SurfaceTextureDedector::GetMainTexture(c.at), c.main) << c.at.x << ", " << c.at.z;
    const std::vector<float> mix = SurfaceTextureDedector::GetTextureMix({40, 0, -90});
    ASSERT_EQ(mix.size(), 3u);
    EXPECT_FLOAT_EQ(mix[0], 0.3f);
    EXPECT_FLOAT_EQ(mix[2], 0.7f);
}

TEST(SurfaceTextureDedectorTest, WithoutATerrainThereAreNoWeights) {
    engine::World world;
    EXPECT_TRUE(SurfaceTextureDedector::GetTextureMix({0, 0, 0}).empty());
    EXPECT_EQ(SurfaceTextureDedector::GetMainTexture({0, 0, 0}), 0);
}

}  // namespace
