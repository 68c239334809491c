#pragma once
// A terrain's texture weights: how much of each ground texture covers each
// cell of a grid laid over the terrain's area (the "splat map"). Games read
// it to tell what a wheel stands on. The terrain's corner is its object's
// position; its area is TerrainData::size (x width, z depth).
//
// The weights are data only; the track scenes draw their ground as meshes.

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class TerrainData {
public:
    /// Width (x), height (y) and depth (z) of the terrain, world units.
    Vec3 size{100, 10, 100};

    /// Makes a `width` x `height` map of `layers` weights per cell, all 0.
    void SetAlphamapSize(int width, int height, int layers);
    int alphamapWidth() const { return width_; }
    int alphamapHeight() const { return height_; }
    int alphamapLayers() const { return layers_; }
    /// Weight of `layer` at cell (x, y); 0 outside the map.
    float Weight(int x, int y, int layer) const;
    void SetWeight(int x, int y, int layer, float weight);

private:
    int width_ = 0, height_ = 0, layers_ = 0;
    std::vector<float> weights_;  // row by row, layers innermost
};

class Terrain : public Component {
public:
    std::shared_ptr<TerrainData> terrainData;
    /// The first enabled terrain on an active object of the current world, or null.
    static Terrain* activeTerrain();
    /// The terrain's corner (its object's position).
    Vec3 GetPosition() const;
};

}  // namespace engine
