#pragma once
// TrackBuilder: turns a TrackLayout into scene objects.
//
//   _Track              root at the origin
//     Road              asphalt with edge lines; static mesh collider (road and run-off)
//     RunOff            shoulders to the barriers and a verge beyond them, by theme
//     Kerbs, GridMarks  red/white kerbs at corners; grid boxes and the chequered line
//     Barriers          walls, tyre stacks or guardrails (looks); tall static colliders (barrier_walls.hpp)
//     Terrain           ground following TrackLayout::GroundHeight (drawn only); child
//                       "Floor", a level mesh collider under the land and the road
//     Sea               water plane on coast tracks
//     _Scenery          see scenery_builder.hpp
//   Waypoints           WayPointManager; children "0", "1", ... with WayPointItem
//   SpawnPoints         SpawnPointManager; children "0".."7", pole first
//   CheckPoints         CheckPointManager; children "0", ... trigger boxes tagged "CheckPoint"
//   StartPoint, FinishPoint   trigger boxes across the whole playable width
//
// Static geometry is merged per material (a handful of draws for the whole
// track); texture coordinates are in metres and the materials scale them.

#include "content/tracks/track_heights.hpp"
#include "content/tracks/track_layout.hpp"
#include "content/tracks/track_theme.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

struct TrackObjects {
    engine::GameObject* root = nullptr;         ///< "_Track"
    engine::GameObject* waypoints = nullptr;    ///< "Waypoints"
    engine::GameObject* spawnPoints = nullptr;  ///< "SpawnPoints"
    engine::GameObject* checkPoints = nullptr;  ///< "CheckPoints"; null when the track has none
    engine::GameObject* startPoint = nullptr;   ///< "StartPoint"
    engine::GameObject* finishPoint = nullptr;  ///< "FinishPoint"
    int triangles = 0;                          ///< triangles drawn for the whole track
};

/// Builds the track's objects in `world` (call inside a scene build). The
/// pointers are valid until the scene unloads.
TrackObjects BuildTrack(engine::World& world, const TrackLayout& layout, const TrackTheme& theme);

/// Height of the invisible part of the barrier colliders above the road,
/// metres: far above a car's roof (tall walls are smooth ones, barrier_walls.hpp).
constexpr float kBarrierColliderHeight = 20.0f;

}  // namespace content
