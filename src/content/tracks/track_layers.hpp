#pragma once
// The project's layers in a track scene: which objects go where, so the
// computer drivers' sensors see only what they should (their masks) and the
// race camera can draw each kind to its own distance (game::LayerCulling).
//
//    0 Default      the player's car
//    2 Ignore Raycast
//    8 AI           the computer cars (the drivers' racer mask: 0 and 8)
//    9 Trees        trees, bushes, rocks, props, fences and lamp posts beside the road, per patch
//   10 Track        road, run-off, kerbs, grid marks, terrain, sea, racing line
//   11 Barrier      barrier walls and their colliders (the drivers' obstacle mask)
//   13 Obstacles    arrow panels and their legs
//   14 Towers       landmarks, stands, buildings, turning objects, the gantry, every light
//   15 Forest       the far tree belts and the backdrop
//   20 Other        crowds, pools of lamp light
//   21 Colliders    invisible helpers
//
// The race camera's distances per layer are set in the track scene
// (LayerCulling on "_GameCamera"); the field for layer 11 is called
// CarDistance there and is left at 0 (barriers are one mesh, drawn whole).

namespace content::layers {

constexpr int kAi = 8;
constexpr int kTrees = 9;
constexpr int kTrack = 10;
constexpr int kBarrier = 11;
constexpr int kObstacles = 13;
constexpr int kTowers = 14;
constexpr int kForest = 15;
constexpr int kOther = 20;
constexpr int kColliders = 21;

}  // namespace content::layers
