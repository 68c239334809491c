#include "content/tracks/track_camera.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "game/scenery/force_orthographic_sort_mode.hpp"
#include "game/scenery/layer_culling.hpp"

namespace content {

// A patch is culled by the distance of its centre along the view, and patches
// are 160 m across, so a limit lets pieces up to about 80 m nearer or farther
// go with it. Trees and props are small: past about 60 % and 40 % of the fog's
// end they are a few pixels of nearly fog colour. The road, the terrain, the
// barriers, the towers and the sky are drawn whole.
LayerDistances LayerDistancesFor(const TrackTheme& theme) {
    LayerDistances d;
    d.trees = std::max(280.0f, 0.62f * theme.fogEnd);
    d.obstacles = std::max(200.0f, 0.42f * theme.fogEnd);
    d.other = std::max(220.0f, 0.48f * theme.fogEnd);
    return d;
}

void AddCameraEffects(engine::GameObject& camera, const TrackTheme& theme) {
    const LayerDistances d = LayerDistancesFor(theme);
    auto* culling = camera.AddComponent<game::LayerCulling>();
    culling->TreesDistance = d.trees;
    culling->ForestDistance = d.forest;
    culling->RoadDistance = d.road;
    culling->CarDistance = d.barrier;
    culling->ObstacleDistance = d.obstacles;
    culling->TowerDistance = d.towers;
    culling->OtherDistance = d.other;
    camera.AddComponent<game::ForceOrthographicSortMode>();
}

}  // namespace content
