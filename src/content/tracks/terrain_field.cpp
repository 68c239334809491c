#include "content/tracks/terrain_field.hpp"

#include <algorithm>
#include <cmath>

#include "content/tracks/track_builder.hpp"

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
    for (int j = 0; j <= g.nz; ++j)
        for (int i = 0; i <= g.nx; ++i) {
            const float x = g.x0 + static_cast<float>(i) * g.cell, z = g.z0 + static_cast<float>(j) * g.cell;
            int best = 0;
            float bestD = 1e30f;
            float ceiling = 1e30f;  // the lowest of every road's bank cone over this point
            for (int k = 0; k < n; ++k) {
                float dx = t.samples[k].position.x - x, dz = t.samples[k].position.z - z;
                float d = dx * dx + dz * dz;
                if (d < bestD) {
                    bestD = d;
                    best = k;
                }
                if (d < kConeReach * kConeReach) {
                    float e = std::sqrt(d) - t.HalfPlayableWidth(k);
                    ceiling = std::min(ceiling, t.samples[k].position.y - kTerrainBelowRoad + BankRise(e));
                }
            }
            const float edge = n ? std::sqrt(bestD) - t.HalfPlayableWidth(best) : 1e9f;  // < 0 inside
            const float under = n ? t.samples[best].position.y - kTerrainBelowRoad : 0.0f;
            float land = n ? t.GroundHeight(x, z) : 0.0f;
            const float relief = TerrainRelief(x, z, t.def.seed);
            if (theme.sea) {
                land += -16.0f * SmoothStep(60, 220, edge) + theme.hillHeight * relief * SmoothStep(20, 80, edge);
            } else {
                land += theme.hillHeight * (0.55f + 0.45f * relief) * SmoothStep(18, 110, edge);
            }
            const float blend = SmoothStep(flatUntil, 30.0f, edge);
            g.heights[static_cast<size_t>(j) * (g.nx + 1) + i] = std::min(under + (land - under) * blend, ceiling);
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
