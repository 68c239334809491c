// Big meshes in parts on the ground, and what of them a camera draws: every
// triangle in exactly one part, parts close together on the ground close in
// the buffer, parts laid out by a mesh's builder with cheaper far versions,
// and runs of parts in view that leave out what is out of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"

using namespace engine;

namespace {

/// A flat grid of `cells` x `cells` squares `cell` metres wide from the origin, two triangles each.
void Grid(int cells, float cell, std::vector<Vec3>& v, std::vector<uint32_t>& idx) {
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) v.push_back({i * cell, 0, j * cell});
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const uint32_t a = j * (cells + 1) + i, b = a + 1, c = a + (cells + 1), d = c + 1;
            idx.insert(idx.end(), {a, c, d, a, d, b});
        }
}

TEST(MeshParts, EveryTriangleLandsInOnePartThatHoldsIt) {
    std::vector<Vec3> v;
    std::vector<uint32_t> idx = {7, 7, 7};  // a triangle before the submesh: left where it is
    Grid(64, 16, v, idx);  // 1024 m across, 8192 triangles
    std::multiset<std::vector<uint32_t>> before;
    for (size_t i = 3; i < idx.size(); i += 3) before.insert({idx[i], idx[i + 1], idx[i + 2]});

    const auto parts = render::GroundParts(v, idx, 3);
    ASSERT_GT(parts.size(), 100u) << "1 km of ground in cells of about " << Mesh::kPartMetres << " m";
    EXPECT_EQ(idx[0], 7u);
    std::multiset<std::vector<uint32_t>> after;
    int next = 3;
    for (const auto& p : parts) {
        EXPECT_EQ(p.firstIndex, next) << "parts follow each other with no gap";
        next += p.indexCount;
        EXPECT_LE(std::max(p.bounds.size().x, p.bounds.size().z), Mesh::kPartMetres + 16.1f);
        for (int i = p.firstIndex; i < p.firstIndex + p.indexCount; i += 3) {
            after.insert({idx[i], idx[i + 1], idx[i + 2]});
            for (int k = 0; k < 3; ++k) {
                const Vec3 q = v[idx[i + k]];
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(q, p.bounds.min() - 1e-3f)) &&
                            glm::all(glm::lessThanEqual(q, p.bounds.max() + 1e-3f)));
            }
        }
    }
    EXPECT_EQ(next, static_cast<int>(idx.size()));
    EXPECT_EQ(after, before) << "the same triangles, each corner order kept";
    // Along the curve each part touches the one before it: a camera's view is a few runs.
    for (size_t i = 1; i < parts.size(); ++i) {
        const Vec3 gap = glm::abs(parts[i].bounds.center - parts[i - 1].bounds.center) -
                         parts[i].bounds.extents - parts[i - 1].bounds.extents;
        EXPECT_LE(std::max(gap.x, gap.z), 1e-3f) << "part " << i;
    }
}

TEST(MeshParts, SmallOrNarrowMeshesStayWhole) {
    struct Case {
        const char* name;
        int cells;
        float cell;
    };
    for (const Case& c : {Case{"few triangles over a wide area", 15, 100.0f}, Case{"many triangles on a small patch", 64, 1.0f}}) {
        SCOPED_TRACE(c.name);
        std::vector<Vec3> v;
        std::vector<uint32_t> idx;
        Grid(c.cells, c.cell, v, idx);
        const auto original = idx;
        EXPECT_TRUE(render::GroundParts(v, idx, 0).empty());
        EXPECT_EQ(idx, original);
    }
}

TEST(MeshParts, ALaidOutMeshKeepsItsBuildersOrderAndAppendsItsFarTriangles) {
    std::vector<Vec3> v;
    std::vector<uint32_t> idx = {0, 1, 2};  // a submesh before: left alone
    Grid(4, 10, v, idx);                     // 32 triangles from index 3
    v.push_back({20, -5, 20});               // a far vertex below the ground
    const std::vector<uint32_t> grid = idx;
    const std::vector<int> far = {0, 5, 24, 0, 24, 4, 24, 25, 24};
    std::vector<Mesh::PartLayout> layout = {{0, 16, 0, 2}, {16, 16, 2, 1, 2.5f}};
    const auto parts = render::LaidOutParts(v, layout, far, idx, 3, 96);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_TRUE(std::equal(grid.begin(), grid.end(), idx.begin())) << "the triangles stay in the builder's order";
    ASSERT_EQ(idx.size(), grid.size() + far.size()) << "the far triangles follow";
    EXPECT_EQ(parts[0].firstIndex, 3);
    EXPECT_EQ(parts[0].indexCount, 48);
    EXPECT_EQ(parts[1].firstIndex, 51);
    EXPECT_EQ(parts[0].farFirstIndex, static_cast<int>(grid.size()));
    EXPECT_EQ(parts[0].farIndexCount, 6);
    EXPECT_EQ(parts[1].farFirstIndex, static_cast<int>(grid.size()) + 6);
    EXPECT_EQ(idx[parts[1].farFirstIndex + 1], 25u);
    EXPECT_FLOAT_EQ(parts[0].farScale, 1.0f);
    EXPECT_FLOAT_EQ(parts[1].farScale, 2.5f) << "its far triangles kept for farther away";
    EXPECT_FLOAT_EQ(parts[0].bounds.min().y, 0.0f);
    EXPECT_FLOAT_EQ(parts[1].bounds.min().y, -5.0f) << "a part's box holds its far triangles too";

    struct Case {
        const char* name;
        std::vector<Mesh::PartLayout> layout;
        std::vector<int> far;
    };
    for (const Case& c : {Case{"a run past the triangles", {{0, 16}, {16, 17}}, {}},
                          Case{"a far run past the far triangles", {{0, 32, 0, 4}}, far},
                          Case{"a far corner past the vertices", {{0, 32, 0, 1}}, {0, 1, 99}},
                          Case{"an empty run", {{0, 0}}, {}},
                          Case{"far triangles drawn nearer than the far distance", {{0, 32, 0, 1, 0.5f}}, far}}) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> same = grid;
        EXPECT_TRUE(render::LaidOutParts(v, c.layout, c.far, same, 3, 96).empty());
        EXPECT_EQ(same, grid);
    }
}

/// Parts in a row along +z, each `length` metres and 30 triangles (90 indices) long.
std::vector<Mesh::Part> Row(int count, float length, int indices = 90) {
    std::vector<Mesh::Part> parts;
    for (int i = 0; i < count; ++i) {
        Mesh::Part p;
        p.firstIndex = i * indices;
        p.indexCount = indices;
        p.bounds = Bounds::FromMinMax({-5, 0, i * length}, {5, 1, (i + 1) * length});
        parts.push_back(p);
    }
    return parts;
}

/// Planes of a view from `eye` along +z (90 degrees wide, 975 m deep).
void Frustum(const Vec3& eye, Vec4 (&planes)[6]) {
    const Mat4 view = glm::lookAt(eye, eye + Vec3(0, 0, 1), Vec3(0, 1, 0));
    const Mat4 t = glm::transpose(glm::perspective(glm::radians(90.0f), 1.0f, 0.3f, 975.0f) * view);
    const Vec4 p[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    std::copy(std::begin(p), std::end(p), std::begin(planes));
}

TEST(MeshParts, TheViewDrawsRunsOfThePartsAheadNearAndFarApart) {
    const auto parts = Row(40, 50);  // 2 km of road along +z
    Vec4 planes[6];
    Frustum({0, 2, 500}, planes);   // halfway along, looking ahead
    const Mat4 model(1.0f);

    // Whole: parts 10 (the one the camera stands in) to 29 (reaching 975 m ahead), one run.
    PartRuns all = VisiblePartRuns(parts, model, planes, {0, 2, 500}, 0);
    EXPECT_TRUE(all.far.empty());
    ASSERT_EQ(all.near.size(), 1u);
    EXPECT_EQ(all.near[0], std::make_pair(10 * 90, 20 * 90));

    // Split at 120 m: parts 10-12 near (their nearest point within it), 13-29 far.
    PartRuns split = VisiblePartRuns(parts, model, planes, {0, 2, 500}, 120);
    ASSERT_EQ(split.near.size(), 1u);
    ASSERT_EQ(split.far.size(), 1u);
    EXPECT_EQ(split.near[0], std::make_pair(10 * 90, 3 * 90));
    EXPECT_EQ(split.far[0], std::make_pair(13 * 90, 17 * 90));

    // The model matrix moves the parts: 500 m back, the camera stands in part 20.
    PartRuns moved = VisiblePartRuns(parts, glm::translate(Mat4(1.0f), Vec3(0, 0, -500)), planes, {0, 2, 500}, 0);
    ASSERT_EQ(moved.near.size(), 1u);
    EXPECT_EQ(moved.near[0].first, 20 * 90);
}

TEST(MeshParts, OnlySmallHiddenGapsAreBridged) {
    Vec4 planes[6];
    Frustum({0, 2, -10}, planes);
    // Ahead: parts 0 and 2; part 1 lies far off to the side (hidden). Its
    // size decides whether 0 and 2 become one draw.
    for (int hiddenIndices : {90, 3000}) {
        SCOPED_TRACE(hiddenIndices);
        std::vector<Mesh::Part> parts = Row(3, 50);
        parts[1].bounds = Bounds::FromMinMax({5000, 0, 50}, {5010, 1, 100});
        parts[1].indexCount = hiddenIndices;
        parts[2].firstIndex = 90 + hiddenIndices;
        const PartRuns runs = VisiblePartRuns(parts, Mat4(1.0f), planes, {0, 2, -10}, 0);
        if (hiddenIndices <= 90) {
            ASSERT_EQ(runs.near.size(), 1u);
            EXPECT_EQ(runs.near[0], std::make_pair(0, 180 + hiddenIndices));
        } else {
            ASSERT_EQ(runs.near.size(), 2u);
            EXPECT_EQ(runs.near[1].first, 90 + hiddenIndices);
        }
    }
    // A far part between two near ones is never drawn with them (it would be drawn twice).
    std::vector<Mesh::Part> parts = Row(3, 50);
    parts[1].bounds = Bounds::FromMinMax({-5, 0, 900}, {5, 1, 950});
    const PartRuns runs = VisiblePartRuns(parts, Mat4(1.0f), planes, {0, 2, -10}, 300);
    EXPECT_EQ(runs.near.size(), 2u);
    ASSERT_EQ(runs.far.size(), 1u);
    EXPECT_EQ(runs.far[0], std::make_pair(90, 90));
}

TEST(MeshParts, FarPartsAreDrawnAsTheirFarTriangles) {
    // 2 km along +z; every part has a far version of 6 triangles (18
    // indices) after all the parts' own, except part 20, which has none.
    std::vector<Mesh::Part> parts = Row(40, 50);
    for (int i = 0; i < 40; ++i) {
        parts[i].farFirstIndex = 3600 + i * 18;
        parts[i].farIndexCount = i == 20 ? 0 : 18;
    }
    Vec4 planes[6];
    Frustum({0, 2, 500}, planes);
    const PartRuns runs = VisiblePartRuns(parts, Mat4(1.0f), planes, {0, 2, 500}, 120);
    ASSERT_EQ(runs.near.size(), 1u);
    EXPECT_EQ(runs.near[0], std::make_pair(10 * 90, 3 * 90)) << "near parts as they are";
    // Far: parts 13-19 as one run of far triangles, part 20 itself, 21-29 as far triangles again.
    ASSERT_EQ(runs.far.size(), 3u);
    EXPECT_EQ(runs.far[0], std::make_pair(3600 + 13 * 18, 7 * 18));
    EXPECT_EQ(runs.far[1], std::make_pair(20 * 90, 90));
    EXPECT_EQ(runs.far[2], std::make_pair(3600 + 21 * 18, 9 * 18));

    // A small hidden part between two far ones is bridged over in the far triangles' order.
    parts[20].farIndexCount = 18;
    parts[16].bounds = Bounds::FromMinMax({5000, 0, 800}, {5010, 1, 850});
    const PartRuns bridged = VisiblePartRuns(parts, Mat4(1.0f), planes, {0, 2, 500}, 120);
    ASSERT_EQ(bridged.far.size(), 1u);
    EXPECT_EQ(bridged.far[0], std::make_pair(3600 + 13 * 18, 17 * 18));

    // Far versions kept for three times the far distance (360 m): parts
    // 13-17 (nearest points 150-350 m away) are drawn far as themselves,
    // 18-29 as their far triangles.
    parts[16].bounds = Bounds::FromMinMax({-5, 0, 800}, {5, 1, 850});
    for (auto& p : parts) p.farScale = 3.0f;
    const PartRuns rougher = VisiblePartRuns(parts, Mat4(1.0f), planes, {0, 2, 500}, 120);
    ASSERT_EQ(rougher.near.size(), 1u);
    EXPECT_EQ(rougher.near[0], std::make_pair(10 * 90, 3 * 90));
    ASSERT_EQ(rougher.far.size(), 2u);
    EXPECT_EQ(rougher.far[0], std::make_pair(13 * 90, 5 * 90));
    EXPECT_EQ(rougher.far[1], std::make_pair(3600 + 18 * 18, 12 * 18));

    // The far look brought nearer (a 3D pass drawn smaller: 60 m), rough parts'
    // far triangles not: parts 12-17 are far as themselves (12 now too), their
    // far triangles from 360 m on as before; a part without a far scale
    // turns to its far triangles with the far look.
    parts[12].farScale = 1.0f;
    const PartRuns nearer = VisiblePartRuns(parts, Mat4(1.0f), planes, {0, 2, 500}, 120, 0.5f);
    ASSERT_EQ(nearer.near.size(), 1u);
    EXPECT_EQ(nearer.near[0], std::make_pair(10 * 90, 2 * 90));
    ASSERT_EQ(nearer.far.size(), 3u);
    EXPECT_EQ(nearer.far[0], std::make_pair(3600 + 12 * 18, 18));
    EXPECT_EQ(nearer.far[1], std::make_pair(13 * 90, 5 * 90));
    EXPECT_EQ(nearer.far[2], std::make_pair(3600 + 18 * 18, 12 * 18));
}

}  // namespace
