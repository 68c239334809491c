#pragma once
// A rigid body: the object (and the colliders below it) moves under physics.
// The body's pose is written to the object's transform after every physics
// step; a pose the game writes to the transform between steps (a car put back
// on the track) is picked up before the next step as a teleport.
//
// Fields are set by builders before the component wakes; after that use the
// setters. Velocities may be read and written at any time.

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

class btRigidBody;

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,           ///< newtons, over the step
    Acceleration,    ///< m/s^2, over the step, whatever the mass
    Impulse,         ///< N*s, at once
    VelocityChange,  ///< m/s, at once, whatever the mass
};

/// Axes a body may not move along or turn about (bit flags).
enum RigidbodyConstraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

enum class CollisionDetectionMode {
    Discrete,
    /// Swept tests against static geometry: fast bodies do not pass through walls.
    Continuous,
};

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    // --- set-up (builders) ---
    /// kg. Default 1.
    float mass = 1.0f;
    /// Linear damping: velocity falls by a factor e^-drag per second. Default 0.
    float drag = 0.0f;
    /// Angular damping, same law. Default 0.05.
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Moved by the game (MovePosition, transform), not by forces; pushes dynamic bodies.
    bool isKinematic = false;
    uint32_t constraints = kFreezeNone;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    /// May the body fall asleep at rest. Default true.
    bool canSleep = true;

    // --- state ---
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// rad/s, world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    /// Pose of the body's object at the last physics step (or as the game set it).
    Vec3 position() const;
    Quat rotation() const;
    /// Pose for drawing: between the last two physics steps, by how far the
    /// frame's time has gone past the last step.
    Vec3 interpolatedPosition() const;
    Quat interpolatedRotation() const;
    /// World matrix for drawing `t` (this body's object or one below it), interpolated.
    Mat4 RenderMatrix(const Transform& t) const;

    /// Centre of mass in the object's local frame. Defaults to the
    /// volume-weighted centre of the colliders, until set.
    Vec3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vec3& localPoint);
    void ResetCenterOfMass();
    Vec3 worldCenterOfMass() const;
    /// Velocity of the body at a world point.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    void SetMass(float kg);
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool use);
    void SetDrag(float linear, float angular);
    void SetConstraints(uint32_t flags);
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    // --- forces (act in the next physics step) ---
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);

    // --- kinematic motion ---
    /// Kinematic: moves there in the next step (pushing what is in the way).
    /// Dynamic: placed there before the next step.
    void MovePosition(const Vec3& worldPosition);
    void MoveRotation(const Quat& worldRotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    /// The Bullet body (nullptr until physics built it, at the next step or query).
    /// For the vehicle package; game code uses the operations above.
    btRigidBody* bulletBody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void ApplySettings();
    PhysicsWorld* physics() const;
    mutable PhysicsWorld* physics_ = nullptr;  // the world's physics, found once
    int32_t bodyId_ = -1;
    Vec3 centerOfMass_{0};
    bool customCenterOfMass_ = false;
    // Values set before the Bullet body exists.
    Vec3 pendingVelocity_{0};
    Vec3 pendingAngularVelocity_{0};
    bool hasPendingMove_ = false;
    bool hasPendingRotation_ = false;
    Vec3 pendingMove_{0};
    Quat pendingRotation_{1, 0, 0, 0};
};

}  // namespace engine
