#pragma once
// A car's dynamics: each physics step (FixedUpdate, before the physics world
// steps) it takes the driver's inputs, casts one ray per wheel, and pushes the
// chassis rigid body with the springs, dampers, anti-roll bars, tyres and the
// air. Lives on the car's root object beside its Rigidbody, Drivetrain and
// controller; the wheels are Wheel components on child objects.
//
// Design note: the suspension is our own ray cast per wheel, not a physics
// joint: a spring and damper along the chassis' up axis, pushing at the
// contact, with a stiff bump stop past the travel. The rays skip triggers
// and the car's own chassis. The tyres work on the contact velocity (see
// Tyre); their forces are worked out from the state at the start of the step
// for all wheels together and applied as impulses, so no wheel sees another's
// push within a step. At walking pace, with no drive, the tyres hold the car
// still (static friction) rather than let it creep on the slip curve.

#include <vector>

#include "carvex/car_defs.hpp"
#include "carvex/skid_marks.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {
class Rigidbody;
}

namespace Carvex {

class CarController;
class Drivetrain;
class Wheel;

class CarDynamics : public engine::Component {
public:
    /// The set-up (the create function fills it before the car wakes).
    CarDef def;
    /// Where sliding tyres leave marks (both optional; they must be components).
    engine::Ref<ISkidMarkSink> skidmarks;
    engine::Ref<ISkidMarkSink> skidmarks2;
    /// Slip speed (m/s) at which a tyre starts marking, and at which the mark is full.
    float skidStartSlip = 3.0f;
    float skidFullSlip = 10.0f;

    // --- reads ---
    /// Most wheels a car may have.
    static constexpr size_t kMaxWheels = 8;
    /// Wheels in the order FL, FR, RL, RR.
    const std::vector<Wheel*>& wheels() const { return wheels_; }
    bool AllWheelsGrounded() const;
    int GroundedWheelCount() const;
    /// Speed of the chassis, m/s (length of its velocity).
    float speed() const { return speed_; }
    /// The controller that drove the last step (nullptr when none is enabled).
    CarController* activeController() const;
    engine::Rigidbody* rigidbody() const { return body_.Get(); }
    Drivetrain* drivetrain() const { return drivetrain_.Get(); }

    void Awake() override;
    void FixedUpdate() override;

private:
    void FindParts();
    void ApplyInputs(CarController* controller);
    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<Drivetrain> drivetrain_;
    std::vector<Wheel*> wheels_;  // children of this object; refreshed when one goes
    std::vector<engine::Ref<Wheel>> wheelRefs_;
    // Controllers on this object, looked up again when its components change.
    mutable std::vector<engine::Ref<CarController>> controllers_;
    mutable size_t componentCount_ = 0;
    int lastRequestFrame_ = -1;
    double lastRequestTime_ = 0.0;
    float speed_ = 0.0f;
    float traction_ = 1.0f;  // traction control's share of the throttle
    engine::RaycastBatchCache groundCache_;  // the road's triangles under the wheels
    bool warnedBadState_ = false;
};

}  // namespace Carvex
