#pragma once
// LayerCulling: per-layer drawing distances for the camera on its object,
// set once when it starts. Objects on a layer farther from the camera than
// that layer's distance are not drawn; 0 leaves a layer to the far plane.
//
// Which layer holds what is the project's choice (content/tracks/track_layers.hpp):
//    2 Ignore Raycast    IgnoreRaycast
//    9 Trees             TreesDistance      trees, bushes, rocks, props, fences, lamp posts
//   10 Track             RoadDistance       road, run-off, kerbs, terrain, sea
//   11 Barrier           CarDistance        barrier walls and their colliders
//   13 Obstacles         ObstacleDistance   arrow panels
//   14 Towers            TowerDistance      landmarks, stands, buildings, turning objects, lights
//   15 Forest            ForestDistance     tree belts and far scenery
//   20 Other             OtherDistance      crowds, light pools
//   21 Colliders         ColliderDistance   invisible helpers
// The field of layer 11 keeps the name CarDistance; the cars themselves race
// on layers 0 (the player) and 8 "AI", which have no limit.

#include <array>

#include "engine/core/component.hpp"

namespace game {

class LayerCulling : public engine::Component {
public:
    float TreesDistance = 0;
    float ForestDistance = 0;
    float RoadDistance = 0;
    float CarDistance = 0;
    float ObstacleDistance = 0;
    float TowerDistance = 0;
    float IgnoreRaycast = 500;
    float OtherDistance = 500;
    float ColliderDistance = 500;

    /// The 32 distances the camera gets (0: no limit on that layer).
    std::array<float, 32> Distances() const;
    void Start() override;
};

}  // namespace game
