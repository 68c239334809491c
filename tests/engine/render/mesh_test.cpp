// Meshes built from arrays: bounds follow changes, normals come out of the
// clockwise front side, bad indices never reach the draw.
#include <gtest/gtest.h>

#include "engine/render/mesh.hpp"

using namespace engine;

namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct NormalCase {
    const char* name;
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    Vec3 expected;  // normal of every vertex
};

TEST(Mesh, NormalsPointOutOfTheClockwiseSide) {
    const std::vector<NormalCase> cases = {
        // Seen from above (+y), the corners run clockwise: the face looks up.
        {"floor", {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {0, 1, 2, 0, 2, 3}, {0, 1, 0}},
        // The same corners the other way round: the face looks down.
        {"ceiling", {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {0, 2, 1, 0, 3, 2}, {0, -1, 0}},
        // A wall seen from behind the origin (looking along +z): clockwise faces -z.
        {"wall", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 1, 2, 0, 2, 3}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        render::Mesh mesh;
        mesh.SetVertices(c.vertices);
        mesh.SetTriangles(c.triangles);
        mesh.RecalculateNormals();
        ASSERT_EQ(mesh.normals().size(), c.vertices.size());
        for (const auto& n : mesh.normals()) ExpectVec(n, c.expected);
    }
}

TEST(Mesh, SharedVertexNormalIsTheUnitAverageOfItsFaces) {
    // Two faces meeting at a right angle along the x axis: floor (up) and wall (-z).
    render::Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 0}, {1, 1, 0}});
    mesh.SetTriangles({0, 2, 3, 0, 3, 1,    // floor, clockwise from above
                       0, 4, 5, 0, 5, 1});  // wall, clockwise from -z
    mesh.RecalculateNormals();
    const float h = std::sqrt(0.5f);
    ExpectVec(mesh.normals()[0], {0, h, -h});
    ExpectVec(mesh.normals()[2], {0, 1, 0});
    ExpectVec(mesh.normals()[4], {0, 0, -1});
}

TEST(Mesh, BoundsFollowTheVerticesWithoutAnExplicitRecalculate) {
    render::Mesh mesh;
    EXPECT_EQ(mesh.bounds().size(), Vec3(0));
    mesh.SetVertices({{-1, 0, 2}, {3, 4, -2}, {0, -1, 0}});
    ExpectVec(mesh.bounds().min(), {-1, -1, -2});
    ExpectVec(mesh.bounds().max(), {3, 4, 2});
    // A mesh rebuilt at run time (skid marks) grows its box with its vertices.
    auto v = mesh.vertices();
    v.push_back({10, 0, 0});
    mesh.SetVertices(v);
    ExpectVec(mesh.bounds().max(), {10, 4, 2});
    mesh.Clear();
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_EQ(mesh.bounds().size(), Vec3(0));
}

TEST(Mesh, BoundsTransformCoversTheRotatedBox) {
    Bounds unit{Vec3(0), Vec3(1, 1, 1)};
    const Mat4 m = glm::translate(Mat4(1.0f), Vec3(5, 0, 0)) * glm::mat4_cast(Euler(0, 45, 0));
    const Bounds b = unit.Transformed(m);
    ExpectVec(b.center, {5, 0, 0});
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
}

TEST(Mesh, TrianglesWithIndicesOutOfRangeAreNotCounted) {
    render::Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh.SetTriangles({0, 1, 2, 0, 1, 7, -1, 0, 1, 0, 1});  // one good, two bad, one partial
    EXPECT_EQ(mesh.triangleCount(), 1);
    EXPECT_EQ(mesh.GetTriangles(0).size(), 9u);  // the dangling pair is dropped at once
    mesh.RecalculateNormals();                    // must not read past the arrays
    ExpectVec(mesh.normals()[0], {0, 0, -1});
}

TEST(Mesh, SubmeshesKeepTheirOwnTriangles) {
    render::Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    mesh.SetTriangles({0, 1, 2}, 0);
    mesh.SetTriangles({0, 2, 3}, 1);
    EXPECT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_TRUE(mesh.GetTriangles(5).empty());
}

}  // namespace
