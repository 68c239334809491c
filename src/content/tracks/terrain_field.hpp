#pragma once
// The land around a circuit as a height grid: under the playable area it runs
// just below the road, a few tens of metres out it takes the land's own
// height (TrackLayout::GroundHeight) plus the theme's hills, or falls away
// into the sea on coast tracks. The terrain mesh is this grid; scenery stands
// on it through HeightAt, which follows the mesh's own triangles, so nothing
// floats above or sinks into the drawn ground.

#include <vector>

#include "content/tracks/track_layout.hpp"
#include "content/tracks/track_theme.hpp"

namespace content {

class TerrainField {
public:
    /// The grid for `layout`: the track's extent plus `margin` metres each way,
    /// about `cells` cells, none smaller than 9 m.
    static TerrainField Make(const TrackLayout& layout, const TrackTheme& theme, float margin = 420.0f,
                             int cells = 7000);

    float x0 = 0, z0 = 0;   ///< world position of vertex (0, 0)
    float cell = 10;        ///< metres between vertices
    int nx = 0, nz = 0;     ///< cells along x and z
    std::vector<float> heights;  ///< (nx + 1) × (nz + 1), row by row along z
    float seaLevel = -1e9f;      ///< height of the water plane; none when very low

    float Vertex(int i, int j) const;
    /// Height of the drawn terrain at (x, z); the nearest edge height outside the grid.
    float HeightAt(float x, float z) const;
};

/// Rolling relief in -1..1 (a few crossed waves), for the land and its shading.
float TerrainRelief(float x, float z, unsigned seed);

}  // namespace content
