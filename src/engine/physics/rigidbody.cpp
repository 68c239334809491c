/*
 * Puts a game object's body settings, velocities and forces onto the Bullet body that PhysicsWorld
 * owns for it. The component holds only bodyId_ and its own fields, and looks the Bullet body up
 * for each use. Damping, gravity, constraints and swept-test settings are pushed by ApplySettings,
 * while changes that need a different Bullet body are reported with BodyChanged and wait for the
 * next Flush. Velocities set with no Bullet body stay in the pending fields, whereas forces and
 * torques are then dropped, as they are on kinematic bodies.
 */
#include "engine/physics/rigidbody.hpp"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

Rigidbody::~Rigidbody() = default;

PhysicsWorld* Rigidbody::physics() const {
    // A failed lookup leaves the pointer null, so the search is repeated on the next call until
    // the subsystem exists.
    if (!physics_) physics_ = world().FindSubsystem<PhysicsWorld>();
    return physics_;
}

btRigidBody* Rigidbody::bulletBody() const {
    PhysicsWorld* physics = this->physics();
    if (!physics) return nullptr;
    // A negative id means there is no record yet. Flushing here lets a body enabled a moment ago
    // be used in the same frame, but callers must still handle nullptr.
    if (bodyId_ < 0 && isActiveAndEnabled()) physics->Flush();
    return physics->BulletBodyOf(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(world()).BodyChanged(*this); }

// FindSubsystem is used rather than Of, so that shutting down never creates a physics world just
// to remove a body from it.
void Rigidbody::OnDisable() {
    if (PhysicsWorld* physics = world().FindSubsystem<PhysicsWorld>()) physics->BodyRemoved(*this);
}

void Rigidbody::OnDestroy() {
    if (bodyId_ >= 0)
        if (PhysicsWorld* physics = world().FindSubsystem<PhysicsWorld>()) physics->BodyRemoved(*this);
}

// Looks the body up directly rather than through bulletBody(), so it starts no flush. With no
// Bullet body it does nothing and the fields simply keep their values.
void Rigidbody::ApplySettings() {
    btRigidBody* b = world().GetSubsystem<PhysicsWorld>().BulletBodyOf(*this);
    if (!b) return;
    PhysicsWorld& physics = PhysicsWorld::Of(world());
    // Our drag law: v *= e^(-drag * dt). Bullet applies v *= (1 - d)^dt.
    b->setDamping(1.0f - std::exp(-std::max(0.0f, drag)), 1.0f - std::exp(-std::max(0.0f, angularDrag)));
    if (useGravity) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(ToBt(physics.gravity()));
    } else {
        // The flag keeps Bullet from handing the world's gravity to this body again, and the zero
        // vector clears what it already had. Both are needed.
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    // A factor of 0 cancels velocity changes along that world axis: kFreezePositionY alone gives
    // (1, 0, 1).
    b->setLinearFactor(btVector3(constraints & kFreezePositionX ? 0 : 1, constraints & kFreezePositionY ? 0 : 1,
                                 constraints & kFreezePositionZ ? 0 : 1));
    b->setAngularFactor(btVector3(constraints & kFreezeRotationX ? 0 : 1, constraints & kFreezeRotationY ? 0 : 1,
                                  constraints & kFreezeRotationZ ? 0 : 1));
    if (collisionDetectionMode == CollisionDetectionMode::Continuous) {
        btVector3 lo, hi;
        b->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = (hi - lo) * 0.5f;
        // Half extents of (1, 0.25, 2) give a motion threshold of 0.25 and a swept radius of 0.2.
        // The floor of 0.01 keeps very flat shapes from getting a threshold of 0, which turns the
        // swept test off.
        const float smallest = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
        b->setCcdMotionThreshold(smallest);  // less than half its thinnest size a step cannot tunnel
        b->setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        b->setCcdMotionThreshold(0);
        b->setCcdSweptSphereRadius(0);
    }
    if (!isKinematic) b->setActivationState(canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    b->setSleepingThresholds(0.05f, 0.05f);
}

// --- state ---

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = bulletBody()) return ToVec3(b->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (btRigidBody* b = bulletBody()) {
        b->setLinearVelocity(ToBt(v));
        // A sleeping body would not move with its new velocity, so it is woken; setting zero
        // leaves it asleep.
        if (v != Vec3(0)) b->activate(true);
    }
    // Stored even when a Bullet body exists, so this is the last value set, not the current speed;
    // the getter asks the body first.
    pendingVelocity_ = v;
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = bulletBody()) return ToVec3(b->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (btRigidBody* b = bulletBody()) {
        b->setAngularVelocity(ToBt(w));
        if (w != Vec3(0)) b->activate(true);
    }
    pendingAngularVelocity_ = w;
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

Vec3 Rigidbody::interpolatedPosition() const {
    Vec3 p;
    Quat q;
    if (PhysicsWorld* physics = world().FindSubsystem<PhysicsWorld>()) {
        physics->InterpolatedPose(*this, p, q);
        return p;
    }
    return position();
}

Quat Rigidbody::interpolatedRotation() const {
    Vec3 p;
    Quat q;
    if (PhysicsWorld* physics = world().FindSubsystem<PhysicsWorld>()) {
        physics->InterpolatedPose(*this, p, q);
        return q;
    }
    return rotation();
}

Mat4 Rigidbody::RenderMatrix(const Transform& t) const {
    const Transform& own = transform();
    Vec3 p;
    Quat q;
    if (PhysicsWorld* physics = world().FindSubsystem<PhysicsWorld>()) physics->InterpolatedPose(*this, p, q);
    else p = own.position(), q = own.rotation();
    // The drawn pose of `t` is its pose relative to the body, on the body's drawn pose.
    Mat4 bodyNow = glm::translate(Mat4(1.0f), own.position()) * glm::mat4_cast(own.rotation());
    Mat4 bodyDrawn = glm::translate(Mat4(1.0f), p) * glm::mat4_cast(q);
    // Reading from the right: t's world matrix is taken into the body's frame, then placed on the
    // drawn pose. With the body at x = 10 but drawn at 9.5, a child at 11 is drawn at 10.5. The
    // body matrices carry no scale; that comes from t alone.
    return bodyDrawn * glm::inverse(bodyNow) * t.localToWorldMatrix();
}

void Rigidbody::SetCenterOfMass(const Vec3& localPoint) {
    centerOfMass_ = localPoint;
    customCenterOfMass_ = true;
    // The compound's origin is the centre of mass, so moving it means rebuilding the body, not
    // setting a value.
    if (bodyId_ >= 0) PhysicsWorld::Of(world()).BodyChanged(*this);
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    if (bodyId_ >= 0) PhysicsWorld::Of(world()).BodyChanged(*this);
}

// The local point is rotated but not scaled by the transform.
Vec3 Rigidbody::worldCenterOfMass() const { return transform().position() + transform().rotation() * centerOfMass_; }

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    // Linear velocity plus spin cross offset: turning at (0, 2, 0), a point 1 along x from the
    // centre of mass gains (0, 0, -2).
    if (btRigidBody* b = bulletBody())
        return ToVec3(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
    return pendingVelocity_;
}

void Rigidbody::SetMass(float kg) {
    mass = kg;
    btRigidBody* b = bulletBody();
    if (!b || isKinematic) return;
    btVector3 inertia(0, 0, 0);
    // Bullet treats a mass of 0 as a static body, so the mass handed over is kept above zero.
    const float m = std::max(1e-4f, kg);
    b->getCollisionShape()->calculateLocalInertia(m, inertia);
    b->setMassProps(m, inertia);
    // Refreshes the world-space inverse inertia, which torques use, from the new local inertia.
    b->updateInertiaTensor();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic == kinematic) return;
    isKinematic = kinematic;
    if (bodyId_ >= 0 || isActiveAndEnabled()) PhysicsWorld::Of(world()).BodyChanged(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity = use;
    ApplySettings();
}

void Rigidbody::SetDrag(float linear, float angular) {
    drag = linear;
    angularDrag = angular;
    ApplySettings();
}

void Rigidbody::SetConstraints(uint32_t flags) {
    constraints = flags;
    ApplySettings();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetectionMode = mode;
    ApplySettings();
}

// --- forces ---

namespace {
// Bullet stores the inverse mass, which is 0 for immovable bodies; the field is used then to avoid
// dividing by zero.
float MassOf(const Rigidbody& rb, btRigidBody* b) {
    return b->getInvMass() > 0 ? 1.0f / b->getInvMass() : std::max(1e-4f, rb.mass);
}
}  // namespace

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    btRigidBody* b = bulletBody();
    if (!b || isKinematic) return;
    b->activate(true);
    // Force and Acceleration act over the step, Impulse and VelocityChange alter the velocity at
    // once. The mass-independent modes multiply by mass because Bullet divides by it: an
    // acceleration of 3 on 1200 kg becomes a force of 3600.
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: b->applyCentralForce(ToBt(force * MassOf(*this, b))); break;
        case ForceMode::Impulse: b->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: b->applyCentralImpulse(ToBt(force * MassOf(*this, b))); break;
    }
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) {
    AddForce(transform().rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    btRigidBody* b = bulletBody();
    if (!b || isKinematic) return;
    b->activate(true);
    // Bullet wants the offset from the centre of mass in world axes, not the world point itself.
    const btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: b->applyForce(ToBt(force), rel); break;
        case ForceMode::Acceleration: b->applyForce(ToBt(force * MassOf(*this, b)), rel); break;
        case ForceMode::Impulse: b->applyImpulse(ToBt(force), rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(ToBt(force * MassOf(*this, b)), rel); break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    btRigidBody* b = bulletBody();
    if (!b || isKinematic) return;
    b->activate(true);
    switch (mode) {
        case ForceMode::Force: b->applyTorque(ToBt(torque)); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(ToBt(torque)); break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Scale by the inertia about the torque's axis.
            btVector3 t = ToBt(torque);
            btVector3 w = b->getInvInertiaTensorWorld() * t;
            // With a torque of (0, 10, 0) and an inverse inertia of 0.5 about y, w is 5 long and
            // inv is 2, so 20 is applied and the spin changes by 10. A zero torque, or a body that
            // cannot turn, gives 0 instead of a division by zero.
            btScalar inv = w.length() > 0 ? t.length() / w.length() : 0;
            if (mode == ForceMode::Acceleration) b->applyTorque(t * inv);
            else b->applyTorqueImpulse(t * inv);
            break;
        }
    }
}

void Rigidbody::AddRelativeTorque(const Vec3& localTorque, ForceMode mode) {
    AddTorque(transform().rotation() * localTorque, mode);
}

// --- kinematic motion ---

void Rigidbody::MovePosition(const Vec3& worldPosition) {
    // Only records the target; the Bullet body is untouched by this call, and a later call
    // replaces an earlier target.
    pendingMove_ = worldPosition;
    hasPendingMove_ = true;
}

void Rigidbody::MoveRotation(const Quat& worldRotation) {
    pendingRotation_ = glm::normalize(worldRotation);
    hasPendingRotation_ = true;
}

void Rigidbody::Sleep() {
    if (btRigidBody* b = bulletBody()) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        // Forced because setActivationState leaves DISABLE_DEACTIVATION in place, which would keep
        // a body with canSleep off awake.
        if (!isKinematic) b->forceActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = bulletBody()) {
        if (!isKinematic) b->forceActivationState(canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        // Also resets the idle timer, which forcing the state does not, so the body does not doze
        // off again at once.
        b->activate(true);
    }
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = bulletBody();
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
