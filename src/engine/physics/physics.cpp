/*
 * Hands each scene query to the PhysicsWorld that belongs to a World, with arguments and result
 * passed through unchanged. Calls that name no world go through Current(), the others through
 * PhysicsWorld::Of on the world given. No state is kept here: filtering, distance limits and
 * sorting all happen in PhysicsWorld, whose query methods run Flush() before they test anything.
 * RenderMatrix is the exception, since it picks between a rigid body's matrix and the transform's
 * own.
 */
#include "engine/physics/physics.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {
namespace {
// Looked up again on every call and not cached, so a query follows whichever world is current at
// that moment.
PhysicsWorld& Current() { return PhysicsWorld::Of(World::Current()); }
}  // namespace

// Writes `hit` only when it returns true; after a miss the caller's old value is still there. A
// zero direction, or a maxDistance that is not above zero, counts as a miss.
bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // Only gives the search somewhere to write. The nearest hit is still worked out in full, so
    // this form saves no time over the other one.
    RaycastHit hit;
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    // A radius that is not above zero finds nothing and returns false.
    return Current().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance, uint32_t layerMask,
                                               QueryTriggerInteraction triggers) {
    return Current().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    // A collider touched at several points is listed once, and the list is ordered by InstanceId,
    // not by distance.
    return Current().OverlapSphere(center, radius, layerMask, triggers);
}

bool Physics::Raycast(World& world, const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Of(world).Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(World& world, const Vec3& origin, const Vec3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::Of(world).RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(World& world, const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Of(world).SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(World& world, const Vec3& origin, float radius,
                                               const Vec3& direction, float maxDistance, uint32_t layerMask,
                                               QueryTriggerInteraction triggers) {
    return PhysicsWorld::Of(world).SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(World& world, const Vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsWorld::Of(world).OverlapSphere(center, radius, layerMask, triggers);
}

Mat4 Physics::RenderMatrix(const Transform& t) {
    // Only the one body this lookup returns is considered: when it is inactive or disabled, the
    // transform's own matrix is used, with no second search further up.
    if (const Rigidbody* rb = t.gameObject().GetComponentInParent<Rigidbody>())
        if (rb->isActiveAndEnabled()) return rb->RenderMatrix(t);
    return t.localToWorldMatrix();
}

Vec3 Physics::gravity() { return Current().gravity(); }
void Physics::SetGravity(const Vec3& g) { Current().SetGravity(g); }

}  // namespace engine
