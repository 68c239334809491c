/*
 * Stores terrain layer weights in one flat array and looks up a terrain in the current world.
 * SetAlphamapSize has to come first: until then the map is empty, reads give 0 and writes are
 * ignored.
 */
#include "engine/render/terrain.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

void TerrainData::SetAlphamapSize(int width, int height, int layers) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    layers_ = std::max(0, layers);
    // Refills the array with zeros, so earlier weights are lost even when the size is unchanged.
    weights_.assign(static_cast<size_t>(width_) * height_ * layers_, 0.0f);
}

float TerrainData::Weight(int x, int y, int layer) const {
    if (x < 0 || y < 0 || layer < 0 || x >= width_ || y >= height_ || layer >= layers_) return 0.0f;
    // With width 4 and 3 layers, cell (2, 1) layer 1 is at (1 * 4 + 2) * 3 + 1 = 19.
    return weights_[(static_cast<size_t>(y) * width_ + x) * layers_ + layer];
}

void TerrainData::SetWeight(int x, int y, int layer, float weight) {
    if (x < 0 || y < 0 || layer < 0 || x >= width_ || y >= height_ || layer >= layers_) return;
    weights_[(static_cast<size_t>(y) * width_ + x) * layers_ + layer] = weight;
}

Terrain* Terrain::activeTerrain() {
    World* world = World::CurrentOrNull();
    return world ? world->FindObjectOfType<Terrain>() : nullptr;
}

Vec3 Terrain::GetPosition() const { return transform().position(); }

}  // namespace engine
