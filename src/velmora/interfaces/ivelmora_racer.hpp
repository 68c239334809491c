#pragma once
// A car as the computer drivers' sensing sees it. Implemented by the AI brain,
// by the awareness component of cars no computer drives, and by the player's
// input adapters. Found with GameObject::GetComponent<IVelmoraRacer>().

#include "engine/core/math.hpp"
#include "velmora/ai/ai_enums.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora::Interfaces {

class IVelmoraRacer {
public:
    virtual ~IVelmoraRacer() = default;
    /// Speed in km/h (a whole number on every implementation).
    virtual float Speed() const = 0;
    virtual void SetSpeed(float value) = 0;
    /// World position of the car.
    virtual engine::Vec3 Position() const = 0;
    /// The car's transform and object (the implementing component's own).
    virtual engine::Transform* CachedTransform() const = 0;
    virtual engine::GameObject* CachedObject() const = 0;
    /// The road side the car aims for.
    virtual eAIRoadPosition CurrentRoadPosition() const = 0;
    /// Velocity as the brains predict with it (forward x km/h on computer cars).
    virtual engine::Vec3 Velocity() const = 0;
};

}  // namespace Velmora::Interfaces
