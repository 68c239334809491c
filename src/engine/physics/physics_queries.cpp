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
    // A collider of its own (a static surface, a trigger) is passed over on
    // its layer before any shape test; a body's parts each have their own
    // layer and are sorted out per part.
    if (r->kind != Record::Kind::Dynamic && (r->layer < 0 || r->layer >= 32 || ((f.layerMask >> r->layer) & 1u) == 0))
        return false;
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

/// A ray's or sweep's hit that passed the filter: every hit for the "all"
/// queries (the search goes on as far as before), else only the nearest so
/// far (the search is cut to it). Returns the fraction Bullet searches up to.
btScalar Keep(std::vector<RaycastHit>& hits, bool all, const RaycastHit& hit, btScalar fraction, btScalar& closest) {
    if (all) {
        hits.push_back(hit);
        return closest;
    }
    hits.assign(1, hit);
    closest = fraction;
    return fraction;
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
        m_collisionObject = r.m_collisionObject;
        return Keep(hits, all, MakeHit(c, Lerp(from, to, r.m_hitFraction), ToVec3(n), r.m_hitFraction * length),
                    r.m_hitFraction, m_closestHitFraction);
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
        return Keep(hits, all, MakeHit(c, ToVec3(r.m_hitPointLocal), ToVec3(n), r.m_hitFraction * length),
                    r.m_hitFraction, m_closestHitFraction);
    }
};

void SortByDistance(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
}

}  // namespace

const btCollisionObject* PhysicsWorld::BodyObject(const Rigidbody* body) const {
    if (!body) return nullptr;
    const Record* r = impl_->Get(body->bodyId_);
    return r ? r->object.get() : nullptr;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers, const Rigidbody* ignore) {
    Flush();
    const Vec3 d = Normalized(direction);
    if (d == Vec3(0) || !(maxDistance > 0.0f)) return false;
    const float length = std::min(maxDistance, 1e6f);
    RayCollector cb;
    const btCollisionObject* ignoreObject = BodyObject(ignore);
    cb.filter = {impl_.get(), layerMask, triggers == QueryTriggerInteraction::Collide, ignoreObject};
    cb.from = origin;
    cb.to = origin + d * length;
    cb.length = length;
    impl_->dynamics->rayTest(ToBt(cb.from), ToBt(cb.to), cb);
    if (cb.hits.empty()) return false;
    hit = cb.hits.front();
    return true;
}

// --- [batched rays] ---

namespace {

/// Kept triangles reach this far (m) past the rays' region on every side,
/// and as far ahead as the rays would go in this many more queries at the
/// pace they have been moving: a car reads the road under it about every
/// tenth step.
constexpr float kKeptMargin = 0.5f;
constexpr float kKeptSteps = 12.0f;

/// Parallel rays against mesh triangles, each keeping its nearest hit (as a
/// fraction of its length) and the normal there, facing the ray's start.
struct MeshRays final : btTriangleCallback {
    const btVector3* from = nullptr;
    const btVector3* to = nullptr;
    const btVector3* lo = nullptr;  // each ray's bounds
    const btVector3* hi = nullptr;
    btVector3* normal = nullptr;
    float* best = nullptr;
    int count = 0;

    void processTriangle(btVector3* tri, int, int) override {
        btVector3 tlo = tri[0], thi = tri[0];
        tlo.setMin(tri[1]);
        tlo.setMin(tri[2]);
        thi.setMax(tri[1]);
        thi.setMax(tri[2]);
        Test(tri, tlo, thi);
    }

    void Test(const btVector3* tri, const btVector3& tlo, const btVector3& thi) {
        const btVector3 e1 = tri[1] - tri[0], e2 = tri[2] - tri[0];
        for (int k = 0; k < count; ++k) {
            // Bounds first: most triangles under a car miss most of its rays.
            const btVector3& rlo = lo[k];
            const btVector3& rhi = hi[k];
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
            normal[k] = n.dot(dir) > 0 ? -n : n;
        }
    }
};

}  // namespace

struct RaycastBatchCache::Data {
    struct Mesh {
        const btCollisionObject* object = nullptr;
        uint64_t generation = 0;
        btTransform pose = btTransform::getIdentity();
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};  // the region read, in the mesh's frame
        btVector3 lastLo{0, 0, 0};          // low corner of the last query's rays
        /// Per triangle: its three corners, then its bounds (lo, hi), in the walk's order.
        std::vector<btVector3> triangles;
        bool used = false;
    };
    std::vector<Mesh> meshes;
};

RaycastBatchCache::RaycastBatchCache() : data_(std::make_unique<Data>()) {}
RaycastBatchCache::~RaycastBatchCache() = default;
RaycastBatchCache::RaycastBatchCache(RaycastBatchCache&&) noexcept = default;
RaycastBatchCache& RaycastBatchCache::operator=(RaycastBatchCache&&) noexcept = default;

void PhysicsWorld::RaycastBatch(const Vec3* origins, int count, const Vec3& direction, float maxDistance,
                                uint32_t layerMask, const Rigidbody* ignore, RaycastHit* hits, bool* found,
                                RaycastBatchCache* cache) {
    if (cache && !cache->data_) cache = nullptr;  // moved from
    if (cache)
        for (auto& k : cache->data_->meshes) k.used = false;
    Flush();
    for (int i = 0; i < count; ++i) found[i] = false;
    const Vec3 d = Normalized(direction);
    if (count <= 0 || d == Vec3(0) || !(maxDistance > 0.0f)) return;
    const float length = std::min(maxDistance, 1e6f);
    const btCollisionObject* ignoreObject = BodyObject(ignore);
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
            // The rays in the mesh's frame, each with its bounds.
            const btTransform& pose = o->getWorldTransform();
            const btTransform inv = pose.inverse();
            const size_t n = static_cast<size_t>(count);
            m.batchFrom.resize(n);
            m.batchTo.resize(n);
            m.batchLo.resize(n);
            m.batchHi.resize(n);
            m.batchNormal.assign(n, btVector3(0, 1, 0));
            btVector3 llo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), lhi = -llo;
            for (size_t i = 0; i < n; ++i) {
                m.batchFrom[i] = inv * ToBt(origins[i]);
                m.batchTo[i] = inv * ToBt(origins[i] + d * length);
                m.batchLo[i] = m.batchFrom[i];
                m.batchLo[i].setMin(m.batchTo[i]);
                m.batchHi[i] = m.batchFrom[i];
                m.batchHi[i].setMax(m.batchTo[i]);
                llo.setMin(m.batchLo[i]);
                lhi.setMax(m.batchHi[i]);
            }
            MeshRays rays;
            rays.from = m.batchFrom.data();
            rays.to = m.batchTo.data();
            rays.lo = m.batchLo.data();
            rays.hi = m.batchHi.data();
            rays.normal = m.batchNormal.data();
            rays.best = best.data();
            rays.count = count;
            m.batchBefore = best;
            if (cache) {
                // The kept triangles when the rays are still among them, else
                // a walk of a wider region whose triangles are kept. Those
                // come in the walk's order, so ties between triangles (a ray
                // through a shared edge) go the same way as a walk of just
                // the rays' region would.
                RaycastBatchCache::Data::Mesh* kept = nullptr;
                for (auto& k : cache->data_->meshes)
                    if (k.object == o) kept = &k;
                if (!kept) kept = &cache->data_->meshes.emplace_back();
                kept->used = true;
                const bool valid = kept->object == o && kept->generation == m.generation && kept->pose == pose &&
                                   kept->lo.x() <= llo.x() && kept->lo.y() <= llo.y() && kept->lo.z() <= llo.z() &&
                                   kept->hi.x() >= lhi.x() && kept->hi.y() >= lhi.y() && kept->hi.z() >= lhi.z();
                if (!valid) {
                    // Read ahead the way the rays have been moving (from the
                    // last query to this one), plus a margin all round.
                    const btVector3 ahead = kept->object == o ? (llo - kept->lastLo) * kKeptSteps : btVector3(0, 0, 0);
                    kept->object = o;
                    kept->generation = m.generation;
                    kept->pose = pose;
                    const btVector3 margin(kKeptMargin, kKeptMargin, kKeptMargin);
                    kept->lo = llo;
                    kept->lo.setMin(llo + ahead);
                    kept->lo -= margin;
                    kept->hi = lhi;
                    kept->hi.setMax(lhi + ahead);
                    kept->hi += margin;
                    kept->triangles.clear();
                    struct Keep final : btTriangleCallback {
                        std::vector<btVector3>* out = nullptr;
                        void processTriangle(btVector3* tri, int, int) override {
                            btVector3 tlo = tri[0], thi = tri[0];
                            tlo.setMin(tri[1]);
                            tlo.setMin(tri[2]);
                            thi.setMax(tri[1]);
                            thi.setMax(tri[2]);
                            out->insert(out->end(), {tri[0], tri[1], tri[2], tlo, thi});
                        }
                    } keep;
                    keep.out = &kept->triangles;
                    static_cast<const btConcaveShape*>(shape)->processAllTriangles(&keep, kept->lo, kept->hi);
                }
                kept->lastLo = llo;
                const btVector3* t = kept->triangles.data();
                for (size_t k = 0; k + 5 <= kept->triangles.size(); k += 5) {
                    const btVector3& tlo = t[k + 3];
                    const btVector3& thi = t[k + 4];
                    if (lhi.x() < tlo.x() || llo.x() > thi.x() || lhi.y() < tlo.y() || llo.y() > thi.y() ||
                        lhi.z() < tlo.z() || llo.z() > thi.z())
                        continue;
                    rays.Test(&t[k], tlo, thi);
                }
            } else {
                static_cast<const btConcaveShape*>(shape)->processAllTriangles(&rays, llo, lhi);
            }
            for (int i = 0; i < count; ++i) {
                if (best[static_cast<size_t>(i)] >= m.batchBefore[static_cast<size_t>(i)]) continue;
                const float t = best[static_cast<size_t>(i)];
                const btVector3 nrm = pose.getBasis() * m.batchNormal[static_cast<size_t>(i)];
                hits[i] = MakeHit(c, origins[i] + d * (t * length), ToVec3(nrm), t * length);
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
    if (cache) {
        // Meshes no longer under the rays are let go.
        auto& kept = cache->data_->meshes;
        kept.erase(std::remove_if(kept.begin(), kept.end(), [](const auto& k) { return !k.used; }), kept.end());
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
    const btCollisionObject* ignoreObject = BodyObject(ignore);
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
        const float length2 = motion.length2();
        if (length2 <= threshold * threshold) continue;
        const float length = std::sqrt(length2);
        // A step shorter than a quarter of the body's size along its motion
        // cannot carry it through anything: the contacts push it back out the
        // side it came from. Only faster bodies are swept.
        btVector3 lo, hi;
        b->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 local = (motion / length) * b->getWorldTransform().getBasis();
        const btVector3 half = (hi - lo) * 0.5f;
        const float halfAlong = std::fabs(local.x()) * half.x() + std::fabs(local.y()) * half.y() + std::fabs(local.z()) * half.z();
        if (length < 0.5f * halfAlong) continue;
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
