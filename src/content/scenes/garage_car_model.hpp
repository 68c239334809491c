#pragma once
// The player's cars as they stand in the garage and behind the main menu:
// the race car's own body, wheels and brake lights (the car models of
// content/cars, stretched to the set-up's wheel base and track exactly as
// the drivable car is), with no physics — a car on show only moves when an
// animation moves it.

#include <string>

#include "content/cars/car_prefabs.hpp"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace content {

/// Builds player car `car` (1..3) under `parent` (its origin on the ground
/// between the axles, nose along +z); children "Model" (body, brake lights)
/// and "Wheel FL" ... "Wheel RR".
engine::GameObject* BuildShowroomCar(engine::World& world, int car, engine::Transform* parent, const std::string& name);

/// What the garage's figures panel says of a car, worked out from its set-up.
struct CarFigures {
    std::string name;     ///< "HATCH GT"...
    int powerHp = 0;      ///< peak engine power, metric horsepower
    int torqueNm = 0;     ///< peak torque
    int massKg = 0;
    int topSpeedKmh = 0;  ///< where drag meets the power, or the top gear's redline if lower
    int gears = 0;        ///< forward gears
};
CarFigures FiguresOf(int car);

}  // namespace content
