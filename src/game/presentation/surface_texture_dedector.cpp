/*
 * Turns a world position into a cell of the active terrain's weight map and reads one weight per
 * texture layer there. GetMainTexture picks the strongest layer from that list. Nothing is kept
 * between calls, so each one reads the terrain anew.
 */
#include "game/presentation/surface_texture_dedector.hpp"

#include <algorithm>

#include "engine/render/terrain.hpp"

namespace game {

std::vector<float> SurfaceTextureDedector::GetTextureMix(const engine::Vec3& worldPos) {
    const engine::Terrain* terrain = engine::Terrain::activeTerrain();
    const engine::TerrainData* data = terrain ? terrain->terrainData.get() : nullptr;
    if (!data || data->alphamapWidth() <= 0 || data->alphamapHeight() <= 0 || data->size.x <= 0 || data->size.z <= 0)
        return {};
    const engine::Vec3 corner = terrain->GetPosition();
    // With the corner at -250, a size of 500 and 512 cells, x = 0 gives 250 / 500 * 512 = cell
    // 256.
    const float fx = (worldPos.x - corner.x) / data->size.x * static_cast<float>(data->alphamapWidth());
    const float fz = (worldPos.z - corner.z) / data->size.z * static_cast<float>(data->alphamapHeight());
    // Cut to a whole cell, and kept on the map (a point off the terrain reads its edge).
    const auto cell = [](float v, int count) {
        // Written as a negation so that NaN also lands in cell 0 instead of reaching the cast.
        if (!(v > 0.0f)) return 0;
        return std::min(static_cast<int>(v), count - 1);
    };
    const int x = cell(fx, data->alphamapWidth());
    const int z = cell(fz, data->alphamapHeight());
    std::vector<float> mix(static_cast<size_t>(data->alphamapLayers()));
    for (int layer = 0; layer < data->alphamapLayers(); ++layer) mix[static_cast<size_t>(layer)] = data->Weight(x, z, layer);
    return mix;
}

int SurfaceTextureDedector::GetMainTexture(const engine::Vec3& worldPos) {
    const std::vector<float> mix = GetTextureMix(worldPos);
    int best = 0;
    // An empty mix also returns 0, so 0 does not prove that a terrain exists.
    float most = 0.0f;
    for (size_t i = 0; i < mix.size(); ++i)
        if (mix[i] > most) {
            most = mix[i];
            best = static_cast<int>(i);
        }
    return best;
}

}  // namespace game
