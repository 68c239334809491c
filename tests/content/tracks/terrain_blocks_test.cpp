// The land in blocks: every cell drawn once, block by block, and each far
// version standing for its block's land closely, never opening a gap to a
// finer neighbour, kept for farther away where the land is rougher, and
// left out where it is too rough for them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "content/tracks/terrain_blocks.hpp"

namespace content {
namespace {

using engine::Vec3;

constexpr float kCell = 10.0f;

/// An nx x nz grid of 10 m cells with heights from `h`, vertices only.
MeshBuilder Land(int nx, int nz, const std::function<float(int, int)>& h) {
    MeshBuilder m;
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) m.AddVertex({i * kCell, h(i, j), j * kCell}, {0, 1, 0}, {1, 1, 1, 1}, {0, 0});
    return m;
}

/// Height of the surface that `triangles` (indices into `m`) lay over (x, z), facing up; NaN off it.
float SurfaceAt(const MeshBuilder& m, const std::vector<int>& triangles, int first, int count, float x, float z) {
    for (int t = first; t < first + count; ++t) {
        const Vec3 a = m.vertices[triangles[t * 3]], b = m.vertices[triangles[t * 3 + 1]], c = m.vertices[triangles[t * 3 + 2]];
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::fabs(d) < 1e-6f) continue;  // upright (none here)
        const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        if (u < -1e-4f || v < -1e-4f || u + v > 1 + 1e-4f) continue;
        return u * a.y + v * b.y + (1 - u - v) * c.y;
    }
    return NAN;
}

TEST(GroundBlocks, EveryCellIsDrawnOnceBlockByBlockFacingUp) {
    const int nx = 10, nz = 7;  // blocks of 4 x 4 cells, the last ones narrower
    MeshBuilder m = Land(nx, nz, [](int i, int j) { return std::sin(i * 0.7f) * 3 + j * 0.5f; });
    const GroundBlocks blocks = AddGroundBlocks(m, nx, nz);
    ASSERT_EQ(blocks.parts.size(), 3u * 2u);
    EXPECT_EQ(m.TriangleCount(), 2 * nx * nz);
    int next = 0;
    for (const auto& p : blocks.parts) {
        EXPECT_EQ(p.firstTriangle, next) << "parts follow each other";
        next += p.triangleCount;
        // A part's triangles lie within one block of the grid.
        Vec3 lo(1e9f), hi(-1e9f);
        for (int t = p.firstTriangle; t < p.firstTriangle + p.triangleCount; ++t)
            for (int k = 0; k < 3; ++k) {
                lo = glm::min(lo, m.vertices[m.triangles[t * 3 + k]]);
                hi = glm::max(hi, m.vertices[m.triangles[t * 3 + k]]);
            }
        EXPECT_LE(hi.x - lo.x, GroundBlocks::kBlockCells * kCell + 1e-3f);
        EXPECT_LE(hi.z - lo.z, GroundBlocks::kBlockCells * kCell + 1e-3f);
    }
    EXPECT_EQ(next, m.TriangleCount());
    // Each cell's two halves, once each, showing upwards.
    std::set<std::set<int>> seen;
    for (int t = 0; t < m.TriangleCount(); ++t) {
        const int a = m.triangles[t * 3], b = m.triangles[t * 3 + 1], c = m.triangles[t * 3 + 2];
        EXPECT_GT(glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]).y, 0) << t;
        EXPECT_TRUE(seen.insert({a, b, c}).second) << "triangle " << t << " twice";
    }
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
            EXPECT_TRUE(seen.count({a, c, d}) && seen.count({a, d, b})) << "cell " << i << "," << j;
        }
}

TEST(GroundBlocks, FarVersionsFollowTheLandAndAreLeftOutWhereItIsRough) {
    const int nx = 12, nz = 8;
    // Gentle slopes, one sharp spike in the block of cells 4-7 x 0-3 and a
    // smaller bump in the block of cells 8-11 x 4-7.
    auto h = [](int i, int j) {
        return 0.3f * i + 0.1f * j * j + (i == 5 && j == 1 ? 9.0f : 0.0f) + (i == 9 && j == 5 ? 5.0f : 0.0f);
    };
    MeshBuilder m = Land(nx, nz, h);
    const GroundBlocks blocks = AddGroundBlocks(m, nx, nz);
    ASSERT_EQ(blocks.parts.size(), 6u);
    for (size_t b = 0; b < blocks.parts.size(); ++b) {
        SCOPED_TRACE(b);
        const auto& p = blocks.parts[b];
        const int i0 = static_cast<int>(b % 3) * 4, j0 = static_cast<int>(b / 3) * 4;
        if (b == 1) {
            EXPECT_EQ(p.farTriangleCount, 0) << "the spike rises far above any coarser surface";
            continue;
        }
        EXPECT_EQ(p.farTriangleCount, 8) << "2 x 2 cells twice as wide for 4 x 4";
        // The bump's block strays up to 5 m: drawn from 2.5 times the far distance on.
        if (b == 5) EXPECT_NEAR(p.farScale, 5.0f / GroundBlocks::kFarError, 0.05f);
        else EXPECT_LE(p.farScale, 1.0f);
        EXPECT_LE(p.farFirstTriangle + p.farTriangleCount, static_cast<int>(blocks.farTriangles.size() / 3));
        // Over every fine vertex of the block the far surface is there, and close to the land.
        for (int j = j0; j <= j0 + 4; ++j)
            for (int i = i0; i <= i0 + 4; ++i) {
                const float far = SurfaceAt(m, blocks.farTriangles, p.farFirstTriangle, p.farTriangleCount, i * kCell, j * kCell);
                ASSERT_FALSE(std::isnan(far)) << i << "," << j;
                EXPECT_LE(std::fabs(far - h(i, j)), GroundBlocks::kFarError * p.farScale + 1e-3f) << i << "," << j;
            }
    }
}

TEST(GroundBlocks, AFarEdgeNeverPassesAboveTheFinerEdgeOfItsNeighbour) {
    // A ridge line along z = 40 m (the edge between the two rows of blocks),
    // crossing it in steps: the fine edge dips between the far corners, which
    // a straight far edge would pass above.
    const int nx = 8, nz = 8;
    auto h = [](int i, int j) { return j == 4 ? (i % 2 == 0 ? 1.5f : 0.5f) : 0.0f; };
    MeshBuilder m = Land(nx, nz, h);
    const GroundBlocks blocks = AddGroundBlocks(m, nx, nz);
    ASSERT_EQ(blocks.parts.size(), 4u);
    for (const auto& p : blocks.parts) {
        ASSERT_GT(p.farTriangleCount, 0);
        for (int i = 0; i <= nx; ++i) {
            const float far = SurfaceAt(m, blocks.farTriangles, p.farFirstTriangle, p.farTriangleCount, i * kCell, 4 * kCell);
            if (std::isnan(far)) continue;  // not this block's edge
            EXPECT_LE(far, h(i, 4) + 1e-4f) << "x " << i * kCell;
        }
    }
    // The shared edge is the same line for both rows of far blocks: no gap between them.
    for (float x : {5.0f, 15.0f, 25.0f, 35.0f, 45.0f}) {
        const auto& below = blocks.parts[x < 40 ? 0 : 1];
        const auto& above = blocks.parts[x < 40 ? 2 : 3];
        EXPECT_NEAR(SurfaceAt(m, blocks.farTriangles, below.farFirstTriangle, below.farTriangleCount, x, 40),
                    SurfaceAt(m, blocks.farTriangles, above.farFirstTriangle, above.farTriangleCount, x, 40), 1e-4f);
    }
}

}  // namespace
}  // namespace content
