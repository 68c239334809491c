#pragma once
// Builds a drivable car on a new game object from its set-up:
//
//   <name>            Rigidbody, Drivetrain, CarDynamics (and a CarController
//   |                 unless the caller brings its own adapter)
//   +-- Body          BoxCollider: the chassis (or two: hull and cabin, see CarDef)
//   +-- Wheel FL      Wheel (front left), Wheel FR, Wheel RL, Wheel RR
//
// The chassis origin is on the ground between the axles when the springs
// are at rest-ish; +z is the nose.

#include <string>

#include "carvex/car_defs.hpp"
#include "engine/core/math.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Carvex {

struct CarOptions {
    /// Add a plain CarController (answered by an input provider set later).
    bool addController = true;
    /// Layer of every object of the car.
    int layer = 0;
};

/// Builds the car (inside a build scope, so every field is set before it wakes).
engine::GameObject* CreateCar(engine::World& world, const CarDef& def, const engine::Vec3& position,
                              const engine::Quat& rotation, const CarOptions& options = {});

/// Wheel names, in the order CarDynamics keeps them.
inline constexpr const char* kWheelNames[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};

}  // namespace Carvex
