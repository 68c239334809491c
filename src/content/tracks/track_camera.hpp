#pragma once
// What the track gives the race camera: each layer's drawing distance
// (game::LayerCulling, layers in track_layers.hpp) and the transparent sort
// along the view axis (game::ForceOrthographicSortMode).

#include "content/tracks/track_theme.hpp"

namespace engine {
class GameObject;
}

namespace content {

/// The drawing distances of the track's layers, metres (0: no limit), from how
/// far the theme's fog lets one see: past them a patch would be mostly fog.
struct LayerDistances {
    float trees = 0, forest = 0, road = 0, barrier = 0, obstacles = 0, towers = 0, other = 0;
};
LayerDistances LayerDistancesFor(const TrackTheme& theme);

/// Adds LayerCulling (with LayerDistancesFor) and ForceOrthographicSortMode to the race camera's object.
void AddCameraEffects(engine::GameObject& camera, const TrackTheme& theme);

}  // namespace content
