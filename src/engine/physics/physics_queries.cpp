// Scene queries of PhysicsWorld: rays (single, all, batched), sphere sweeps,
// sphere overlaps, and the swept test that keeps fast bodies out of walls.

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/physics/physics_records.hpp"

namespace engine {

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
        std::vector<const btCollisionObject*>* list = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            list->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } candidates;
    Impl& m = *impl_;
    m.batchCandidates.clear();
    candidates.list = &m.batchCandidates;
    m.broadphase->aabbTest(lo, hi, candidates);
    std::vector<float>& best = m.batchBest;  // hit fraction per ray
    best.assign(static_cast<size_t>(count), 2.0f);

    for (const btCollisionObject* o : m.batchCandidates) {
        if (!AcceptObject(filter, o)) continue;
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            Collider* c = AcceptCollider(filter, o, -1);
            if (!c) continue;
            // The rays in the mesh's frame; one walk of its tree for all of them.
            const btTransform inv = o->getWorldTransform().inverse();
            struct Rays final : btTriangleCallback {
                const btVector3* from = nullptr;
                const btVector3* to = nullptr;
                btVector3* normal = nullptr;
                float* best = nullptr;
                int count = 0;
                void processTriangle(btVector3* tri, int, int) override {
                    btVector3 tlo = tri[0], thi = tri[0];
                    tlo.setMin(tri[1]);
                    tlo.setMin(tri[2]);
                    thi.setMax(tri[1]);
                    thi.setMax(tri[2]);
                    const btVector3 e1 = tri[1] - tri[0], e2 = tri[2] - tri[0];
                    for (int k = 0; k < count; ++k) {
                        // Bounds first: most triangles under a car miss most of its rays.
                        btVector3 rlo = from[k], rhi = from[k];
                        rlo.setMin(to[k]);
                        rhi.setMax(to[k]);
                        if (rhi.x() < tlo.x() || rlo.x() > thi.x() || rhi.y() < tlo.y() || rlo.y() > thi.y() ||
                            rhi.z() < tlo.z() || rlo.z() > thi.z())
                            continue;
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
                        if (t < 0 || t > 1 || t >= best[k]) continue;
                        best[k] = t;
                        const btVector3 n = e1.cross(e2);
                        normal[k] = n.dot(dir) > 0 ? -n : n;  // facing the ray's start
                    }
                }
            } rays;
            m.batchFrom.resize(static_cast<size_t>(count));
            m.batchTo.resize(static_cast<size_t>(count));
            m.batchNormal.assign(static_cast<size_t>(count), btVector3(0, 1, 0));
            btVector3 llo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), lhi = -llo;
            for (int i = 0; i < count; ++i) {
                m.batchFrom[static_cast<size_t>(i)] = inv * ToBt(origins[i]);
                m.batchTo[static_cast<size_t>(i)] = inv * ToBt(origins[i] + d * length);
                llo.setMin(m.batchFrom[static_cast<size_t>(i)]);
                llo.setMin(m.batchTo[static_cast<size_t>(i)]);
                lhi.setMax(m.batchFrom[static_cast<size_t>(i)]);
                lhi.setMax(m.batchTo[static_cast<size_t>(i)]);
            }
            rays.from = m.batchFrom.data();
            rays.to = m.batchTo.data();
            rays.normal = m.batchNormal.data();
            rays.best = best.data();
            rays.count = count;
            m.batchBefore = best;
            static_cast<const btConcaveShape*>(shape)->processAllTriangles(&rays, llo, lhi);
            for (int i = 0; i < count; ++i) {
                if (best[static_cast<size_t>(i)] >= m.batchBefore[static_cast<size_t>(i)]) continue;
                const float t = best[static_cast<size_t>(i)];
                const btVector3 n = o->getWorldTransform().getBasis() * m.batchNormal[static_cast<size_t>(i)];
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
