#pragma once
// The game's cars as prefabs: the player's cars 1-3 and the computer cars'
// liveries. BuildCar builds the drivable car from its set-up file
// (assets/cars/<setup>.json) and dresses it with its looks and the children
// the race relies on (see car_dressing.hpp: _DistancePoint, _ReversePoint,
// _CameraTarget, _CameraLocations, _RacerTag); headlights on when the scene
// has a HeadlightsOn. A prefab also adds the race parts (brake lights,
// sounds, effects, skid marks, the player's dashboard). The race components
// (tracker, drivers, input adapters) are added by the scene that races the car.

#include <functional>
#include <string>
#include <vector>

#include "content/cars/car_model.hpp"
#include "engine/core/prefab.hpp"

namespace engine {
class GameObject;
}

namespace content {

struct CarPrefabSpec {
    std::string name;   ///< object name, e.g. "Car1"
    std::string setup;  ///< set-up file under assets/cars, without ".json"
    CarLook look;
    bool player = false;  ///< tagged "Player"
    /// Give the car the vehicle package's plain controller; a car driven only
    /// by the computer brings its own adapter instead.
    bool addController = true;
    /// Layer of every object of the car (0 default; the computer cars race on "AI").
    int layer = 0;
};

/// The player's cars 1, 2 and 3 (index 0..2).
const std::vector<CarPrefabSpec>& PlayerCarSpecs();
/// The computer cars' liveries (at least four).
const std::vector<CarPrefabSpec>& ComputerCarSpecs();

/// Extra set-up a scene gives every copy (race components, layers); runs inside the build.
using CarDecorator = std::function<void(engine::GameObject& car, const CarPrefabSpec& spec)>;

engine::PrefabRef MakeCarPrefab(const CarPrefabSpec& spec, CarDecorator decorate = {});
/// Builds one car at the origin now (inside the caller's build scope, if any).
engine::GameObject* BuildCar(engine::World& world, const CarPrefabSpec& spec);

}  // namespace content
