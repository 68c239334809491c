#pragma once
// Inside the physics module: the records behind the components and the
// Bullet world they live in. Shared by physics_world.cpp (building,
// stepping, callbacks) and physics_queries.cpp (rays, sweeps, overlaps).

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/layers.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine::physics_detail {

// Collision groups (Bullet's filter bits).
inline constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
inline constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
inline constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
inline constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
inline constexpr int kGroupAll = btBroadphaseProxy::AllFilter;

/// Contacts closer than this count as touching (metres).
inline constexpr float kTouchDistance = 0.001f;

// Bullet multiplies the two frictions; we average them, as a designer expects
// two 0.6 surfaces to give 0.6.
inline bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                      const btCollisionObjectWrapper* b, int, int) {
    const btCollisionObject* oa = a->getCollisionObject();
    const btCollisionObject* ob = b->getCollisionObject();
    cp.m_combinedFriction = 0.5f * (oa->getFriction() + ob->getFriction());
    cp.m_combinedRestitution = 0.5f * (oa->getRestitution() + ob->getRestitution());
    return true;
}


}  // namespace engine::physics_detail

namespace engine {

using namespace physics_detail;

// --- [records] ---

struct Record {
    enum class Kind { Dynamic, Static, Trigger };
    Kind kind = Kind::Static;
    bool dead = false;
    Ref<Rigidbody> rigidbody;           // Dynamic
    Ref<Collider> collider;             // Static, Trigger
    std::vector<Ref<Collider>> parts;   // Dynamic: compound child i
    std::vector<BuiltShape> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;
    int layer = 0;
    bool inWorld = false;
    Vec3 com{0};  // body origin in the object's frame (Dynamic)
    // Before the last step: centre of mass and velocities (swept tests, impact speeds).
    btVector3 preCom{0, 0, 0}, preVelocity{0, 0, 0}, preAngular{0, 0, 0};
    // Last pose written to / read from the transform, and the two last step poses.
    Vec3 syncedPos{0};
    Quat syncedRot{1, 0, 0, 0};
    Vec3 prevPos{0}, currPos{0};
    Quat prevRot{1, 0, 0, 0}, currRot{1, 0, 0, 0};
    // Trigger state.
    Ref<Rigidbody> follow;
    struct Inside {
        uint64_t id;
        Ref<Collider> collider;
    };
    std::vector<Inside> inside;  // sorted by id

    btRigidBody* body() const { return kind == Kind::Dynamic ? static_cast<btRigidBody*>(object.get()) : nullptr; }
    btPairCachingGhostObject* ghost() const {
        return kind == Kind::Trigger ? static_cast<btPairCachingGhostObject*>(object.get()) : nullptr;
    }
    Collider* ColliderAt(int childIndex) const {
        if (kind != Kind::Dynamic) return collider.Get();
        if (childIndex < 0 || childIndex >= static_cast<int>(parts.size())) return nullptr;
        return parts[static_cast<size_t>(childIndex)].Get();
    }
};

// --- [filter] ---

struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        bool collides = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0;
        collides = collides && (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
        if (!collides) return false;
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !Layers::GetIgnoreLayerCollision(a->getUserIndex(), b->getUserIndex());
    }
};

struct PhysicsWorld::Impl {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    LayerFilter filter;
    btGhostPairCallback ghostCallback;

    std::vector<std::unique_ptr<Record>> records;  // index = id
    std::vector<int32_t> freeIds;
    std::vector<int32_t> removals;
    std::vector<Ref<Rigidbody>> dirtyBodies;
    std::vector<Ref<Collider>> dirtyColliders;
    int triggerCount = 0;

    struct ContactPair {
        uint64_t a, b;  // instance ids, a < b
        Ref<Collider> ca, cb;
    };
    std::vector<ContactPair> touching;  // sorted by (a, b)
    // Reused by RaycastBatch, so a car's wheel query allocates nothing.
    std::vector<const btCollisionObject*> batchCandidates;
    std::vector<float> batchBest, batchBefore;
    std::vector<btVector3> batchFrom, batchTo, batchNormal, batchLo, batchHi;
    /// Counts every object put into or taken out of the world: a kept mesh
    /// (RaycastBatchCache) read under another count is read again.
    uint64_t generation = 0;

    void CreateWorld(const Vec3& gravity) {
        // A race holds a few dozen contact manifolds (eight cars, the track, the
        // barriers); the pools start at that size instead of four thousand of
        // each (about 4 MB), and grow from the heap if a scene needs more.
        btDefaultCollisionConstructionInfo sizes;
        sizes.m_defaultMaxPersistentManifoldPoolSize = 256;
        sizes.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        config = std::make_unique<btDefaultCollisionConfiguration>(sizes);
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                             config.get());
        dynamics->setGravity(ToBt(gravity));
        // Only moving bodies have their bounds refreshed by the step: static
        // colliders and triggers sleep, and whoever moves one refreshes its
        // bounds there and then.
        dynamics->setForceUpdateAllAabbs(false);
        broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
        gContactAddedCallback = &CombineMaterials;
    }

    void DestroyWorld() {
        for (auto& r : records)
            if (r && r->inWorld) RemoveFromWorld(*r);
        records.clear();
        freeIds.clear();
        removals.clear();
        touching.clear();
        triggerCount = 0;
        ++generation;
        dynamics.reset();
        solver.reset();
        broadphase.reset();
        dispatcher.reset();
        config.reset();
    }

    Record* Get(int32_t id) const {
        if (id < 0 || id >= static_cast<int32_t>(records.size())) return nullptr;
        Record* r = records[static_cast<size_t>(id)].get();
        return r && !r->dead ? r : nullptr;
    }
    Record* Of(const btCollisionObject* o) const { return o ? Get(o->getUserIndex2()) : nullptr; }

    int32_t NewRecord(Record::Kind kind) {
        int32_t id;
        if (!freeIds.empty()) {
            id = freeIds.back();
            freeIds.pop_back();
        } else {
            id = static_cast<int32_t>(records.size());
            records.emplace_back();
        }
        records[static_cast<size_t>(id)] = std::make_unique<Record>();
        records[static_cast<size_t>(id)]->kind = kind;
        return id;
    }

    void AddToWorld(Record& r, int32_t id) {
        ++generation;
        r.object->setUserIndex(r.layer);
        r.object->setUserIndex2(id);
        r.object->setCollisionFlags(r.object->getCollisionFlags() |
                                    btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        if (r.kind == Record::Kind::Dynamic) {
            btRigidBody* b = r.body();
            const bool kinematic = b->isKinematicObject();
            dynamics->addRigidBody(b, kinematic ? kGroupKinematic : kGroupDynamic,
                                   kinematic ? (kGroupAll ^ kGroupStatic ^ kGroupKinematic) : kGroupAll);
        } else if (r.kind == Record::Kind::Trigger) {
            r.object->setActivationState(ISLAND_SLEEPING);
            dynamics->addCollisionObject(r.object.get(), kGroupTrigger,
                                         kGroupDynamic | kGroupKinematic);
            ++triggerCount;
        } else {
            r.object->setActivationState(ISLAND_SLEEPING);
            dynamics->addCollisionObject(r.object.get(), kGroupStatic, kGroupAll ^ kGroupStatic ^ kGroupTrigger);
        }
        r.inWorld = true;
    }

    void RemoveFromWorld(Record& r) {
        if (!r.inWorld) return;
        ++generation;
        if (btRigidBody* b = r.body()) dynamics->removeRigidBody(b);
        else dynamics->removeCollisionObject(r.object.get());
        if (r.kind == Record::Kind::Trigger) --triggerCount;
        r.inWorld = false;
    }

    /// Marks a record dead; it leaves the world at the next Flush.
    void Kill(int32_t id) {
        Record* r = Get(id);
        if (!r) return;
        r->dead = true;
        removals.push_back(id);
    }
};

}  // namespace engine
