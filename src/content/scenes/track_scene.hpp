#pragma once
// The track scenes 3-11 (track 1-9): the circuit built from its track file,
// sunlight, sky and fog by theme, rain where the track has it, and the race
// objects the race logic finds by name:
//
//   _Sun           the directional light
//   _Track ...     road, barriers, terrain, scenery (see track_builder.hpp)
//   Waypoints, SpawnPoints, CheckPoints, _Gates/StartPoint, _Gates/FinishPoint
//   _StartGantry   with Light0..Light4
//   _GameCamera    Camera (tag "MainCamera"), AudioListener, Race_Camera;
//                  child "Rain" on wet tracks
//   _RacePresentation and the rest of race_presentation.hpp
//   _RaceManager   Race_Manager with the track's race values and the car
//                  templates, Race_Audio
//
// The race manager places the cars on the grid when the scene starts.

#include <memory>

#include "content/tracks/track_layouts.hpp"

namespace engine {
class World;
}

namespace content {

class TrackLayout;

/// Share of the layout's brake speeds the waypoints of a track scene carry: the
/// speeds come from the racing line's cornering envelope, and the computer
/// drivers wander off that line (escapes, traffic) onto tighter arcs.
constexpr float kComputerBrakeSpeedShare = 0.85f;

// TrackLayoutFor and ForgetTrackLayouts: content/tracks/track_layouts.hpp.

/// Builds track `trackNumber`'s scene (call from the scene's builder). Returns
/// false, after logging why, when the track cannot be built; the scene then
/// holds only an empty "_Track" root.
bool BuildTrackScene(engine::World& world, int trackNumber);

/// Whether the drivable car templates are part of this build (otherwise the
/// grid shows parked look-alike cars and the race manager has no templates).
bool TrackScenesHaveDrivableCars();

}  // namespace content
