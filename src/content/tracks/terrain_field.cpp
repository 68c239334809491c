#include "content/tracks/terrain_field.hpp"

#include <algorithm>
#include <cmath>

#include "content/tracks/sample_grid.hpp"
#include "content/tracks/track_heights.hpp"

namespace content {

namespace {

float SmoothStep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Near a road the land may rise only gently from the barrier (8 cm per metre
// for the first 40 m), whichever road is nearest: the grid's cells are ~10-20 m,
// and a steeper rise between two vertices would poke through the run-off of a
// road on a hillside or of a neighbouring leg. Beyond that the land is free.
constexpr float kConeReach = 160.0f;
float BankRise(float edge) {
    const float flat = kVergeWidth + kSkirtWidth + 1.0f;
    return 0.08f * std::max(0.0f, edge - flat) + 0.5f * std::max(0.0f, edge - 40.0f);
}

}  // namespace

float TerrainRelief(float x, float z, unsigned seed) {
    float p = static_cast<float>(seed % 97) * 0.37f;
    float v = 0.45f * std::sin(x * 0.011f + p) * std::cos(z * 0.009f - p * 0.5f) +
              0.30f * std::sin(x * 0.023f - z * 0.017f + p * 1.3f) +
              0.25f * std::cos(x * 0.041f + z * 0.037f + p * 2.1f);
    return std::clamp(v, -1.0f, 1.0f);
}

TerrainField TerrainField::Make(const TrackLayout& t, const TrackTheme& theme, float margin, int cells) {
    TerrainField g;
    engine::Vec3 lo{1e9f}, hi{-1e9f};
    float minY = 1e9f;
    for (const TrackSample& s : t.samples) {
        lo = glm::min(lo, s.position);
        hi = glm::max(hi, s.position);
        minY = std::min(minY, s.position.y);
    }
    if (t.samples.empty()) lo = hi = engine::Vec3(0), minY = 0;
    g.x0 = lo.x - margin;
    g.z0 = lo.z - margin;
    const float sizeX = hi.x - lo.x + 2 * margin, sizeZ = hi.z - lo.z + 2 * margin;
    g.cell = std::max(9.0f, std::sqrt(sizeX * sizeZ / static_cast<float>(std::max(cells, 1))));
    g.nx = static_cast<int>(std::ceil(sizeX / g.cell));
    g.nz = static_cast<int>(std::ceil(sizeZ / g.cell));
    if (theme.sea) g.seaLevel = minY - 3.0f;

    // Under the run-off and verge the land stays below the road; it takes its
    // own shape from about 30 m past the barriers.
    const float flatUntil = kVergeWidth + kSkirtWidth + 1.0f;
    g.heights.resize(static_cast<size_t>(g.nx + 1) * (g.nz + 1));
    const int n = t.SampleCount();
    // Per grid point: the nearest sample and the lowest bank cone of the samples
    // within kConeReach, from the sample grid (SampleGrid::NearAndLowest). The
    // points go in blocks of kBlock × kBlock; a block first drops the cells no
    // point of it can need (SampleGrid::CellsNear), and each point looks first
    // in the previous one's nearest cell.
    constexpr int kBlock = 8;
    constexpr float kReachSquared = kConeReach * kConeReach;
    const SampleGrid grid(t);
    auto cone = [](float y, float squaredDistance, float half) {
        return y - kTerrainBelowRoad + BankRise(std::sqrt(squaredDistance) - half);
    };
    std::vector<int> candidates;
    candidates.reserve(grid.CellCount());
    int hint = 0;
    auto heightAt = [&](int i, int j) {
        const float x = g.x0 + static_cast<float>(i) * g.cell, z = g.z0 + static_cast<float>(j) * g.cell;
        const SampleGrid::Near near = grid.NearAndLowest(x, z, kReachSquared, cone, candidates, hint);
        const int best = near.nearest;
        const float bestD = near.squaredDistance;
        const float ceiling = near.lowest;  // the lowest of every road's bank cone over this point
        if (n) hint = grid.CellOf(best);
        const float edge = n ? std::sqrt(bestD) - t.HalfPlayableWidth(best) : 1e9f;  // < 0 inside
        const float under = n ? t.samples[best].position.y - kTerrainBelowRoad : 0.0f;
        const float blend = SmoothStep(flatUntil, 30.0f, edge);
        // Where the blend is 0 the land's height drops out (under + (land - under) * 0
        // is under for any finite land), so it is not worked out there.
        float land = 0.0f;
        if (blend > 0.0f) {
            land = n ? grid.GroundHeight(x, z) : 0.0f;
            const float relief = TerrainRelief(x, z, t.def.seed);
            if (theme.sea) {
                land += -16.0f * SmoothStep(60, 220, edge) + theme.hillHeight * relief * SmoothStep(20, 80, edge);
            } else {
                land += theme.hillHeight * (0.55f + 0.45f * relief) * SmoothStep(18, 110, edge);
            }
        }
        g.heights[static_cast<size_t>(j) * (g.nx + 1) + i] = std::min(under + (land - under) * blend, ceiling);
    };
    for (int bj = 0; bj <= g.nz; bj += kBlock)
        for (int bi = 0; bi <= g.nx; bi += kBlock) {
            const int i1 = std::min(bi + kBlock - 1, g.nx), j1 = std::min(bj + kBlock - 1, g.nz);
            const float bx0 = g.x0 + static_cast<float>(bi) * g.cell, bx1 = g.x0 + static_cast<float>(i1) * g.cell;
            const float bz0 = g.z0 + static_cast<float>(bj) * g.cell, bz1 = g.z0 + static_cast<float>(j1) * g.cell;
            grid.CellsNear(bx0, bx1, bz0, bz1, kReachSquared, candidates);
            for (int j = bj; j <= j1; ++j)
                for (int i = bi; i <= i1; ++i) heightAt(i, j);
        }
    return g;
}

float TerrainField::Vertex(int i, int j) const {
    i = std::clamp(i, 0, nx);
    j = std::clamp(j, 0, nz);
    return heights[static_cast<size_t>(j) * (nx + 1) + i];
}

float TerrainField::HeightAt(float x, float z) const {
    if (heights.empty()) return 0;
    float fx = std::clamp((x - x0) / cell, 0.0f, static_cast<float>(nx));
    float fz = std::clamp((z - z0) / cell, 0.0f, static_cast<float>(nz));
    int i = std::min(static_cast<int>(fx), nx - 1), j = std::min(static_cast<int>(fz), nz - 1);
    float u = fx - static_cast<float>(i), v = fz - static_cast<float>(j);
    // The mesh splits each cell along its (i, j)-(i+1, j+1) diagonal.
    float ha = Vertex(i, j), hb = Vertex(i + 1, j), hc = Vertex(i, j + 1), hd = Vertex(i + 1, j + 1);
    if (v > u) return ha + (hd - hc) * u + (hc - ha) * v;
    return ha + (hb - ha) * u + (hd - hb) * v;
}

}  // namespace content
