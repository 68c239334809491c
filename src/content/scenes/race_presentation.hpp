#pragma once
// What a track scene shows and plays on top of the race itself, set up once
// the track, its camera object and its race manager exist:
//
//   _GameCamera        Race_Camera (framings, field of view, shakes, keeping
//                      clear of barriers and ground), the racer tags' display
//   _RaceManager       Race_Progress: the progress bar along the top centre
//   _RacePresentation  canvas (sorting order 15): the dashboard, bottom centre;
//                      off once the race is over (CameraOff)
//   _StartGantry       StartLights over the gantry's lamps
//   _Track             RoadSurface: where the asphalt ends
//   _Skidmarks, _Skidmarks2   the tyre marks on the road (not in headless runs)
//
// The cars carry their own parts (brake lights, sounds, smoke; see
// content/cars/car_dressing.hpp). The layout is docs/race_screen.md's.
//
// Headless runs (korvanta-sim's races) see and hear nothing: there the
// camera only answers the race manager, and the canvas, the tags' display
// and the skid marks are left out, so the races run as fast as before.

#include <memory>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

class TrackLayout;

struct RacePresentationLook {
    /// Cars drive with their headlights on (night and rain tracks).
    bool headlights = false;
};

/// Sets the race's presentation up in a track scene being built. `layout` tells
/// the asphalt from the run-off for the cars' sounds and effects.
void AddRacePresentation(engine::World& world, engine::GameObject& camera, engine::GameObject& raceManager,
                         std::shared_ptr<const TrackLayout> layout, const RacePresentationLook& look);

}  // namespace content
