#pragma once
// The physics of one world, on Bullet: every rigid body, static collider and
// trigger, stepped once per fixed step (after FixedUpdate), then poses are
// written back to the transforms and trigger and collision callbacks raised.
//
// Design notes:
// - Bullet objects are owned here, in records the components point at by
//   number. A component that goes away (disabled, destroyed, its object
//   switched off) only marks its record; records are rebuilt or dropped in
//   Flush, which runs before each step and before each query, never while the
//   world is locked (inside the step and its callbacks). So creating or
//   destroying bodies from a callback is safe and takes effect after it.
// - A rigid body is one btRigidBody with a compound of its colliders, its
//   origin at the centre of mass. Static colliders and triggers are one object
//   each; a trigger below a rigid body follows it after each step.
// - Which pairs collide is decided in the broadphase from the objects' layers
//   and the layer collision matrix (Layers). A body whose layer changed is
//   re-inserted so that pairs the matrix allowed or forbade before are found
//   again.
// - Triggers are ghost objects in their own collision group; queries and
//   wheel rays skip that group unless asked for triggers. Overlaps are
//   confirmed by a narrow-phase contact test per pair, per collider.
// - Deterministic on one machine: no wall clock, records and events in
//   creation order, sorted sets keyed by instance ids (never by address).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/physics/collision.hpp"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;

/// Mesh triangles a RaycastBatch caller keeps from one query to the next
/// (see PhysicsWorld::RaycastBatch). Owned by the caller; it holds nothing
/// that outlives the world in a harmful way: a world that changed its
/// colliders, or moved the mesh, is noticed and the triangles are read again.
class RaycastBatchCache {
public:
    RaycastBatchCache();
    ~RaycastBatchCache();
    RaycastBatchCache(RaycastBatchCache&&) noexcept;
    RaycastBatchCache& operator=(RaycastBatchCache&&) noexcept;

private:
    friend class PhysicsWorld;
    struct Data;
    std::unique_ptr<Data> data_;
};

class PhysicsWorld final : public Subsystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    /// The physics of `world`, created on first use.
    static PhysicsWorld& Of(World& world) { return world.GetSubsystem<PhysicsWorld>(); }

    void FixedStep(World& world, float dt) override;
    void SceneUnloading(World& world) override;

    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);
    /// True inside the step and its callbacks: body changes wait until after it.
    bool locked() const { return locked_; }
    /// Applies pending body changes now (runs by itself before steps and queries).
    void Flush();
    /// Number of physics steps taken.
    int stepCount() const { return stepCount_; }
    /// 0..1: how far the frame's time is past the last step, in steps (for drawing).
    float interpolationAlpha() const;

    btDiscreteDynamicsWorld& bullet();

    // --- queries (see Physics for the defaults) ---
    /// Closest hit along the ray within `maxDistance`. `ignore` skips one body (a car's own chassis).
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                 uint32_t layerMask, QueryTriggerInteraction triggers, const Rigidbody* ignore = nullptr);
    /// `count` parallel rays (a car's wheels): the same answers as `count` calls
    /// of Raycast, for the price of one broadphase query and one walk of each
    /// triangle mesh under them. `found[i]` tells whether ray i hit. With a
    /// `cache` (one per caller that asks again and again near the same place,
    /// like a car's wheels each step), the triangles of a mesh around the rays
    /// are kept and the walk is skipped while the rays stay among them; the
    /// answers are the same as without it.
    void RaycastBatch(const Vec3* origins, int count, const Vec3& direction, float maxDistance,
                      uint32_t layerMask, const Rigidbody* ignore, RaycastHit* hits, bool* found,
                      RaycastBatchCache* cache = nullptr);
    /// Every hit, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       uint32_t layerMask, QueryTriggerInteraction triggers);
    /// Sweeps a sphere; colliders overlapping it at the start are not hit.
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                    uint32_t layerMask, QueryTriggerInteraction triggers, const Rigidbody* ignore = nullptr);
    std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                          float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers);
    /// Colliders touching or inside the sphere, each once, in creation order.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                         QueryTriggerInteraction triggers);

    /// The collider behind a Bullet object (and compound child), or nullptr.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    Rigidbody* RigidbodyOf(const btCollisionObject* object) const;

    // --- used by the components ---
    void BodyChanged(Rigidbody& body);
    void BodyRemoved(Rigidbody& body);
    void ColliderChanged(Collider& collider);
    void ColliderRemoved(Collider& collider);
    /// Interpolated pose of a body's object (world space).
    void InterpolatedPose(const Rigidbody& body, Vec3& position, Quat& rotation) const;
    /// The record's Bullet body, or nullptr.
    btRigidBody* BulletBodyOf(const Rigidbody& body) const;
    /// Picks up a pose the game wrote to the body's transform since the last
    /// step now, rather than at the next step (for code that works on the body
    /// in FixedUpdate, like a car's wheels).
    void SyncTransform(Rigidbody& body);
    /// Places a body's object at once (teleport), keeping its velocity.
    void Teleport(Rigidbody& body, const Vec3& position, const Quat& rotation);
    /// Bounds of a collider's physics object.
    bool ColliderBounds(const Collider& collider, Vec3& min, Vec3& max) const;

    /// Bullet objects and bookkeeping (opaque outside physics_world.cpp).
    struct Impl;

private:
    /// Our swept test for fast continuous bodies (Bullet's skips compound shapes).
    void SweepFastBodies();
    /// The physics object of a body a query passes over (nullptr for none).
    const btCollisionObject* BodyObject(const Rigidbody* body) const;
    std::unique_ptr<Impl> impl_;
    World& world_;
    Vec3 gravity_{0, -9.81f, 0};
    bool locked_ = false;
    int stepCount_ = 0;
};

}  // namespace engine
