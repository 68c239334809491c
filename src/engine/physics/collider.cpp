/*
 * Turns colliders into Bullet collision shapes and tells the PhysicsWorld when one appears,
 * changes or goes. The enable, disable and destroy hooks do the reporting, and Refresh reports
 * again after a change. Each BuildShape bakes the given scale into the shape, and Volume works out
 * a matching size from the same fields without building anything.
 */
#include "engine/physics/collider.hpp"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {
namespace {
// Floor for box half extents and for radii, so a zero size or scale still gives Bullet a shape
// with some thickness.
constexpr float kMinExtent = 1e-4f;

// A sphere cannot be stretched, so it takes the largest axis whatever its sign: scale (1, -3, 2)
// counts as 3.
float MaxAbs(const Vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
}  // namespace

Collider::~Collider() = default;

// Searches from the collider's own object up through its parents. A disabled Rigidbody is passed
// over and the search goes on above it; null means no enabled one was found.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>())
            if (rb->enabled()) return rb;
    return nullptr;
}

void Collider::Refresh() {
    // An inactive collider needs nothing here, since OnEnable reports it with its current values.
    if (!isActiveAndEnabled()) return;
    PhysicsWorld& physics = PhysicsWorld::Of(world());
    // Removal comes first; in the other order the collider would end up removed.
    physics.ColliderRemoved(*this);
    physics.ColliderChanged(*this);
}

void Collider::GetBounds(Vec3& min, Vec3& max) const {
    // Without a PhysicsWorld the result is this empty box at the object's position.
    min = max = transform().position();
    if (PhysicsWorld* physics = world().FindSubsystem<PhysicsWorld>()) {
        physics->Flush();
        physics->ColliderBounds(*this, min, max);
    }
}

void Collider::OnEnable() { PhysicsWorld::Of(world()).ColliderChanged(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* physics = world().FindSubsystem<PhysicsWorld>()) physics->ColliderRemoved(*this);
}

void Collider::OnDestroy() {
    if (bodyId_ >= 0)
        if (PhysicsWorld* physics = world().FindSubsystem<PhysicsWorld>()) physics->ColliderRemoved(*this);
}

// --- shapes ---

BuiltShape BoxCollider::BuildShape(const Vec3& scale) const {
    // `size` holds full edge lengths and Bullet takes half of them. abs allows mirrored scales:
    // size 2 at scale -3 gives a half extent of 3.
    Vec3 half = glm::abs(size * scale) * 0.5f;
    half = glm::max(half, Vec3(kMinExtent));
    // The margin is a fifth of the smallest half extent, at most 0.04: 0.1 gives 0.02, and from
    // 0.2 up it is 0.04.
    auto shape = std::make_shared<btBoxShape>(ToBt(half));
    // Bullet's default margin rounds the box's edges by 4 cm; keep small boxes true.
    shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
    return {shape, nullptr};
}

// Has no minimum extent, unlike the shape, so a flat box has volume 0.
float BoxCollider::Volume(const Vec3& scale) const {
    Vec3 s = glm::abs(size * scale);
    return s.x * s.y * s.z;
}

BuiltShape SphereCollider::BuildShape(const Vec3& scale) const {
    return {std::make_shared<btSphereShape>(std::max(kMinExtent, radius * MaxAbs(scale))), nullptr};
}

float SphereCollider::Volume(const Vec3& scale) const {
    const float r = radius * MaxAbs(scale);
    return 4.0f / 3.0f * kPi * r * r * r;
}

BuiltShape CapsuleCollider::BuildShape(const Vec3& scale) const {
    // `height` includes both round caps, while Bullet takes only the distance between their
    // centres. Height 2 and radius 0.5 give 2 - 1 = 1; height 0.8 would give -0.2, so it becomes 0
    // and the capsule is a sphere.
    const Vec3 s = glm::abs(scale);
    float r, h;
    std::shared_ptr<btCollisionShape> shape;
    switch (direction) {
        case 0:
            r = radius * std::max(s.y, s.z);
            h = std::max(0.0f, height * s.x - 2 * r);
            shape = std::make_shared<btCapsuleShapeX>(std::max(kMinExtent, r), h);
            break;
        case 2:
            r = radius * std::max(s.x, s.y);
            h = std::max(0.0f, height * s.z - 2 * r);
            shape = std::make_shared<btCapsuleShapeZ>(std::max(kMinExtent, r), h);
            break;
        default:
            r = radius * std::max(s.x, s.z);
            h = std::max(0.0f, height * s.y - 2 * r);
            shape = std::make_shared<btCapsuleShape>(std::max(kMinExtent, r), h);
            break;
    }
    return {shape, nullptr};
}

float CapsuleCollider::Volume(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    const float r = radius * (direction == 0 ? std::max(s.y, s.z) : direction == 2 ? std::max(s.x, s.y)
                                                                                   : std::max(s.x, s.z));
    const float h = std::max(0.0f, height * s[direction == 0 ? 0 : direction == 2 ? 2 : 1] - 2 * r);
    // Cylinder plus the two caps as one sphere: r 0.5 and h 1 give 0.785 + 0.524 = 1.309.
    return kPi * r * r * h + 4.0f / 3.0f * kPi * r * r * r;
}

BuiltShape MeshCollider::BuildShape(const Vec3& scale) const {
    if (vertices.empty()) {
        Log::Warning("Physics: MeshCollider on \"" + name() + "\" has no vertices; it is left out");
        return {};
    }
    // Bullet's triangle mesh shape is meant for static objects, so a collider under an enabled
    // Rigidbody becomes a convex hull even when `convex` is off.
    const bool hull = convex || attachedRigidbody() != nullptr;
    if (hull) {
        auto shape = std::make_shared<btConvexHullShape>();
        // false puts off the bounding box update for each point, so recalcLocalAabb has to follow
        // the loop.
        for (const Vec3& v : vertices) shape->addPoint(ToBt(v * scale), false);
        shape->recalcLocalAabb();
        shape->optimizeConvexHull();
        return {shape, nullptr};
    }
    const size_t triangleCount = triangles.size() / 3;
    if (triangleCount == 0) {
        Log::Warning("Physics: MeshCollider on \"" + name() + "\" has no triangles; it is left out");
        return {};
    }
    auto mesh = std::make_shared<btTriangleMesh>(true, false);
    mesh->preallocateVertices(static_cast<int>(vertices.size()));
    mesh->preallocateIndices(static_cast<int>(triangles.size()));
    // false keeps duplicate vertices, so vertex i of the mesh stays vertices[i]. Merging them
    // would make the triangle indices below point at the wrong vertices.
    for (const Vec3& v : vertices) mesh->findOrAddVertex(ToBt(v * scale), false);
    size_t skipped = 0;
    for (size_t i = 0; i < triangleCount; ++i) {
        uint32_t a = triangles[3 * i], b = triangles[3 * i + 1], c = triangles[3 * i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
            ++skipped;
            continue;
        }
        mesh->addTriangleIndices(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
    }
    if (skipped)
        Log::Warning("Physics: MeshCollider on \"" + name() + "\" has " + std::to_string(skipped) +
                     " triangles with indices out of range; they are left out");
    if (mesh->getNumTriangles() == 0) return {};
    // The shape keeps only a plain pointer to the mesh, so the mesh is returned with it and must
    // live at least as long. The tree is built here, after the last triangle is in.
    auto shape = std::make_shared<btBvhTriangleMeshShape>(mesh.get(), true, true);
    return {shape, mesh};
}

// Volume of the scaled bounding box, an upper limit for the mesh itself: a solid pyramid counts as
// three times its volume.
float MeshCollider::Volume(const Vec3& scale) const {
    if (vertices.empty()) return 0.0f;
    Vec3 lo = vertices.front() * scale, hi = lo;
    for (const Vec3& v : vertices) {
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    Vec3 d = hi - lo;
    return d.x * d.y * d.z;
}

}  // namespace engine
