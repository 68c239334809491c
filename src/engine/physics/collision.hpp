#pragma once
// What physics reports: contacts of a collision, ray and sphere-cast hits.

#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

/// One point of contact between two colliders, in world space.
struct ContactPoint {
    Vec3 point{0};
    /// Points from the other collider toward this one.
    Vec3 normal{0, 1, 0};
    /// Negative while the shapes overlap (metres).
    float separation = 0.0f;
};

/// A collision as seen by one side of it (OnCollisionEnter/Stay/Exit).
/// The pointers are valid only during the callback.
struct Collision {
    /// The collider of the other side.
    Collider* collider = nullptr;
    /// The other side's rigid body, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The other side's object: its rigid body's object when it has one.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// Velocity of this side relative to the other at the first contact (m/s).
    Vec3 relativeVelocity{0};
    /// Contacts this step; empty on Exit.
    std::vector<ContactPoint> contacts;
};

/// How a query treats trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

/// A hit of Physics::Raycast or SphereCast. The pointers are valid until the
/// hit object is destroyed; keep a Ref across frames.
struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
    /// From the ray origin (or the sphere's start) to the hit, metres.
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The collider's rigid body, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The rigid body's transform when the collider has one, else the collider's.
    Transform* transform = nullptr;
};

}  // namespace engine
