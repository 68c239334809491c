#pragma once
// One wheel of a car: its place on the chassis, its suspension and tyre
// state, read by the renderer (steer and spin angles), the dashboard, the
// skid marks and the drivers. The wheel's object ("Wheel FL" ...) is moved
// and turned by CarDynamics each physics step; a wheel mesh below it turns
// with it.

#include "carvex/car_defs.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/collider.hpp"

namespace Carvex {

class CarDynamics;

class Wheel : public engine::Component {
public:
    // --- set-up (the car's create function) ---
    AxleDef axle;
    /// Wheel centre with the spring fully compressed, in the chassis frame.
    engine::Vec3 mountPoint{0};
    bool left = true;

    // --- state after the last physics step ---
    bool isGrounded() const { return grounded_; }
    /// Spring compression, m (0 fully extended .. suspensionTravel).
    float compression() const { return compression_; }
    /// Share of the travel used, 0 (extended) .. 1 (compressed).
    float travel() const { return axle.suspensionTravel > 0 ? compression_ / axle.suspensionTravel : 0.0f; }
    float suspensionTravel() const { return axle.suspensionTravel; }
    float radius() const { return axle.wheelRadius; }
    /// Load on the tyre, N.
    float normalForce() const { return load_; }
    /// (wheel surface speed - ground speed) / ground speed; positive when spinning, negative when locking.
    float slipRatio() const { return slipRatio_; }
    /// Angle between where the tyre points and where it goes, degrees (positive: sliding right).
    float slipAngle() const { return slipAngle_; }
    /// Speed of the tyre's contact patch over the ground, m/s.
    float slipSpeed() const { return slipSpeed_; }
    /// Spin, rad/s (positive rolling forwards).
    float angularVelocity() const { return spin_; }
    float rpm() const { return spin_ * 60.0f / (2.0f * engine::kPi); }
    /// Accumulated spin for drawing, degrees 0..360.
    float spinAngle() const { return spinAngle_; }
    /// Steering angle, degrees (positive: to the right).
    float steerAngle() const { return steerAngle_; }
    const engine::Vec3& contactPoint() const { return contactPoint_; }
    const engine::Vec3& contactNormal() const { return contactNormal_; }
    /// The collider under the tyre, or nullptr.
    engine::Collider* contactCollider() const { return contactCollider_.Get(); }
    /// Forces of the tyre on the car at the last step, N (along and across the tyre).
    float longitudinalForce() const { return forceLong_; }
    float lateralForce() const { return forceLat_; }
    /// The skid-mark section this wheel's trail continues, -1 for none.
    int lastSkidMark() const { return lastSkid_; }

    /// Ground contact as a wheel sensor reports it: false when airborne.
    bool GetGroundHit(engine::Vec3& point, engine::Vec3& normal, float& force) const {
        point = contactPoint_;
        normal = contactNormal_;
        force = load_;
        return grounded_;
    }

private:
    friend class CarDynamics;
    bool grounded_ = false;
    float compression_ = 0.0f;
    float load_ = 0.0f;
    float slipRatio_ = 0.0f, slipAngle_ = 0.0f, slipSpeed_ = 0.0f;
    float spin_ = 0.0f, spinAngle_ = 0.0f, steerAngle_ = 0.0f;
    float forceLong_ = 0.0f, forceLat_ = 0.0f;
    engine::Vec3 contactPoint_{0}, contactNormal_{0, 1, 0};
    engine::Ref<engine::Collider> contactCollider_;
    int lastSkid_ = -1;
    int lastSkid2_ = -1;  // the same for the second renderer
};

}  // namespace Carvex
