/*
 * Keeps a Bullet world in step with the engine's transforms and reports touches back to
 * components. Component changes only queue refs or mark records dead; Flush later turns the queues
 * into Bullet objects, one record per body, static collider or trigger. FixedStep flushes, pushes
 * changed poses into Bullet, steps, writes the poses of active bodies back, then compares touching
 * pairs with those of the previous step to raise enter, stay and exit callbacks. Components find
 * their record by bodyId_, an index into the record list, and colliders inside a body also carry a
 * childIndex_. While locked_ is set, Flush does nothing, so records stay put during the step and
 * its callbacks.
 */
#include "engine/physics/physics_world.hpp"

// Index:
//   [building]    Flush: rebuilding and dropping records
//   [step]        pose sync, the Bullet step, write-back
//   [events]      trigger and collision callbacks
// The records themselves are in physics_records.hpp, the queries in
// physics_queries.cpp.

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_records.hpp"

namespace engine {
namespace {

// Null, inactive or disabled components and those on a destroyed object get no Bullet object;
// Flush tests this again when it builds, because the state may have changed since the component
// was queued.
bool Usable(const Component* c) {
    return c && c->isActiveAndEnabled() && !c->gameObject().destroyed();
}

// Calls fn for each active component of the object. The active test is made just before each call,
// so a component disabled by an earlier callback is passed over, and an exception is logged
// without stopping the remaining listeners.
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

// The comparison is exact, with no tolerance. It works because the synced pose is always read back
// from the transform, so an untouched transform compares equal.
bool SamePose(const Vec3& a, const Quat& qa, const Vec3& b, const Quat& qb) {
    return a == b && qa == qb;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>()), world_(world) {
    impl_->CreateWorld(gravity_);
}

// The explicit teardown matters: records are declared after the Bullet world in Impl and would
// otherwise be destroyed first, leaving the world with pointers to freed objects.
PhysicsWorld::~PhysicsWorld() { impl_->DestroyWorld(); }

// Setting the world's gravity makes Bullet overwrite the gravity of its active bodies, so the loop
// has to come afterwards: it restores zero for bodies with useGravity off and also reaches
// sleeping bodies.
void PhysicsWorld::SetGravity(const Vec3& g) {
    gravity_ = g;
    impl_->dynamics->setGravity(ToBt(g));
    for (auto& r : impl_->records)
        if (r && !r->dead && r->kind == Record::Kind::Dynamic)
            if (Rigidbody* rb = r->rigidbody.Get())
                r->body()->setGravity(rb->useGravity ? ToBt(g) : btVector3(0, 0, 0));
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return *impl_->dynamics; }

// How far the frame time lies past the last fixed step, as a fraction of a step: with a fixed
// delta of 0.02, a fixed time of 1.00 and a time of 1.015 it gives 0.75. A zero or negative fixed
// delta gives 1, the newest pose.
float PhysicsWorld::interpolationAlpha() const {
    const TimeState& t = world_.time;
    if (t.fixedDeltaTime <= 0.0f) return 1.0f;
    return Clamp01(static_cast<float>((t.time - t.fixedTime) / t.fixedDeltaTime));
}

// Collects the components from the records before DestroyWorld frees them, then queues them for
// the new world. The queues hold refs, so a component that is gone by the next Flush resolves to
// null there and is skipped.
void PhysicsWorld::SceneUnloading(World&) {
    // Start the next scene from an empty Bullet world. Objects that survive
    // the load (DontDestroyOnLoad) are rebuilt at the next Flush.
    std::vector<Ref<Rigidbody>> bodies;
    std::vector<Ref<Collider>> colliders;
    for (auto& r : impl_->records) {
        if (!r) continue;
        if (Rigidbody* rb = r->rigidbody.Get()) {
            // Ids are indices into a list that is about to be cleared; a stale one would later
            // name some unrelated record.
            rb->bodyId_ = -1;
            bodies.emplace_back(rb);
        }
        // Parts lose their link but are not queued, since rebuilding the body finds its colliders
        // again through GetComponentsInChildren.
        for (auto& p : r->parts)
            if (Collider* c = p.Get()) c->bodyId_ = -1, c->childIndex_ = -1;
        if (Collider* c = r->collider.Get()) {
            c->bodyId_ = -1;
            colliders.emplace_back(c);
        }
    }
    // DestroyWorld leaves dirtyBodies and dirtyColliders alone, which is why the collected refs
    // are appended to them rather than assigned.
    impl_->DestroyWorld();
    impl_->CreateWorld(gravity_);
    // Keep what was already waiting to be built.
    impl_->dirtyBodies.insert(impl_->dirtyBodies.end(), bodies.begin(), bodies.end());
    impl_->dirtyColliders.insert(impl_->dirtyColliders.end(), colliders.begin(), colliders.end());
}

// --- registration from the components ---

void PhysicsWorld::BodyChanged(Rigidbody& body) { impl_->dirtyBodies.emplace_back(&body); }

// Detaches the body from its record. The record is only marked dead here and leaves the Bullet
// world at the next Flush, but Get already returns null for it.
void PhysicsWorld::BodyRemoved(Rigidbody& body) {
    Record* r = impl_->Get(body.bodyId_);
    if (r) {
        // Its colliders become static (or go with their own objects).
        for (auto& p : r->parts)
            if (Collider* c = p.Get()) {
                // The links are cleared before queueing so that Flush treats the collider as
                // having no object, and either builds one for it or hands it to another body above
                // it.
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

// A collider with a childIndex_ shares its body's record, so that record must not be killed; the
// body is queued for a rebuild instead. Otherwise bodyId_ names the collider's own record.
void PhysicsWorld::ColliderRemoved(Collider& collider) {
    if (collider.childIndex_ >= 0) {
        // Part of a body: rebuild the body without it.
        if (Record* r = impl_->Get(collider.bodyId_))
            if (Rigidbody* rb = r->rigidbody.Get()) impl_->dirtyBodies.emplace_back(rb);
    } else {
        // A collider that was never built has id -1, which Get refuses, so Kill does nothing.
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
    // The world offset is turned back into the body's axes. For a body at (10,0,0) turned 90
    // degrees about y, a shape centre at (10,0,-2) has the offset (0,0,-2), which becomes (2,0,0).
    // TransformPoint has already applied the collider's own scale to the centre.
    relPos = iq * (t.TransformPoint(c.center) - p);
    relRot = iq * t.rotation();
}

}  // namespace

// Brings the records up to date with the queues: dead records go first, then queued colliders,
// then queued bodies. Either build stage can queue more work, so the two repeat until both lists
// are empty. When locked, it returns with the queues untouched and the work waits for a later
// call.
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
        // Sorted from high to low because NewRecord takes from the back: free ids 2, 5 and 3
        // become 5, 3, 2 and the next record gets 2. Low slots fill first, and a duplicate id
        // would hand one slot to two owners.
        std::sort(m.freeIds.begin(), m.freeIds.end(), std::greater<>());
        m.freeIds.erase(std::unique(m.freeIds.begin(), m.freeIds.end()), m.freeIds.end());
    }
    // Colliders: static or trigger objects of their own, or part of a body.
    while (!m.dirtyColliders.empty() || !m.dirtyBodies.empty()) {
        // Swapped out so that refs queued while this batch is processed land in a fresh list for
        // the next round instead of growing the one being iterated.
        std::vector<Ref<Collider>> colliders;
        colliders.swap(m.dirtyColliders);
        for (auto& ref : colliders) {
            Collider* c = ref.Get();
            if (!c) continue;
            // Drop whatever it had of its own.
            if (c->childIndex_ < 0 && c->bodyId_ >= 0) {
                // A collider with its own record is always rebuilt from scratch. Parts do not come
                // here, because their bodyId_ names the record of the whole body.
                if (Record* old = m.Get(c->bodyId_)) {
                    m.RemoveFromWorld(*old);
                    m.records[static_cast<size_t>(c->bodyId_)].reset();
                    m.freeIds.push_back(c->bodyId_);
                }
                c->bodyId_ = -1;
            }
            if (!Usable(c)) continue;
            Rigidbody* rb = c->attachedRigidbody();
            // Solid colliders under a body become children of its compound shape, so only the body
            // is queued. A trigger under a body still gets an object of its own below, and
            // remembers the body in follow.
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
            // Without a shape no record is made, and the collider keeps id -1 until it is queued
            // again.
            if (!built.shape) continue;
            const int32_t id = m.NewRecord(c->isTrigger ? Record::Kind::Trigger : Record::Kind::Static);
            Record& r = *m.records[static_cast<size_t>(id)];
            r.collider.Reset(c);
            r.follow.Reset(rb);
            r.layer = c->gameObject().layer;
            // Bullet stores only a raw pointer to the shape, so the record must own it for as long
            // as the object exists.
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
            // The synced pose is the transform's own, without the collider's centre offset,
            // because FixedStep compares it with the transform directly. Only the Bullet object is
            // placed at the offset centre.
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
        // A body can be queued many times, for instance once for each of its colliders; rebuilding
        // it once is enough, as the rebuild gathers all parts anyway.
        for (auto& ref : bodies)
            if (Rigidbody* rb = ref.Get())
                if (std::find(unique.begin(), unique.end(), rb) == unique.end()) unique.push_back(rb);
        for (Rigidbody* rb : unique) {
            // A body built for the first time starts with its pending velocities. On a rebuild the
            // old Bullet body's velocities replace them, so adding a collider to a moving body
            // does not stop it.
            Vec3 keepV = rb->pendingVelocity_, keepW = rb->pendingAngularVelocity_;
            int activation = ACTIVE_TAG;
            if (Record* old = m.Get(rb->bodyId_)) {
                keepV = ToVec3(old->body()->getLinearVelocity());
                keepW = ToVec3(old->body()->getAngularVelocity());
                activation = old->body()->getActivationState();
                // All old parts are unlinked, not just those found again below, since a collider
                // moved away from this body would otherwise keep an id whose slot is being
                // emptied.
                for (auto& p : old->parts)
                    if (Collider* c = p.Get()) c->bodyId_ = -1, c->childIndex_ = -1;
                m.RemoveFromWorld(*old);
                m.records[static_cast<size_t>(rb->bodyId_)].reset();
                // The id goes to the back of the free list, so a body that is still usable gets
                // the same id again from NewRecord below.
                m.freeIds.push_back(rb->bodyId_);
            }
            rb->bodyId_ = -1;
            if (!Usable(rb)) continue;

            const Transform& t = rb->transform();
            // Pending moves go into the transform before p and q are read, so the body is built at
            // the requested pose and the part offsets are measured from there.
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
                // A collider without a shape is left out before anything is appended. built and
                // r.parts therefore grow together, and position i in r.parts matches compound
                // child i, which ColliderAt depends on.
                if (!part.shape.shape) continue;
                // The floor keeps flat or empty shapes from having no weight, so totalVolume is
                // above zero as soon as one part is built.
                part.volume = std::max(1e-6f, c->Volume(scale));
                weighted += part.pos * part.volume;
                totalVolume += part.volume;
                built.push_back(part);
                r.parts.emplace_back(c);
                c->bodyId_ = id;
                c->childIndex_ = static_cast<int32_t>(r.parts.size()) - 1;
            }
            // The centre of mass is the volume-weighted mean of the part positions, unless a
            // custom one is set. Parts of volume 1 at x=0 and volume 3 at x=4 give 12 / 4 = 3.
            if (!rb->customCenterOfMass_) rb->centerOfMass_ = totalVolume > 0 ? weighted / totalVolume : Vec3(0);
            r.com = rb->centerOfMass_;
            r.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(built.size()));
            for (auto& part : built) {
                // Bullet takes a body's origin as its centre of mass, so children are shifted by
                // -com. With com at x=3, parts at x=0 and x=4 become children at -3 and 1.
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
            // Bullet reads a mass of zero as immovable. That is wanted for kinematic bodies, while
            // the lower limit keeps a dynamic body with a tiny or zero mass from turning static.
            const float mass = kinematic ? 0.0f : std::max(1e-4f, rb->mass);
            btVector3 inertia(0, 0, 0);
            if (!kinematic) shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            // The Bullet origin is the transform's position plus the rotated centre of mass; the
            // write-back in FixedStep undoes exactly this.
            body->setWorldTransform(ToBt(p + q * r.com, q));
            body->setInterpolationWorldTransform(body->getWorldTransform());
            if (kinematic) {
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                // Bounds are refreshed by the step only for active objects, so a kinematic body
                // must not be allowed to fall asleep.
                body->setActivationState(DISABLE_DEACTIVATION);
            }
            if (built.empty()) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            if (!parts.empty()) {
                // A Bullet body has a single friction and restitution, so the first collider's
                // material speaks for the whole body, just as its layer does below.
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
                // A sleeping body goes back to sleep after a rebuild only if it has no velocity to
                // resume; any other body starts awake.
                if (activation == ISLAND_SLEEPING && keepV == Vec3(0) && keepW == Vec3(0))
                    b->setActivationState(ISLAND_SLEEPING);
            }
            // Triggers below the body follow it.
            for (Collider* c : rb->GetComponentsInChildren<Collider>())
                if (Usable(c) && c->isTrigger && c->attachedRigidbody() == rb) {
                    Record* tr = m.Get(c->bodyId_);
                    // A trigger already following this body is left alone. Queueing it every time
                    // would only rebuild it without need; one that is new or follows something
                    // else makes the outer loop run again.
                    if (!tr || tr->follow.Get() != rb) m.dirtyColliders.emplace_back(c);
                }
        }
    }
}

// Returns null until Flush has built the body, and again once its record is marked dead.
btRigidBody* PhysicsWorld::BulletBodyOf(const Rigidbody& body) const {
    Record* r = impl_->Get(body.bodyId_);
    return r ? r->body() : nullptr;
}

// The child index matters only for bodies; a static or trigger object has one collider, which is
// returned whatever the index.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    Record* r = impl_->Of(object);
    return r ? r->ColliderAt(childIndex) : nullptr;
}

Rigidbody* PhysicsWorld::RigidbodyOf(const btCollisionObject* object) const {
    Record* r = impl_->Of(object);
    return r ? r->rigidbody.Get() : nullptr;
}

// World-space bounds taken from the Bullet shape. For a part, the body's pose is combined with the
// child's, so the box covers that collider alone and not the whole body. Without a live record it
// returns false and leaves min and max unchanged.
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

// Blends the last two step poses, so the drawn pose trails the simulation by up to one step: from
// x=2 to x=3 with an alpha of 0.25 it gives 2.25. A body without a record reports its transform
// instead.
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

// Moves a body at once and leaves its velocity alone. The transform is set even when there is no
// record, so a body still waiting for Flush is built at the new place.
void PhysicsWorld::Teleport(Rigidbody& rb, const Vec3& p, const Quat& q) {
    Record* r = impl_->Get(rb.bodyId_);
    Transform& t = rb.transform();
    t.SetPositionAndRotation(p, q);
    if (!r) return;
    btRigidBody* b = r->body();
    // The pose is read back rather than reusing p and q, so that the synced pose equals what the
    // transform will report at the next comparison.
    const Vec3 tp = t.position();
    const Quat tq = t.rotation();
    btTransform bt = ToBt(tp + tq * r->com, tq);
    b->setWorldTransform(bt);
    b->setInterpolationWorldTransform(bt);
    // The step does not refresh bounds until it runs, so a query made before then would still find
    // the body at its old place.
    if (r->inWorld) impl_->dynamics->updateSingleAabb(b);
    b->activate(true);
    // Previous and current pose are set together; otherwise InterpolatedPose would slide the body
    // from the old place to the new one.
    r->syncedPos = r->prevPos = r->currPos = tp;
    r->syncedRot = r->prevRot = r->currRot = tq;
}

// Passes a transform edit on to Bullet before the next step. Kinematic bodies are left for
// FixedStep, which moves them without a teleport.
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
    // From here on, component changes made by callbacks are queued or only mark a record dead. No
    // slot is freed or reused while the loops below hold record pointers, which is why they test
    // dead.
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
                    // Only the transform is set here; the comparison below then sees the
                    // difference and passes it on to Bullet.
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
                    // Unlike Teleport, this leaves the interpolation transform at the old pose.
                    // Bullet derives a kinematic body's velocity from the difference between the
                    // two, and that velocity is what pushes the things it touches.
                    b->setWorldTransform(ToBt(p + q * r->com, q));
                    r->syncedPos = p;
                    r->syncedRot = q;
                    m.dynamics->updateSingleAabb(b);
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
            // r->layer has to be set first, since AddToWorld copies it into the user index that
            // LayerFilter reads when pairs are formed anew.
            m.RemoveFromWorld(*r);
            m.AddToWorld(*r, static_cast<int32_t>(i));
        }
    }

    for (auto& slot : m.records) {
        Record* r = slot.get();
        if (!r || r->dead || r->kind != Record::Kind::Dynamic) continue;
        btRigidBody* b = r->body();
        // Saved before the solver runs, because a collision changes the velocities during the step
        // and the impact speed could not be recovered afterwards.
        r->preCom = b->getCenterOfMassPosition();
        r->preVelocity = b->getLinearVelocity();
        r->preAngular = b->getAngularVelocity();
    }

    // With zero substeps Bullet advances once by exactly dt, instead of splitting the time into
    // its own fixed steps and interpolating the rest.
    m.dynamics->stepSimulation(dt, 0);
    ++stepCount_;
    // Runs before the write-back, so the pose a body has after the sweep is the one its transform
    // receives.
    SweepFastBodies();

    // Write the bodies' poses back.
    for (auto& slot : m.records) {
        Record* r = slot.get();
        if (!r || r->dead || r->kind != Record::Kind::Dynamic) continue;
        Rigidbody* rb = r->rigidbody.Get();
        if (!rb) continue;
        btRigidBody* b = r->body();
        // Shifted before the sleep test, so a body at rest ends with two equal poses and
        // interpolation holds it still.
        r->prevPos = r->currPos;
        r->prevRot = r->currRot;
        if (rb->isKinematic || !b->isActive()) continue;
        const btTransform& bt = b->getWorldTransform();
        const Quat q = glm::normalize(ToQuat(bt.getRotation()));
        // Takes the centre of mass back out: an unrotated body with its origin at y=5 and com at
        // y=1 puts the transform at y=4.
        const Vec3 p = ToVec3(bt.getOrigin()) - q * r->com;
        Transform& t = rb->transform();
        t.SetPositionAndRotation(p, q);
        r->syncedPos = r->currPos = t.position();
        r->syncedRot = r->currRot = t.rotation();
    }

    // --- [events] ---
    struct TriggerEvent {
        // Events are gathered first and delivered at the end, so callbacks cannot disturb the
        // comparison. They hold refs because an earlier callback may destroy a collider named in a
        // later event.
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
            m.dynamics->updateSingleAabb(r->object.get());
        }
        // The bodies' bounds for their poses after the step.
        m.dynamics->updateAabbs();
        // Bullet finds its pairs before it moves the bodies, so the pairs left by the step belong
        // to the old poses and are computed again here.
        m.broadphase->calculateOverlappingPairs(m.dispatcher.get());

        // Gathers which children of the target body touch the trigger. Overlapping pairs come from
        // bounding boxes alone, so each candidate needs this exact test.
        struct PartCollector final : btCollisionWorld::ContactResultCallback {
            const btCollisionObject* target = nullptr;
            std::vector<int> children;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                     const btCollisionObjectWrapper*, int, int i1) override {
                if (cp.getDistance() > kTouchDistance) return 0;
                // Bullet may report the two objects in either order, so the child index is taken
                // from whichever side is the target.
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
                // The layers are checked again for each part, since the broadphase knows only the
                // one layer of the whole body, that of its first collider.
                for (int child : cb.children)
                    if (Collider* c = o->ColliderAt(child))
                        if (!Layers::GetIgnoreLayerCollision(trigger->gameObject().layer, c->gameObject().layer))
                            now.push_back({c->InstanceId(), Ref<Collider>(c)});
            }
            std::sort(now.begin(), now.end(), [](auto& a, auto& b) { return a.id < b.id; });
            now.erase(std::unique(now.begin(), now.end(), [](auto& a, auto& b) { return a.id == b.id; }), now.end());
            // Compare with the last step: enter, stay, exit.
            size_t i = 0, j = 0;
            // Walks both id-sorted lists together. With 3 and 7 inside before and 7 and 9 now, 3
            // exits, 7 stays and 9 enters. Both lists must be sorted and free of duplicates for
            // this to hold.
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
            // A dead record yields null here, so its pairs drop out of the new set and show up as
            // exits below.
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
                // Each pair is stored with the smaller instance id first, whichever way Bullet
                // reports it, so it can be matched between steps. Records and normal are swapped
                // along with the colliders to keep them consistent.
                if (ca->InstanceId() > cb->InstanceId()) {
                    std::swap(ca, cb);
                    std::swap(ra, rb);
                    normal = -normal;
                }
                // Velocities before the step: what the bodies hit each other with.
                auto velocityAt = [&](Record* r) {
                    btRigidBody* body = r->body();
                    if (!body) return Vec3(0);
                    // The velocity of a point on a rotating body is its linear velocity plus
                    // angular velocity cross offset: a spin of (0,0,2) at offset (3,0,0) adds
                    // (0,6,0). Static objects have no body and count as still.
                    const btVector3 rel = ToBt(point) - body->getCenterOfMassPosition();
                    return ToVec3(r->preVelocity + r->preAngular.cross(rel));
                };
                auto it = std::find_if(current.begin(), current.end(), [&](const CollisionEvent& e) {
                    return e.a.Get() == ca && e.b.Get() == cb;
                });
                // The first touching point of a pair creates its event and fixes the relative
                // velocity; later points, even from another manifold, only add contacts. current
                // and now are appended together, so an index means the same pair in both.
                if (it == current.end()) {
                    current.push_back({1, Ref<Collider>(ca), Ref<Collider>(cb), velocityAt(ra) - velocityAt(rb), {}});
                    now.push_back({ca->InstanceId(), cb->InstanceId(), Ref<Collider>(ca), Ref<Collider>(cb)});
                    it = current.end() - 1;
                }
                it->contacts.push_back({point, normal, cp.getDistance()});
            }
        }
        // Sorts indices instead of the pairs themselves, so that order[j] still leads from sorted
        // pair j to its event in current.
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
                // A pair that has ended has no contact left to describe, so listeners get zero
                // velocity and an empty contact list.
                collisionEvents.push_back({2, m.touching[i].ca, m.touching[i].cb, Vec3(0), {}});
                ++i;
            } else {
                size_t idx = order[j];
                CollisionEvent e = current[idx];
                // In this branch the current pair is never greater than the old one: smaller, or
                // with no old pairs left, it is new; otherwise it is the same pair and both
                // positions advance.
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
        // The callbacks just run may have destroyed either collider, so both refs are resolved
        // again before the other side is told.
        if (!(e.other.Get() && e.trigger.Get())) continue;
        raise(other->gameObject(), trigger);
        Rigidbody* rb = other->attachedRigidbody();
        // The body's object is told as well when the collider sits on a child object; if they are
        // the same object, it has already heard.
        if (rb && &rb->gameObject() != &other->gameObject() && e.trigger.Get()) raise(rb->gameObject(), trigger);
    }
    for (auto& e : collisionEvents) {
        // Each collision is told twice, once from either side. Velocity and normals are negated
        // for the second, so a listener always sees its own velocity relative to the other and
        // normals pointing toward itself.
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
            // Unlike trigger events, a collision reaches one object per side: the body's if there
            // is one, otherwise the collider's own.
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


}  // namespace engine
