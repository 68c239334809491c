#include "engine/physics/physics_world.hpp"

// Index:
//   [records]     the Bullet objects behind components
//   [filter]      layer matrix in the broadphase, averaged materials
//   [building]    Flush: rebuilding and dropping records
//   [step]        pose sync, the Bullet step, write-back
//   [events]      trigger and collision callbacks
//   [queries]     rays, sphere casts, overlaps

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>

#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {
namespace {

// Collision groups (Bullet's filter bits).
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupKinematic = btBroadphaseProxy::KinematicFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
constexpr int kGroupAll = btBroadphaseProxy::AllFilter;

/// Contacts closer than this count as touching (metres).
constexpr float kTouchDistance = 0.001f;

bool Usable(const Component* c) {
    return c && c->isActiveAndEnabled() && !c->gameObject().destroyed();
}

template <class Fn>
void ForEachListener(GameObject& object, Fn&& fn) {
    // Copy: a callback may add components to the object.
    std::vector<Component*> list;
    list.reserve(object.components().size());
    for (auto& c : object.components()) list.push_back(c.get());
    for (Component* c : list) {
        if (!c->isActiveAndEnabled()) continue;
        try {
            fn(*c);
        } catch (const std::exception& e) {
            Log::Error("Physics: " + c->TypeName() + " callback on \"" + c->name() + "\" failed: " + e.what());
        } catch (...) {
            Log::Error("Physics: " + c->TypeName() + " callback on \"" + c->name() + "\" failed");
        }
    }
}

bool SamePose(const Vec3& a, const Quat& qa, const Vec3& b, const Quat& qb) {
    return a == b && qa == qb;
}

// Bullet multiplies the two frictions; we average them, as a designer expects
// two 0.6 surfaces to give 0.6.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                      const btCollisionObjectWrapper* b, int, int) {
    const btCollisionObject* oa = a->getCollisionObject();
    const btCollisionObject* ob = b->getCollisionObject();
    cp.m_combinedFriction = 0.5f * (oa->getFriction() + ob->getFriction());
    cp.m_combinedRestitution = 0.5f * (oa->getRestitution() + ob->getRestitution());
    return true;
}

}  // namespace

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

    void CreateWorld(const Vec3& gravity) {
        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                             config.get());
        dynamics->setGravity(ToBt(gravity));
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
            dynamics->addCollisionObject(r.object.get(), kGroupTrigger,
                                         kGroupDynamic | kGroupKinematic);
            ++triggerCount;
        } else {
            dynamics->addCollisionObject(r.object.get(), kGroupStatic, kGroupAll ^ kGroupStatic ^ kGroupTrigger);
        }
        r.inWorld = true;
    }

    void RemoveFromWorld(Record& r) {
        if (!r.inWorld) return;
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

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>()), world_(world) {
    impl_->CreateWorld(gravity_);
}

PhysicsWorld::~PhysicsWorld() { impl_->DestroyWorld(); }

void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity_ = g;
    impl_->dynamics->setGravity(ToBt(g));
    for (auto& r : impl_->records)
        if (r && !r->dead && r->kind == Record::Kind::Dynamic)
            if (Rigidbody* rb = r->rigidbody.Get())
                r->body()->setGravity(rb->useGravity ? ToBt(g) : btVector3(0, 0, 0));
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return *impl_->dynamics; }

float PhysicsWorld::interpolationAlpha() const {
    const TimeState& t = world_.time;
    if (t.fixedDeltaTime <= 0.0f) return 1.0f;
    return Clamp01(static_cast<float>((t.time - t.fixedTime) / t.fixedDeltaTime));
}

void PhysicsWorld::SceneUnloading(World&) {
    // Start the next scene from an empty Bullet world. Objects that survive
    // the load (DontDestroyOnLoad) are rebuilt at the next Flush.
    std::vector<Ref<Rigidbody>> bodies;
    std::vector<Ref<Collider>> colliders;
    for (auto& r : impl_->records) {
        if (!r) continue;
        if (Rigidbody* rb = r->rigidbody.Get()) {
            rb->bodyId_ = -1;
            bodies.emplace_back(rb);
        }
        for (auto& p : r->parts)
            if (Collider* c = p.Get()) c->bodyId_ = -1, c->childIndex_ = -1;
        if (Collider* c = r->collider.Get()) {
            c->bodyId_ = -1;
            colliders.emplace_back(c);
        }
    }
    impl_->DestroyWorld();
    impl_->CreateWorld(gravity_);
    // Keep what was already waiting to be built.
    impl_->dirtyBodies.insert(impl_->dirtyBodies.end(), bodies.begin(), bodies.end());
    impl_->dirtyColliders.insert(impl_->dirtyColliders.end(), colliders.begin(), colliders.end());
}

// --- registration from the components ---

void PhysicsWorld::BodyChanged(Rigidbody& body) { impl_->dirtyBodies.emplace_back(&body); }

void PhysicsWorld::BodyRemoved(Rigidbody& body) {
    Record* r = impl_->Get(body.bodyId_);
    if (r) {
        // Its colliders become static (or go with their own objects).
        for (auto& p : r->parts)
            if (Collider* c = p.Get()) {
                c->bodyId_ = -1;
                c->childIndex_ = -1;
                impl_->dirtyColliders.emplace_back(c);
            }
        impl_->Kill(body.bodyId_);
    }
    body.bodyId_ = -1;
    // Triggers that followed it must re-attach.
    for (auto& rec : impl_->records)
        if (rec && !rec->dead && rec->kind == Record::Kind::Trigger && rec->follow.Get() == &body)
            if (Collider* c = rec->collider.Get()) impl_->dirtyColliders.emplace_back(c);
}

void PhysicsWorld::ColliderChanged(Collider& collider) { impl_->dirtyColliders.emplace_back(&collider); }

void PhysicsWorld::ColliderRemoved(Collider& collider) {
    if (collider.childIndex_ >= 0) {
        // Part of a body: rebuild the body without it.
        if (Record* r = impl_->Get(collider.bodyId_))
            if (Rigidbody* rb = r->rigidbody.Get()) impl_->dirtyBodies.emplace_back(rb);
    } else {
        impl_->Kill(collider.bodyId_);
    }
    collider.bodyId_ = -1;
    collider.childIndex_ = -1;
}

// --- [building] ---

namespace {

/// Pose of a collider's shape relative to a body object at (p, q), scale ignored on the body.
void RelativePose(const Collider& c, const Vec3& p, const Quat& q, Vec3& relPos, Quat& relRot) {
    const Transform& t = c.transform();
    Quat iq = glm::inverse(q);
    relPos = iq * (t.TransformPoint(c.center) - p);
    relRot = iq * t.rotation();
}

}  // namespace

void PhysicsWorld::Flush() {
    if (locked_) return;
    Impl& m = *impl_;
    // Dead records leave the world first.
    if (!m.removals.empty()) {
        std::vector<int32_t> list;
        list.swap(m.removals);
        for (int32_t id : list) {
            auto& slot = m.records[static_cast<size_t>(id)];
            if (!slot) continue;
            m.RemoveFromWorld(*slot);
            // Forget this record in the touching set.
            slot.reset();
            m.freeIds.push_back(id);
        }
        std::sort(m.freeIds.begin(), m.freeIds.end(), std::greater<>());
        m.freeIds.erase(std::unique(m.freeIds.begin(), m.freeIds.end()), m.freeIds.end());
    }
    // Colliders: static or trigger objects of their own, or part of a body.
    while (!m.dirtyColliders.empty() || !m.dirtyBodies.empty()) {
        std::vector<Ref<Collider>> colliders;
        colliders.swap(m.dirtyColliders);
        for (auto& ref : colliders) {
            Collider* c = ref.Get();
            if (!c) continue;
            // Drop whatever it had of its own.
            if (c->childIndex_ < 0 && c->bodyId_ >= 0) {
                if (Record* old = m.Get(c->bodyId_)) {
                    m.RemoveFromWorld(*old);
                    m.records[static_cast<size_t>(c->bodyId_)].reset();
                    m.freeIds.push_back(c->bodyId_);
                }
                c->bodyId_ = -1;
            }
            if (!Usable(c)) continue;
            Rigidbody* rb = c->attachedRigidbody();
            if (rb && !c->isTrigger) {
                m.dirtyBodies.emplace_back(rb);
                continue;
            }
            if (c->childIndex_ >= 0) {
                // Was a part and is now a trigger: its body drops it on rebuild.
                if (Record* r = m.Get(c->bodyId_))
                    if (Rigidbody* owner = r->rigidbody.Get()) m.dirtyBodies.emplace_back(owner);
                c->childIndex_ = -1;
                c->bodyId_ = -1;
            }
            const Transform& t = c->transform();
            BuiltShape built = c->BuildShape(t.lossyScale());
            if (!built.shape) continue;
            const int32_t id = m.NewRecord(c->isTrigger ? Record::Kind::Trigger : Record::Kind::Static);
            Record& r = *m.records[static_cast<size_t>(id)];
            r.collider.Reset(c);
            r.follow.Reset(rb);
            r.layer = c->gameObject().layer;
            r.shapes.push_back(built);
            if (c->isTrigger) {
                auto ghost = std::make_unique<btPairCachingGhostObject>();
                ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
                r.object = std::move(ghost);
            } else {
                r.object = std::make_unique<btCollisionObject>();
                r.object->setFriction(c->material.friction);
                r.object->setRestitution(c->material.bounciness);
            }
            r.object->setCollisionShape(built.shape.get());
            r.syncedPos = t.position();
            r.syncedRot = t.rotation();
            r.object->setWorldTransform(ToBt(t.TransformPoint(c->center), r.syncedRot));
            m.AddToWorld(r, id);
            c->bodyId_ = id;
            c->childIndex_ = -1;
        }

        std::vector<Ref<Rigidbody>> bodies;
        bodies.swap(m.dirtyBodies);
        // Each body once, in the order asked.
        std::vector<Rigidbody*> unique;
        for (auto& ref : bodies)
            if (Rigidbody* rb = ref.Get())
                if (std::find(unique.begin(), unique.end(), rb) == unique.end()) unique.push_back(rb);
        for (Rigidbody* rb : unique) {
            Vec3 keepV = rb->pendingVelocity_, keepW = rb->pendingAngularVelocity_;
            int activation = ACTIVE_TAG;
            if (Record* old = m.Get(rb->bodyId_)) {
                keepV = ToVec3(old->body()->getLinearVelocity());
                keepW = ToVec3(old->body()->getAngularVelocity());
                activation = old->body()->getActivationState();
                for (auto& p : old->parts)
                    if (Collider* c = p.Get()) c->bodyId_ = -1, c->childIndex_ = -1;
                m.RemoveFromWorld(*old);
                m.records[static_cast<size_t>(rb->bodyId_)].reset();
                m.freeIds.push_back(rb->bodyId_);
            }
            rb->bodyId_ = -1;
            if (!Usable(rb)) continue;

            const Transform& t = rb->transform();
            if (rb->hasPendingMove_) {
                const_cast<Transform&>(t).SetPosition(rb->pendingMove_);
                rb->hasPendingMove_ = false;
            }
            if (rb->hasPendingRotation_) {
                const_cast<Transform&>(t).SetRotation(rb->pendingRotation_);
                rb->hasPendingRotation_ = false;
            }
            const Vec3 p = t.position();
            const Quat q = t.rotation();

            const int32_t id = m.NewRecord(Record::Kind::Dynamic);
            Record& r = *m.records[static_cast<size_t>(id)];
            r.rigidbody.Reset(rb);
            // Parts: colliders below the body that belong to it.
            std::vector<Collider*> parts;
            for (Collider* c : rb->GetComponentsInChildren<Collider>())
                if (Usable(c) && !c->isTrigger && c->attachedRigidbody() == rb) parts.push_back(c);
            struct Part {
                Vec3 pos;
                Quat rot;
                BuiltShape shape;
                float volume;
            };
            std::vector<Part> built;
            Vec3 weighted{0};
            float totalVolume = 0.0f;
            for (Collider* c : parts) {
                // Drop the collider's own static object, if it had one.
                if (c->childIndex_ < 0 && c->bodyId_ >= 0) {
                    if (Record* own = m.Get(c->bodyId_)) {
                        m.RemoveFromWorld(*own);
                        m.records[static_cast<size_t>(c->bodyId_)].reset();
                        m.freeIds.push_back(c->bodyId_);
                    }
                }
                Part part;
                RelativePose(*c, p, q, part.pos, part.rot);
                const Vec3 scale = c->transform().lossyScale();
                part.shape = c->BuildShape(scale);
                if (!part.shape.shape) continue;
                part.volume = std::max(1e-6f, c->Volume(scale));
                weighted += part.pos * part.volume;
                totalVolume += part.volume;
                built.push_back(part);
                r.parts.emplace_back(c);
                c->bodyId_ = id;
                c->childIndex_ = static_cast<int32_t>(r.parts.size()) - 1;
            }
            if (!rb->customCenterOfMass_) rb->centerOfMass_ = totalVolume > 0 ? weighted / totalVolume : Vec3(0);
            r.com = rb->centerOfMass_;
            r.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(built.size()));
            for (auto& part : built) {
                r.compound->addChildShape(ToBt(part.pos - r.com, part.rot), part.shape.shape.get());
                r.shapes.push_back(part.shape);
            }
            btCollisionShape* shape = r.compound.get();
            if (built.empty()) {
                // A body without colliders still falls; it touches nothing.
                auto sphere = std::make_shared<btSphereShape>(0.05f);
                r.shapes.push_back({sphere, nullptr});
                shape = sphere.get();
            }
            const bool kinematic = rb->isKinematic;
            const float mass = kinematic ? 0.0f : std::max(1e-4f, rb->mass);
            btVector3 inertia(0, 0, 0);
            if (!kinematic) shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(ToBt(p + q * r.com, q));
            body->setInterpolationWorldTransform(body->getWorldTransform());
            if (kinematic) {
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                body->setActivationState(DISABLE_DEACTIVATION);
            }
            if (built.empty()) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            if (!parts.empty()) {
                body->setFriction(parts.front()->material.friction);
                body->setRestitution(parts.front()->material.bounciness);
            }
            r.layer = parts.empty() ? rb->gameObject().layer : parts.front()->gameObject().layer;
            r.object = std::move(body);
            r.syncedPos = r.prevPos = r.currPos = p;
            r.syncedRot = r.prevRot = r.currRot = q;
            m.AddToWorld(r, id);
            rb->bodyId_ = id;
            rb->ApplySettings();
            btRigidBody* b = r.body();
            if (!kinematic) {
                b->setLinearVelocity(ToBt(keepV));
                b->setAngularVelocity(ToBt(keepW));
                if (activation == ISLAND_SLEEPING && keepV == Vec3(0) && keepW == Vec3(0))
                    b->setActivationState(ISLAND_SLEEPING);
            }
            // Triggers below the body follow it.
            for (Collider* c : rb->GetComponentsInChildren<Collider>())
                if (Usable(c) && c->isTrigger && c->attachedRigidbody() == rb) {
                    Record* tr = m.Get(c->bodyId_);
                    if (!tr || tr->follow.Get() != rb) m.dirtyColliders.emplace_back(c);
                }
        }
    }
}

btRigidBody* PhysicsWorld::BulletBodyOf(const Rigidbody& body) const {
    Record* r = impl_->Get(body.bodyId_);
    return r ? r->body() : nullptr;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    Record* r = impl_->Of(object);
    return r ? r->ColliderAt(childIndex) : nullptr;
}

Rigidbody* PhysicsWorld::RigidbodyOf(const btCollisionObject* object) const {
    Record* r = impl_->Of(object);
    return r ? r->rigidbody.Get() : nullptr;
}

bool PhysicsWorld::ColliderBounds(const Collider& collider, Vec3& min, Vec3& max) const {
    Record* r = impl_->Get(collider.bodyId_);
    if (!r) return false;
    btVector3 lo, hi;
    if (collider.childIndex_ >= 0 && r->compound &&
        collider.childIndex_ < r->compound->getNumChildShapes()) {
        btTransform t = r->object->getWorldTransform() * r->compound->getChildTransform(collider.childIndex_);
        r->compound->getChildShape(collider.childIndex_)->getAabb(t, lo, hi);
    } else {
        r->object->getCollisionShape()->getAabb(r->object->getWorldTransform(), lo, hi);
    }
    min = ToVec3(lo);
    max = ToVec3(hi);
    return true;
}

void PhysicsWorld::InterpolatedPose(const Rigidbody& body, Vec3& position, Quat& rotation) const {
    Record* r = impl_->Get(body.bodyId_);
    if (!r) {
        position = body.transform().position();
        rotation = body.transform().rotation();
        return;
    }
    const float a = interpolationAlpha();
    position = Lerp(r->prevPos, r->currPos, a);
    rotation = Slerp(r->prevRot, r->currRot, a);
}

void PhysicsWorld::Teleport(Rigidbody& rb, const Vec3& p, const Quat& q) {
    Record* r = impl_->Get(rb.bodyId_);
    Transform& t = rb.transform();
    t.SetPositionAndRotation(p, q);
    if (!r) return;
    btRigidBody* b = r->body();
    const Vec3 tp = t.position();
    const Quat tq = t.rotation();
    btTransform bt = ToBt(tp + tq * r->com, tq);
    b->setWorldTransform(bt);
    b->setInterpolationWorldTransform(bt);
    if (r->inWorld) impl_->dynamics->updateSingleAabb(b);
    b->activate(true);
    r->syncedPos = r->prevPos = r->currPos = tp;
    r->syncedRot = r->prevRot = r->currRot = tq;
}

void PhysicsWorld::SyncTransform(Rigidbody& rb) {
    if (locked_) return;
    Record* r = impl_->Get(rb.bodyId_);
    if (!r || rb.isKinematic) return;
    const Transform& t = rb.transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (!SamePose(p, q, r->syncedPos, r->syncedRot)) Teleport(rb, p, q);
}

// --- [step] ---

void PhysicsWorld::FixedStep(World&, float dt) {
    Flush();
    Impl& m = *impl_;
    locked_ = true;

    // Poses the game wrote since the last step; layers that changed.
    for (size_t i = 0; i < m.records.size(); ++i) {
        Record* r = m.records[i].get();
        if (!r || r->dead) continue;
        int layer = r->layer;
        if (r->kind == Record::Kind::Dynamic) {
            Rigidbody* rb = r->rigidbody.Get();
            if (!rb) continue;
            layer = r->parts.empty() ? rb->gameObject().layer
                                     : (r->parts.front() ? r->parts.front()->gameObject().layer : r->layer);
            Transform& t = rb->transform();
            btRigidBody* b = r->body();
            if (rb->hasPendingMove_ || rb->hasPendingRotation_) {
                const Vec3 p = rb->hasPendingMove_ ? rb->pendingMove_ : t.position();
                const Quat q = rb->hasPendingRotation_ ? rb->pendingRotation_ : t.rotation();
                rb->hasPendingMove_ = rb->hasPendingRotation_ = false;
                if (rb->isKinematic) {
                    t.SetPositionAndRotation(p, q);
                } else {
                    locked_ = false;
                    Teleport(*rb, p, q);
                    locked_ = true;
                }
            }
            const Vec3 p = t.position();
            const Quat q = t.rotation();
            if (!SamePose(p, q, r->syncedPos, r->syncedRot)) {
                if (rb->isKinematic) {
                    b->setWorldTransform(ToBt(p + q * r->com, q));
                    r->syncedPos = p;
                    r->syncedRot = q;
                } else {
                    locked_ = false;
                    Teleport(*rb, p, q);
                    locked_ = true;
                }
            }
        } else {
            Collider* c = r->collider.Get();
            if (!c) continue;
            layer = c->gameObject().layer;
            if (r->follow) continue;  // placed after the step
            const Transform& t = c->transform();
            const Vec3 p = t.position();
            const Quat q = t.rotation();
            if (!SamePose(p, q, r->syncedPos, r->syncedRot)) {
                r->object->setWorldTransform(ToBt(t.TransformPoint(c->center), q));
                r->syncedPos = p;
                r->syncedRot = q;
                m.dynamics->updateSingleAabb(r->object.get());
            }
        }
        if (layer != r->layer) {
            // Re-insert so the broadphase re-reads the matrix for every pair.
            r->layer = layer;
            m.RemoveFromWorld(*r);
            m.AddToWorld(*r, static_cast<int32_t>(i));
        }
    }

    for (auto& slot : m.records) {
        Record* r = slot.get();
        if (!r || r->dead || r->kind != Record::Kind::Dynamic) continue;
        btRigidBody* b = r->body();
        r->preCom = b->getCenterOfMassPosition();
        r->preVelocity = b->getLinearVelocity();
        r->preAngular = b->getAngularVelocity();
    }

    m.dynamics->stepSimulation(dt, 0);
    ++stepCount_;
    SweepFastBodies();

    // Write the bodies' poses back.
    for (auto& slot : m.records) {
        Record* r = slot.get();
        if (!r || r->dead || r->kind != Record::Kind::Dynamic) continue;
        Rigidbody* rb = r->rigidbody.Get();
        if (!rb) continue;
        btRigidBody* b = r->body();
        r->prevPos = r->currPos;
        r->prevRot = r->currRot;
        if (rb->isKinematic || !b->isActive()) continue;
        const btTransform& bt = b->getWorldTransform();
        const Quat q = glm::normalize(ToQuat(bt.getRotation()));
        const Vec3 p = ToVec3(bt.getOrigin()) - q * r->com;
        Transform& t = rb->transform();
        t.SetPositionAndRotation(p, q);
        r->syncedPos = r->currPos = t.position();
        r->syncedRot = r->currRot = t.rotation();
    }

    // --- [events] ---
    struct TriggerEvent {
        int kind;  // 0 enter, 1 stay, 2 exit
        Ref<Collider> trigger, other;
    };
    std::vector<TriggerEvent> triggerEvents;
    if (m.triggerCount > 0) {
        // Triggers below bodies follow them; then fresh pairs for this pose.
        for (auto& slot : m.records) {
            Record* r = slot.get();
            if (!r || r->dead || r->kind != Record::Kind::Trigger || !r->follow) continue;
            Collider* c = r->collider.Get();
            if (!c) continue;
            const Transform& t = c->transform();
            r->object->setWorldTransform(ToBt(t.TransformPoint(c->center), t.rotation()));
            r->syncedPos = t.position();
            r->syncedRot = t.rotation();
        }
        m.dynamics->updateAabbs();
        m.broadphase->calculateOverlappingPairs(m.dispatcher.get());

        struct PartCollector final : btCollisionWorld::ContactResultCallback {
            const btCollisionObject* target = nullptr;
            std::vector<int> children;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                     const btCollisionObjectWrapper*, int, int i1) override {
                if (cp.getDistance() > kTouchDistance) return 0;
                int child = w0->getCollisionObject() == target ? i0 : i1;
                if (std::find(children.begin(), children.end(), child) == children.end()) children.push_back(child);
                return 0;
            }
        };
        for (auto& slot : m.records) {
            Record* r = slot.get();
            if (!r || r->dead || r->kind != Record::Kind::Trigger) continue;
            Collider* trigger = r->collider.Get();
            if (!trigger) continue;
            btPairCachingGhostObject* ghost = r->ghost();
            std::vector<Record::Inside> now;
            for (int k = 0; k < ghost->getNumOverlappingObjects(); ++k) {
                const btCollisionObject* other = ghost->getOverlappingObject(k);
                Record* o = m.Of(other);
                if (!o || o->kind != Record::Kind::Dynamic) continue;
                if (o->rigidbody.Get() == r->follow.Get()) continue;  // its own body
                PartCollector cb;
                cb.target = other;
                m.dynamics->contactPairTest(ghost, const_cast<btCollisionObject*>(other), cb);
                for (int child : cb.children)
                    if (Collider* c = o->ColliderAt(child))
                        if (!Layers::GetIgnoreLayerCollision(trigger->gameObject().layer, c->gameObject().layer))
                            now.push_back({c->InstanceId(), Ref<Collider>(c)});
            }
            std::sort(now.begin(), now.end(), [](auto& a, auto& b) { return a.id < b.id; });
            now.erase(std::unique(now.begin(), now.end(), [](auto& a, auto& b) { return a.id == b.id; }), now.end());
            // Compare with the last step: enter, stay, exit.
            size_t i = 0, j = 0;
            while (i < r->inside.size() || j < now.size()) {
                if (j == now.size() || (i < r->inside.size() && r->inside[i].id < now[j].id)) {
                    triggerEvents.push_back({2, Ref<Collider>(trigger), r->inside[i].collider});
                    ++i;
                } else if (i == r->inside.size() || now[j].id < r->inside[i].id) {
                    triggerEvents.push_back({0, Ref<Collider>(trigger), now[j].collider});
                    ++j;
                } else {
                    triggerEvents.push_back({1, Ref<Collider>(trigger), now[j].collider});
                    ++i, ++j;
                }
            }
            r->inside = std::move(now);
        }
    }

    // Collisions from the contact manifolds.
    struct CollisionEvent {
        int kind;
        Ref<Collider> a, b;
        Vec3 relativeVelocity;  // a relative to b
        std::vector<ContactPoint> contacts;  // normals toward a
    };
    std::vector<CollisionEvent> collisionEvents;
    {
        std::vector<Impl::ContactPair> now;
        std::vector<CollisionEvent> current;
        const int n = m.dispatcher->getNumManifolds();
        for (int k = 0; k < n; ++k) {
            btPersistentManifold* mf = m.dispatcher->getManifoldByIndexInternal(k);
            Record* r0 = m.Of(mf->getBody0());
            Record* r1 = m.Of(mf->getBody1());
            if (!r0 || !r1 || r0->kind == Record::Kind::Trigger || r1->kind == Record::Kind::Trigger) continue;
            for (int c = 0; c < mf->getNumContacts(); ++c) {
                const btManifoldPoint& cp = mf->getContactPoint(c);
                if (cp.getDistance() > kTouchDistance) continue;
                Record* ra = r0;
                Record* rb = r1;
                Collider* ca = ra->ColliderAt(cp.m_index0);
                Collider* cb = rb->ColliderAt(cp.m_index1);
                if (!ca || !cb) continue;
                Vec3 normal = ToVec3(cp.m_normalWorldOnB);  // from b toward a
                const Vec3 point = 0.5f * (ToVec3(cp.getPositionWorldOnA()) + ToVec3(cp.getPositionWorldOnB()));
                if (ca->InstanceId() > cb->InstanceId()) {
                    std::swap(ca, cb);
                    std::swap(ra, rb);
                    normal = -normal;
                }
                // Velocities before the step: what the bodies hit each other with.
                auto velocityAt = [&](Record* r) {
                    btRigidBody* body = r->body();
                    if (!body) return Vec3(0);
                    const btVector3 rel = ToBt(point) - body->getCenterOfMassPosition();
                    return ToVec3(r->preVelocity + r->preAngular.cross(rel));
                };
                auto it = std::find_if(current.begin(), current.end(), [&](const CollisionEvent& e) {
                    return e.a.Get() == ca && e.b.Get() == cb;
                });
                if (it == current.end()) {
                    current.push_back({1, Ref<Collider>(ca), Ref<Collider>(cb), velocityAt(ra) - velocityAt(rb), {}});
                    now.push_back({ca->InstanceId(), cb->InstanceId(), Ref<Collider>(ca), Ref<Collider>(cb)});
                    it = current.end() - 1;
                }
                it->contacts.push_back({point, normal, cp.getDistance()});
            }
        }
        std::vector<size_t> order(now.size());
        for (size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
            return now[x].a != now[y].a ? now[x].a < now[y].a : now[x].b < now[y].b;
        });
        std::vector<Impl::ContactPair> sorted;
        for (size_t k : order) sorted.push_back(now[k]);
        size_t i = 0, j = 0;
        auto less = [](const Impl::ContactPair& x, const Impl::ContactPair& y) {
            return x.a != y.a ? x.a < y.a : x.b < y.b;
        };
        while (i < m.touching.size() || j < sorted.size()) {
            if (j == sorted.size() || (i < m.touching.size() && less(m.touching[i], sorted[j]))) {
                collisionEvents.push_back({2, m.touching[i].ca, m.touching[i].cb, Vec3(0), {}});
                ++i;
            } else {
                size_t idx = order[j];
                CollisionEvent e = current[idx];
                const bool isNew = i == m.touching.size() || less(sorted[j], m.touching[i]);
                e.kind = isNew ? 0 : 1;
                collisionEvents.push_back(std::move(e));
                if (!isNew) ++i;
                ++j;
            }
        }
        m.touching = std::move(sorted);
    }

    // Deliver. The world stays locked: what the callbacks create or destroy waits.
    for (auto& e : triggerEvents) {
        Collider* trigger = e.trigger.Get();
        Collider* other = e.other.Get();
        if (!trigger || !other) continue;
        auto raise = [&](GameObject& object, Collider* arg) {
            ForEachListener(object, [&](Component& c) {
                if (e.kind == 0) c.OnTriggerEnter(arg);
                else if (e.kind == 1) c.OnTriggerStay(arg);
                else c.OnTriggerExit(arg);
            });
        };
        raise(trigger->gameObject(), other);
        if (!(e.other.Get() && e.trigger.Get())) continue;
        raise(other->gameObject(), trigger);
        Rigidbody* rb = other->attachedRigidbody();
        if (rb && &rb->gameObject() != &other->gameObject() && e.trigger.Get()) raise(rb->gameObject(), trigger);
    }
    for (auto& e : collisionEvents) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? e.a.Get() : e.b.Get();
            Collider* other = side == 0 ? e.b.Get() : e.a.Get();
            if (!self || !other) continue;
            Rigidbody* selfBody = self->attachedRigidbody();
            Rigidbody* otherBody = other->attachedRigidbody();
            Collision col;
            col.collider = other;
            col.rigidbody = otherBody;
            col.gameObject = otherBody ? &otherBody->gameObject() : &other->gameObject();
            col.transform = &col.gameObject->transform();
            col.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
            col.contacts = e.contacts;
            if (side == 1)
                for (auto& c : col.contacts) c.normal = -c.normal;
            GameObject& target = selfBody ? selfBody->gameObject() : self->gameObject();
            ForEachListener(target, [&](Component& c) {
                if (e.kind == 0) c.OnCollisionEnter(col);
                else if (e.kind == 1) c.OnCollisionStay(col);
                else c.OnCollisionExit(col);
            });
        }
    }
    locked_ = false;
}

// --- [queries] ---

namespace {

struct QueryFilter {
    const PhysicsWorld::Impl* impl;
    uint32_t layerMask;
    bool triggers;
    const btCollisionObject* ignore;
};

}  // namespace

struct QueryAccess {
    static Record* Of(const PhysicsWorld::Impl& m, const btCollisionObject* o) { return m.Of(o); }
};

namespace {

bool AcceptObject(const QueryFilter& f, const btCollisionObject* o) {
    if (o == f.ignore) return false;
    Record* r = QueryAccess::Of(*f.impl, o);
    if (!r) return false;
    if (r->kind == Record::Kind::Trigger && !f.triggers) return false;
    return true;
}

Collider* AcceptCollider(const QueryFilter& f, const btCollisionObject* o, int childIndex) {
    Record* r = QueryAccess::Of(*f.impl, o);
    if (!r) return nullptr;
    Collider* c = r->ColliderAt(childIndex);
    if (!c) return nullptr;
    const int layer = c->gameObject().layer;
    if (layer < 0 || layer >= 32 || ((f.layerMask >> layer) & 1u) == 0) return nullptr;
    return c;
}

RaycastHit MakeHit(Collider* c, const Vec3& point, const Vec3& normal, float distance) {
    RaycastHit h;
    h.point = point;
    h.normal = Normalized(normal);
    h.distance = distance;
    h.collider = c;
    // The body the physics object belongs to (no walk up the hierarchy).
    h.rigidbody = c->isPartOfBody() ? c->attachedRigidbody() : nullptr;
    h.transform = h.rigidbody ? &h.rigidbody->transform() : &c->transform();
    return h;
}

struct RayCollector final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    bool all = false;
    Vec3 from, to;
    float length = 0;
    std::vector<RaycastHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptObject(filter, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = AcceptCollider(filter, r.m_collisionObject, child);
        if (!c) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h = MakeHit(c, Lerp(from, to, r.m_hitFraction), ToVec3(n), r.m_hitFraction * length);
        m_collisionObject = r.m_collisionObject;
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        hits.assign(1, h);
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    bool all = false;
    float length = 0;
    std::vector<RaycastHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptObject(filter, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = AcceptCollider(filter, r.m_hitCollisionObject, child);
        if (!c) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h = MakeHit(c, ToVec3(r.m_hitPointLocal), ToVec3(n), r.m_hitFraction * length);
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        hits.assign(1, h);
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

void SortByDistance(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
}

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers, const Rigidbody* ignore) {
    Flush();
    const Vec3 d = Normalized(direction);
    if (d == Vec3(0) || !(maxDistance > 0.0f)) return false;
    const float length = std::min(maxDistance, 1e6f);
    RayCollector cb;
    const btCollisionObject* ignoreObject = nullptr;
    if (ignore)
        if (Record* r = impl_->Get(ignore->bodyId_)) ignoreObject = r->object.get();
    cb.filter = {impl_.get(), layerMask, triggers == QueryTriggerInteraction::Collide, ignoreObject};
    cb.from = origin;
    cb.to = origin + d * length;
    cb.length = length;
    impl_->dynamics->rayTest(ToBt(cb.from), ToBt(cb.to), cb);
    if (cb.hits.empty()) return false;
    hit = cb.hits.front();
    return true;
}

void PhysicsWorld::RaycastBatch(const Vec3* origins, int count, const Vec3& direction, float maxDistance,
                                uint32_t layerMask, const Rigidbody* ignore, RaycastHit* hits, bool* found) {
    Flush();
    for (int i = 0; i < count; ++i) found[i] = false;
    const Vec3 d = Normalized(direction);
    if (count <= 0 || d == Vec3(0) || !(maxDistance > 0.0f)) return;
    const float length = std::min(maxDistance, 1e6f);
    const btCollisionObject* ignoreObject = nullptr;
    if (ignore)
        if (Record* r = impl_->Get(ignore->bodyId_)) ignoreObject = r->object.get();
    const QueryFilter filter{impl_.get(), layerMask, false, ignoreObject};

    // Everything whose bounds meet the box around all the rays.
    btVector3 lo = ToBt(origins[0]), hi = lo;
    for (int i = 0; i < count; ++i) {
        lo.setMin(ToBt(origins[i]));
        hi.setMax(ToBt(origins[i]));
        lo.setMin(ToBt(origins[i] + d * length));
        hi.setMax(ToBt(origins[i] + d * length));
    }
    struct Candidates final : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*> list;
        bool process(const btBroadphaseProxy* proxy) override {
            list.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } candidates;
    impl_->broadphase->aabbTest(lo, hi, candidates);
    std::vector<float> best(static_cast<size_t>(count), 2.0f);  // hit fraction per ray

    for (const btCollisionObject* o : candidates.list) {
        if (!AcceptObject(filter, o)) continue;
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            Collider* c = AcceptCollider(filter, o, -1);
            if (!c) continue;
            // The rays in the mesh's frame; one walk of its tree for all of them.
            const btTransform inv = o->getWorldTransform().inverse();
            struct Rays final : btTriangleCallback {
                std::vector<btVector3> from, to;
                std::vector<float>* best = nullptr;
                std::vector<btVector3> normal;
                void processTriangle(btVector3* tri, int, int) override {
                    const btVector3 e1 = tri[1] - tri[0], e2 = tri[2] - tri[0];
                    const btVector3 n = e1.cross(e2);
                    for (size_t k = 0; k < from.size(); ++k) {
                        // Moller-Trumbore, both faces.
                        const btVector3 dir = to[k] - from[k];
                        const btVector3 p = dir.cross(e2);
                        const btScalar det = e1.dot(p);
                        if (std::fabs(det) < 1e-12f) continue;
                        const btScalar invDet = 1.0f / det;
                        const btVector3 s = from[k] - tri[0];
                        const btScalar u = s.dot(p) * invDet;
                        if (u < 0 || u > 1) continue;
                        const btVector3 q = s.cross(e1);
                        const btScalar v = dir.dot(q) * invDet;
                        if (v < 0 || u + v > 1) continue;
                        const btScalar t = e2.dot(q) * invDet;
                        if (t < 0 || t > 1 || t >= (*best)[k]) continue;
                        (*best)[k] = t;
                        normal[k] = n.dot(dir) > 0 ? -n : n;  // facing the ray's start
                    }
                }
            } rays;
            rays.best = &best;
            rays.normal.assign(static_cast<size_t>(count), btVector3(0, 1, 0));
            btVector3 llo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), lhi = -llo;
            for (int i = 0; i < count; ++i) {
                rays.from.push_back(inv * ToBt(origins[i]));
                rays.to.push_back(inv * ToBt(origins[i] + d * length));
                llo.setMin(rays.from.back());
                llo.setMin(rays.to.back());
                lhi.setMax(rays.from.back());
                lhi.setMax(rays.to.back());
            }
            const std::vector<float> before = best;
            static_cast<const btConcaveShape*>(shape)->processAllTriangles(&rays, llo, lhi);
            for (int i = 0; i < count; ++i) {
                if (best[static_cast<size_t>(i)] >= before[static_cast<size_t>(i)]) continue;
                const float t = best[static_cast<size_t>(i)];
                const btVector3 n = o->getWorldTransform().getBasis() * rays.normal[static_cast<size_t>(i)];
                hits[i] = MakeHit(c, origins[i] + d * (t * length), ToVec3(n), t * length);
                found[i] = true;
            }
            continue;
        }
        // Anything else: one exact test per ray on this object alone.
        for (int i = 0; i < count; ++i) {
            RayCollector cb;
            cb.filter = filter;
            cb.from = origins[i];
            cb.to = origins[i] + d * length;
            cb.length = length;
            cb.m_closestHitFraction = std::min(1.0f, best[static_cast<size_t>(i)]);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), ToBt(cb.from)),
                                            btTransform(btQuaternion::getIdentity(), ToBt(cb.to)),
                                            const_cast<btCollisionObject*>(o), shape, o->getWorldTransform(), cb);
            if (cb.hits.empty()) continue;
            const float t = cb.hits.front().distance / length;
            if (t >= best[static_cast<size_t>(i)]) continue;
            best[static_cast<size_t>(i)] = t;
            hits[i] = cb.hits.front();
            found[i] = true;
        }
    }
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers) {
    Flush();
    const Vec3 d = Normalized(direction);
    if (d == Vec3(0) || !(maxDistance > 0.0f)) return {};
    const float length = std::min(maxDistance, 1e6f);
    RayCollector cb;
    cb.filter = {impl_.get(), layerMask, triggers == QueryTriggerInteraction::Collide, nullptr};
    cb.all = true;
    cb.from = origin;
    cb.to = origin + d * length;
    cb.length = length;
    impl_->dynamics->rayTest(ToBt(cb.from), ToBt(cb.to), cb);
    SortByDistance(cb.hits);
    return cb.hits;
}

static std::vector<RaycastHit> Sweep(PhysicsWorld::Impl& m, const Vec3& origin, float radius, const Vec3& direction,
                                     float maxDistance, const QueryFilter& filter, bool all) {
    const Vec3 d = Normalized(direction);
    if (d == Vec3(0) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return {};
    const float length = std::min(maxDistance, 1e5f);
    btSphereShape sphere(radius);
    SweepCollector cb;
    cb.filter = filter;
    cb.all = all;
    cb.length = length;
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + d * length));
    m.dynamics->convexSweepTest(&sphere, from, to, cb);
    SortByDistance(cb.hits);
    return cb.hits;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers,
                              const Rigidbody* ignore) {
    Flush();
    const btCollisionObject* ignoreObject = nullptr;
    if (ignore)
        if (Record* r = impl_->Get(ignore->bodyId_)) ignoreObject = r->object.get();
    auto hits = Sweep(*impl_, origin, radius, direction, maxDistance,
                      {impl_.get(), layerMask, triggers == QueryTriggerInteraction::Collide, ignoreObject}, false);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                    float maxDistance, uint32_t layerMask,
                                                    QueryTriggerInteraction triggers) {
    Flush();
    return Sweep(*impl_, origin, radius, direction, maxDistance,
                 {impl_.get(), layerMask, triggers == QueryTriggerInteraction::Collide, nullptr}, true);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    Flush();
    if (!(radius > 0.0f)) return {};
    struct Collector final : btCollisionWorld::ContactResultCallback {
        QueryFilter filter;
        const btCollisionObject* probe = nullptr;
        std::vector<Collider*> found;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return AcceptObject(filter, static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            if (cp.getDistance() > kTouchDistance) return 0;
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            const int child = firstIsProbe ? i1 : i0;
            if (Collider* c = AcceptCollider(filter, other, child))
                if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
            return 0;
        }
    };
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Collector cb;
    cb.filter = {impl_.get(), layerMask, triggers == QueryTriggerInteraction::Collide, nullptr};
    cb.probe = &probe;
    cb.m_collisionFilterGroup = kGroupAll;
    cb.m_collisionFilterMask = kGroupAll;
    impl_->dynamics->contactTest(&probe, cb);
    std::stable_sort(cb.found.begin(), cb.found.end(),
                     [](Collider* a, Collider* b) { return a->InstanceId() < b->InstanceId(); });
    return cb.found;
}

// --- [continuous] ---

void PhysicsWorld::SweepFastBodies() {
    // Bullet sweeps only convex bodies, and ours are compounds: sweep a sphere
    // from the centre of mass before the step to the one after it, stop the
    // body at the first surface it would have crossed and take away the part
    // of its velocity that points into that surface.
    Impl& m = *impl_;
    for (auto& slot : m.records) {
        Record* r = slot.get();
        if (!r || r->dead || r->kind != Record::Kind::Dynamic) continue;
        Rigidbody* rb = r->rigidbody.Get();
        if (!rb || rb->isKinematic || rb->collisionDetectionMode != CollisionDetectionMode::Continuous) continue;
        btRigidBody* b = r->body();
        const btVector3 from = r->preCom;
        const btVector3 to = b->getCenterOfMassPosition();
        const btVector3 motion = to - from;
        const float threshold = b->getCcdMotionThreshold();
        if (motion.length2() <= threshold * threshold) continue;
        const float length = motion.length();
        const Vec3 dir = ToVec3(motion / length);
        auto hits = Sweep(m, ToVec3(from), b->getCcdSweptSphereRadius(), dir, length,
                          {&m, Layers::CollisionMask(r->layer), false, b}, true);
        for (const RaycastHit& h : hits) {
            if (glm::dot(h.normal, dir) >= 0.0f) continue;  // leaving it, or grazing
            const float back = std::max(0.0f, h.distance - 0.01f);
            btTransform t = b->getWorldTransform();
            t.setOrigin(from + ToBt(dir * back));
            b->setWorldTransform(t);
            b->setInterpolationWorldTransform(t);
            const btVector3 n = ToBt(h.normal);
            const btVector3 v = b->getLinearVelocity();
            const btScalar into = v.dot(n);
            if (into < 0) b->setLinearVelocity(v - n * into);
            m.dynamics->updateSingleAabb(b);
            break;
        }
    }
}

}  // namespace engine
