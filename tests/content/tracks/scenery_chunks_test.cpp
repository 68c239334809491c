// Scenery merged in patches: the pieces of a patch go whole into parts of
// its ground, and each part's far version is its pieces' far versions, or
// the pieces themselves where they have none.

#include <gtest/gtest.h>

#include <algorithm>

#include "content/tracks/scenery_chunks.hpp"
#include "content/tracks/track_materials.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace content {
namespace {

using engine::Vec3;

const engine::Vec4 kWhite{1, 1, 1, 1};

TEST(SceneryChunks, PiecesGoWholeIntoPartsWithTheirFarVersions) {
    SceneryChunks chunks;
    const int m = chunks.AddMaterial(VertexColourMaterial("trees"), "Trees");
    // Three pieces in one 200 m patch: two in the same 50 m square, one in another.
    // The first two have far versions (a box: 12 triangles, far 2); the third has none.
    for (const Vec3& at : {Vec3{10, 0, 10}, Vec3{30, 0, 20}}) {
        SceneryChunks::Piece p = chunks.PieceAt(m, 9, at);
        p.near.AddBox(at, {1, 1, 1}, engine::IdentityQuat(), kWhite);
        const int a = p.far.AddVertex(at, {0, 1, 0}, kWhite), b = p.far.AddVertex(at + Vec3{1, 0, 0}, {0, 1, 0}, kWhite);
        const int c = p.far.AddVertex(at + Vec3{0, 0, 1}, {0, 1, 0}, kWhite);
        p.far.AddTriangle(a, b, c, {0, 1, 0});
        p.far.AddTriangle(a, c, b, {0, -1, 0});
    }
    chunks.At(m, 9, {120, 0, 130}).AddBox({120, 0, 130}, {2, 2, 2}, engine::IdentityQuat(), kWhite);

    engine::World world;
    engine::GameObject* root = world.CreateGameObject("Scenery");
    EXPECT_EQ(chunks.Build(world, *root), 36) << "the near triangles count";
    EXPECT_EQ(chunks.ChunkCount(), 1);
    engine::GameObject* o = world.Find("Trees 0,0");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->layer, 9);
    const auto& mesh = *o->GetComponent<engine::MeshRenderer>()->mesh;
    ASSERT_TRUE(mesh.hasFarTriangles());
    const auto& parts = mesh.partLayout();
    ASSERT_EQ(parts.size(), 2u) << "one part per 50 m square with pieces in it";
    const std::vector<int>& near = mesh.GetTriangles(0);
    const std::vector<int>& far = mesh.farTriangles();
    EXPECT_EQ(near.size(), 36u * 3);
    // The square at the origin: both boxes near, both far versions from afar.
    EXPECT_EQ(parts[0].firstTriangle, 0);
    EXPECT_EQ(parts[0].triangleCount, 24);
    EXPECT_EQ(parts[0].farTriangleCount, 4);
    for (int i = parts[0].farFirstTriangle * 3; i < (parts[0].farFirstTriangle + 4) * 3; ++i) {
        const Vec3 v = mesh.vertices()[far[i]];
        EXPECT_TRUE(v.x <= 31 && v.z <= 21 && v.y == 0) << "a far triangle of the two pieces there";
    }
    // The other square: its box has no far version, so from afar it is drawn as it is.
    EXPECT_EQ(parts[1].firstTriangle, 24);
    EXPECT_EQ(parts[1].triangleCount, 12);
    ASSERT_EQ(parts[1].farTriangleCount, 12);
    EXPECT_TRUE(std::equal(near.begin() + 24 * 3, near.end(), far.begin() + parts[1].farFirstTriangle * 3));
}

TEST(SceneryChunks, APatchWithNothingCheaperFromAfarHasNoLayout) {
    SceneryChunks chunks;
    const int m = chunks.AddMaterial(VertexColourMaterial("fences"), "Fences");
    for (float x : {10.0f, 90.0f}) chunks.At(m, 9, {x, 0, 10}).AddBox({x, 0, 10}, {1, 1, 1}, engine::IdentityQuat(), kWhite);
    engine::World world;
    engine::GameObject* root = world.CreateGameObject("Scenery");
    EXPECT_EQ(chunks.Build(world, *root), 24);
    engine::GameObject* o = world.Find("Fences 0,0");
    ASSERT_NE(o, nullptr);
    const auto& mesh = *o->GetComponent<engine::MeshRenderer>()->mesh;
    EXPECT_FALSE(mesh.hasFarTriangles());
    EXPECT_TRUE(mesh.partLayout().empty()) << "the renderer works its parts out as for any big mesh";
}

}  // namespace
}  // namespace content
