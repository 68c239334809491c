#pragma once
// What a car looks like and carries beyond its physics, in two layers:
//
// Looks (AddCarLooks; the garage shows the same): the body stretched to the
// set-up's wheel base and track, its paint a material of its own that keeps
// the livery's colour when lit from behind, tyres on the wheels (they turn,
// steer and ride the suspension with them), brake lights, headlamps with
// pools of light on the road when `headlights` is on, the cockpit for the
// driver's view, a blob shadow; and the markers the race finds by name:
//   _DistancePoint   at the nose        _ReversePoint    at the tail
//   _CameraTarget    what the race camera follows
//   _CameraLocations Bonnet, Cockpit, and the Rear view marker
//   _RacerTag        Name and Place 3D text above the car, turned to the camera
//
// Race parts (AddRaceParts; track scenes only): brake lights that follow the
// brake (BrakeLightsEnemy), the car's sounds (CarAudio, voice by body
// style), tyre smoke, dust and sparks (CarEffects), the link to the scene's
// skid marks, and on the player's car the dashboard. Headless runs (nothing
// is seen or heard) get only the brake lights and the skid-mark link.

#include "carvex/car_defs.hpp"
#include "content/cars/car_model.hpp"
#include "engine/core/component.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

struct CarPrefabSpec;

/// On any object of a scene: the cars placed in it drive with their headlights on.
class HeadlightsOn : public engine::Component {};

/// Dresses a car built by Carvex::CreateCar (inside the caller's build scope).
void AddCarLooks(engine::World& world, engine::GameObject& car, const CarPrefabSpec& spec, const Carvex::CarDef& def,
                 bool headlights);
/// The race's parts on a dressed car.
void AddRaceParts(engine::World& world, engine::GameObject& car, const CarPrefabSpec& spec);

/// Engine voice (1..3) of a body style: the hatchback's four, the coupe's and
/// saloon's six, the supercar's eight.
int EngineVoiceOf(BodyStyle style);

}  // namespace content
