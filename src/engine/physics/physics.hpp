/*
 * Gives game code static access to ray, sphere-cast and overlap tests without handling a
 * PhysicsWorld itself. The casts come in two forms, one that fills in the nearest hit and returns
 * whether there was one, and one that returns every hit sorted by distance. Both filter by layer
 * mask and by how triggers are treated, and each query exists for the current world and for a
 * given one. Gravity can be read and set for the current world only.
 */
#pragma once
// Scene queries on the current world's physics (or a given world's):
// rays, sphere casts and sphere overlaps, filtered by a layer mask.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/collision.hpp"

namespace engine {

class World;
class Collider;
class Transform;
class Rigidbody;

class Physics {
public:
    /// Every layer but "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    // Bit n stands for layer n, so 1u << 5 (32) accepts layer 5 alone. This mask also takes in
    // layer 2, which the default leaves out. An object whose layer lies outside 0 to 31 matches no
    // mask, not even this one.
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    // Means "no limit" to callers, but the end point of a cast has to be finite, so PhysicsWorld
    // cuts rays to 1e6 m and sphere casts to 1e5 m.
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The direction is normalized first, so its length does not matter: with (0, -2, 0) and a
    // floor 3 m below, `distance` is 3.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // For callers that need only yes or no. The distance comes before the mask, and an integer
    // converts silently to float: Raycast(o, d, 1u << 3) is a ray 8 m long on the default layers,
    // not a ray on layer 3.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// All hits along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// A sphere of `radius` swept from `origin` along `direction`.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // `distance` is how far the sphere's centre travels, while `point` lies on the surface: a
    // sphere of radius 0.5 dropped from 3 m above a floor reports 2.5.
    static std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                 float maxDistance = kInfinity,
                                                 uint32_t layerMask = kDefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    /// Colliders touching or inside the sphere.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                uint32_t layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The same on a given world.
    static bool Raycast(World& world, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Hits are not merged by collider, so a mesh crossed at several triangles can appear more than
    // once.
    static std::vector<RaycastHit> RaycastAll(World& world, const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool SphereCast(World& world, const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<RaycastHit> SphereCastAll(World& world, const Vec3& origin, float radius,
                                                 const Vec3& direction, float maxDistance = kInfinity,
                                                 uint32_t layerMask = kDefaultRaycastLayers,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // The defaults are wider than those of the casts: every layer and triggers too. Pass both
    // arguments when the result has to match what a ray would see.
    static std::vector<Collider*> OverlapSphere(World& world, const Vec3& center, float radius,
                                                uint32_t layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    /// World matrix to draw `t` with: interpolated between physics steps when
    /// `t` is (below) a rigid body, its transform's matrix otherwise.
    static Mat4 RenderMatrix(const Transform& t);

    static Vec3 gravity();
    // Unlike the queries, this has no form that takes a world, so the right one must be current
    // when it is called.
    static void SetGravity(const Vec3& g);
};

}  // namespace engine
