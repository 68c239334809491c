#pragma once
// Colliders: the shapes physics sees. A collider on an object that has a
// rigid body — or on any descendant of it, without another rigid body in
// between — is part of that body (one compound shape); any other collider is
// static. A trigger collider takes part in no contact: it reports objects
// entering, staying in and leaving it (OnTriggerEnter/Stay/Exit).
//
// Fields are set by builders before the component wakes. Changing the shape,
// center, trigger flag or material of a live collider needs Refresh().
// Moving or re-parenting objects after they woke is picked up each step for
// poses; a changed hierarchy (re-parenting into another body) needs Refresh().

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsWorld;

/// Surface properties of a collider.
struct PhysicsMaterial {
    /// Coulomb friction coefficient (0 = ice, 1 = rubber on asphalt). Default 0.6.
    float friction = 0.6f;
    /// Restitution 0..1 (0 = no bounce). Default 0.
    float bounciness = 0.0f;
};

/// A shape built for physics, with whatever data it refers to.
struct BuiltShape {
    std::shared_ptr<btCollisionShape> shape;
    std::shared_ptr<void> data;  ///< keeps mesh data alive as long as the shape
    BuiltShape() = default;
    BuiltShape(std::shared_ptr<btCollisionShape> s, std::shared_ptr<void> d) : shape(std::move(s)), data(std::move(d)) {}
    BuiltShape(const BuiltShape&) = default;
    BuiltShape& operator=(const BuiltShape&) = default;
    ~BuiltShape() { shape.reset(); }  // the shape goes before the data it reads
};

class Collider : public Component {
public:
    ~Collider() override;

    /// Shape offset in the object's local space (metres, before scale).
    Vec3 center{0};
    /// A trigger reports overlaps and takes part in no contact.
    bool isTrigger = false;
    PhysicsMaterial material;

    /// The rigid body this collider belongs to, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const;
    /// True while physics has it as part of a rigid body (false for static colliders and triggers).
    bool isPartOfBody() const { return childIndex_ >= 0; }
    /// Rebuilds the physics object after a field changed.
    void Refresh();
    /// World-space axis-aligned bounds (from the physics object; zero size before it exists).
    void GetBounds(Vec3& min, Vec3& max) const;

    /// Builds the shape in the object's local frame scaled by `scale`, without `center`.
    virtual BuiltShape BuildShape(const Vec3& scale) const = 0;
    /// Volume of the scaled shape, m^3 (weights the default centre of mass).
    virtual float Volume(const Vec3& scale) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    int32_t bodyId_ = -1;      // record in PhysicsWorld, -1 when none
    int32_t childIndex_ = -1;  // part of a compound body
};

class BoxCollider final : public Collider {
public:
    /// Full edge lengths in local units. Default 1 x 1 x 1.
    Vec3 size{1, 1, 1};
    BuiltShape BuildShape(const Vec3& scale) const override;
    float Volume(const Vec3& scale) const override;
};

class SphereCollider final : public Collider {
public:
    /// Radius in local units, scaled by the largest scale axis. Default 0.5.
    float radius = 0.5f;
    BuiltShape BuildShape(const Vec3& scale) const override;
    float Volume(const Vec3& scale) const override;
};

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    /// Total height including both caps, local units. Default 2.
    float height = 2.0f;
    /// Axis of the capsule: 0 = x, 1 = y (default), 2 = z.
    int direction = 1;
    BuiltShape BuildShape(const Vec3& scale) const override;
    float Volume(const Vec3& scale) const override;
};

/// A triangle mesh. Static meshes use it as is (tracks, walls); on a rigid
/// body, or with `convex` set, its convex hull is used instead.
class MeshCollider final : public Collider {
public:
    std::vector<Vec3> vertices;
    /// Three indices per triangle into `vertices`.
    std::vector<uint32_t> triangles;
    bool convex = false;
    BuiltShape BuildShape(const Vec3& scale) const override;
    float Volume(const Vec3& scale) const override;
};

}  // namespace engine
