#include "carvex/car_dynamics.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "carvex/car_controller.hpp"
#include "carvex/drivetrain.hpp"
#include "carvex/tyre_model.hpp"
#include "carvex/wheel.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace Carvex {

using engine::Vec3;
using engine::Quat;
using engine::ToBt;
using engine::ToVec3;

namespace {
constexpr float kAirDensity = 1.225f;  // kg/m^3
/// Below this contact speed the slip ratio is measured against it (m/s).
constexpr float kSlipSpeedFloor = 1.0f;
/// Below this speed, with no drive, the tyres hold the car still (m/s).
constexpr float kHoldSpeed = 0.4f;
/// Bump stop: this many times the spring rate past the travel.
constexpr float kBumpStopFactor = 12.0f;
constexpr int kWheelSubsteps = 4;
/// In reverse gear, rolling forwards faster than this (m/s) the brake still brakes
/// for a controller whose reverse ignores it.
constexpr float kReverseBrakeSpeed = 1.0f;
/// Stability control: steps in once the rear tyres slide at this many times
/// their peak slip angle, and acts fully this many peak angles beyond it; not
/// below kStabilitySpeed (m/s).
constexpr float kStabilityStart = 0.9f;
constexpr float kStabilityRange = 0.6f;
constexpr float kStabilitySpeed = 6.0f;
/// Roll and pitch rates (rad/s) a car keeps undamped, and how fast (1/s) the
/// part above them dies away.
constexpr float kTumbleFreeRate = 0.6f;
constexpr float kTumbleDamping = 4.0f;

bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

/// engine::Euler(spinDegrees, steerDegrees, 0) written out: the turn about
/// the up axis times the turn about the right axis (the same products, so the
/// same numbers, without the third turn and the general axis set-up).
Quat WheelRotation(float spinDegrees, float steerDegrees) {
    const float x = spinDegrees * engine::kDeg2Rad * 0.5f;
    const float y = steerDegrees * engine::kDeg2Rad * 0.5f;
    const float sx = std::sin(x), cx = std::cos(x), sy = std::sin(y), cy = std::cos(y);
    return Quat(cy * cx, cy * sx, sy * cx, -(sy * sx));  // w, x, y, z
}

/// Mass a push along `dir` at `rel` (from the centre of mass) acts against.
float EffectiveMass(const btRigidBody& b, const btVector3& rel, const btVector3& dir) {
    const btVector3 rxd = rel.cross(dir);
    const float inv = b.getInvMass() + (b.getInvInertiaTensorWorld() * rxd).dot(rxd);
    return inv > 0 ? 1.0f / inv : 0.0f;
}
}  // namespace

void CarDynamics::Awake() { FindParts(); }

void CarDynamics::FindParts() {
    body_.Reset(GetComponent<engine::Rigidbody>());
    drivetrain_.Reset(GetComponent<Drivetrain>());
    wheels_.clear();
    wheelRefs_.clear();
    for (engine::Transform* child : transform().children())
        if (Wheel* w = child->gameObject().GetComponent<Wheel>(); w && wheels_.size() < kMaxWheels) {
            wheels_.push_back(w);
            wheelRefs_.emplace_back(w);
        }
}

bool CarDynamics::AllWheelsGrounded() const {
    if (wheels_.empty()) return false;
    for (auto& w : wheelRefs_)
        if (!w || !w->isGrounded()) return false;
    return true;
}

int CarDynamics::GroundedWheelCount() const {
    int n = 0;
    for (auto& w : wheelRefs_)
        if (w && w->isGrounded()) ++n;
    return n;
}

CarController* CarDynamics::activeController() const {
    const size_t count = gameObject().components().size();
    if (count != componentCount_) {
        componentCount_ = count;
        controllers_.clear();
        for (CarController* c : GetComponents<CarController>()) controllers_.emplace_back(c);
    }
    for (auto& ref : controllers_)
        if (CarController* c = ref.Get(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

void CarDynamics::FixedUpdate() {
    for (auto& w : wheelRefs_)
        if (!w) {
            FindParts();
            break;
        }
    engine::Rigidbody* rb = body_.Get();
    Drivetrain* dt_ = drivetrain_.Get();
    if (!rb || !dt_) {
        if (!rb) body_.Reset(GetComponent<engine::Rigidbody>());
        if (!dt_) drivetrain_.Reset(GetComponent<Drivetrain>());
        rb = body_.Get();
        dt_ = drivetrain_.Get();
        if (!rb || !dt_) return;
    }
    btRigidBody* b = rb->bulletBody();
    if (!b || rb->isKinematic) return;
    Drivetrain& drivetrain = *dt_;
    engine::World& w = world();
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(w);
    physics.SyncTransform(*rb);  // a car put back on the track moves before its wheels look down
    const float dt = w.time.fixedDeltaTime;

    // --- inputs: the hook once per frame, then the controller's current values ---
    CarController* controller = activeController();
    if (controller && w.time.frameCount != lastRequestFrame_) {
        const float elapsed = lastRequestFrame_ < 0 ? dt : static_cast<float>(w.time.time - lastRequestTime_);
        lastRequestFrame_ = w.time.frameCount;
        lastRequestTime_ = w.time.time;
        controller->RequestInput(drivetrain, elapsed);
    }
    float throttle = controller ? engine::Clamp01(std::isfinite(controller->throttle) ? controller->throttle : 0.0f) : 0;
    float brake = controller ? engine::Clamp01(std::isfinite(controller->brake) ? controller->brake : 0.0f) : 0;
    const float steer = controller ? engine::Clamp(std::isfinite(controller->steer) ? controller->steer : 0.0f, -1.0f, 1.0f) : 0;
    const float handbrake =
        controller ? engine::Clamp01(std::isfinite(controller->handbrake) ? controller->handbrake : 0.0f) : 0;
    const float clutch = controller ? engine::Clamp01(std::isfinite(controller->clutch) ? controller->clutch : 0.0f) : 0;

    // --- chassis state ---
    engine::Transform& t = transform();
    const Quat q = t.rotation();
    const Vec3 pos = t.position();
    const Vec3 up = q * engine::vec3::up;
    const Vec3 fwd = q * engine::vec3::forward;
    const btVector3 com = b->getCenterOfMassPosition();
    const btVector3 velocity = b->getLinearVelocity();
    speed_ = engine::Magnitude(ToVec3(velocity));
    const float forwardSpeed = ToVec3(velocity).x * fwd.x + ToVec3(velocity).y * fwd.y + ToVec3(velocity).z * fwd.z;
    const float mass = b->getInvMass() > 0 ? 1.0f / b->getInvMass() : def.mass;
    // Backing out with both pedals down: the throttle drives once the car no
    // longer rolls forwards; until then the brake stops it.
    if (controller && controller->reverseIgnoresBrake && drivetrain.gear() == kReverseGear && throttle > 0 &&
        forwardSpeed < kReverseBrakeSpeed)
        brake = 0;
    const uint32_t mask = engine::Layers::CollisionMask(gameObject().layer);

    // --- suspension: one ray per wheel ---
    struct Sensed {
        Vec3 center;  // wheel centre, world
        float compressionSpeed = 0;
        float springForce = 0;
    };
    const size_t n = wheels_.size();
    std::array<Sensed, kMaxWheels> sensed{};
    // All wheels in one query when their reaches agree (they do on our cars).
    std::array<Vec3, kMaxWheels> mounts{};
    std::array<engine::RaycastHit, kMaxWheels> hits{};
    bool hitFound[kMaxWheels] = {};
    bool sameReach = true;
    for (size_t i = 0; i < n; ++i) {
        mounts[i] = pos + q * wheels_[i]->mountPoint;
        const AxleDef& a = wheels_[i]->axle;
        const AxleDef& a0 = wheels_[0]->axle;
        sameReach = sameReach && a.suspensionTravel + a.wheelRadius == a0.suspensionTravel + a0.wheelRadius;
    }
    if (n > 0 && sameReach) {
        physics.RaycastBatch(mounts.data(), static_cast<int>(n), -up,
                             wheels_[0]->axle.suspensionTravel + wheels_[0]->axle.wheelRadius, mask, rb, hits.data(),
                             hitFound, &groundCache_);
    } else {
        for (size_t i = 0; i < n; ++i)
            hitFound[i] = physics.Raycast(mounts[i], -up, hits[i], wheels_[i]->axle.suspensionTravel + wheels_[i]->axle.wheelRadius,
                                          mask, engine::QueryTriggerInteraction::Ignore, rb);
    }
    // The wheels stand on the road, never on another car: a wheel pressed
    // against a car alongside would climb onto its body and lever the car
    // over. A ray that met a moving body looks again for the ground past it.
    auto moving = [](const engine::RaycastHit& h) { return h.rigidbody && !h.rigidbody->isKinematic; };
    for (size_t i = 0; i < n; ++i) {
        if (!hitFound[i] || !moving(hits[i])) continue;
        hitFound[i] = false;
        const float reach = wheels_[i]->axle.suspensionTravel + wheels_[i]->axle.wheelRadius;
        for (const engine::RaycastHit& h :
             physics.RaycastAll(mounts[i], -up, reach, mask, engine::QueryTriggerInteraction::Ignore))
            if (!moving(h)) {
                hits[i] = h;
                hitFound[i] = true;
                break;
            }
    }
    for (size_t i = 0; i < n; ++i) {
        Wheel& wh = *wheels_[i];
        const AxleDef& a = wh.axle;
        const Vec3 mount = mounts[i];
        const float reach = a.suspensionTravel + a.wheelRadius;
        const engine::RaycastHit& hit = hits[i];
        const bool found = hitFound[i];
        wh.grounded_ = found;
        if (found) {
            wh.compression_ = reach - hit.distance;
            wh.contactPoint_ = hit.point;
            wh.contactNormal_ = hit.normal;
            wh.contactCollider_.Reset(hit.collider);
            const btVector3 rel = ToBt(hit.point) - com;
            const float pointUp = ToVec3(b->getVelocityInLocalPoint(rel)).x * up.x +
                                  ToVec3(b->getVelocityInLocalPoint(rel)).y * up.y +
                                  ToVec3(b->getVelocityInLocalPoint(rel)).z * up.z;
            sensed[i].compressionSpeed = -pointUp;
            float force = a.springRate * std::min(wh.compression_, a.suspensionTravel) +
                          a.damperRate * sensed[i].compressionSpeed;
            if (wh.compression_ > a.suspensionTravel)
                force += kBumpStopFactor * a.springRate * (wh.compression_ - a.suspensionTravel);
            sensed[i].springForce = std::max(0.0f, force);
        } else {
            wh.compression_ = 0.0f;
            wh.contactCollider_.Reset();
            wh.contactNormal_ = up;
            wh.contactPoint_ = mount - up * reach;
        }
        sensed[i].center = mount - up * (a.suspensionTravel - std::min(wh.compression_, a.suspensionTravel));
    }
    // Anti-roll bars: the pairs (0, 1) and (2, 3) are the axles, left first.
    for (size_t i = 0; i + 1 < n; i += 2) {
        Wheel& l = *wheels_[i];
        Wheel& r = *wheels_[i + 1];
        const float bar = l.axle.antiRoll * (l.compression_ - r.compression_);
        if (l.grounded_) sensed[i].springForce = std::max(0.0f, sensed[i].springForce + bar);
        if (r.grounded_) sensed[i + 1].springForce = std::max(0.0f, sensed[i + 1].springForce - bar);
    }
    int grounded = 0;
    for (size_t i = 0; i < n; ++i) {
        Wheel& wh = *wheels_[i];
        // A load spike (landing) is not a grip bonus: cap the tyre's load.
        wh.load_ = wh.grounded_ ? std::min(sensed[i].springForce, 3.0f * mass * 9.81f) : 0.0f;
        if (wh.grounded_) ++grounded;
    }

    // --- steering ---
    const float lock = def.maxSteerAngle / (1.0f + std::fabs(forwardSpeed) / def.steerHalvingSpeed);
    for (Wheel* wh : wheels_) wh->steerAngle_ = wh->axle.steered ? steer * lock : 0.0f;

    // --- stability control: the rear sliding out (last step's slip angles) ---
    float stabilityBrake = 0.0f;  // share of full braking on the front wheel outside the slide
    int stabilitySide = 0;        // +1: the rear slides right (brake the front right), -1 left
    if (def.stabilityControl && forwardSpeed > kStabilitySpeed) {
        float slide = 0.0f;
        int rear = 0;
        for (Wheel* wh : wheels_)
            if (!wh->axle.steered && wh->grounded_) {
                slide += wh->slipAngle_;
                ++rear;
            }
        if (rear > 0) {
            slide /= static_cast<float>(rear);
            const float over = (std::fabs(slide) / def.tyre.peakSlipAngle - kStabilityStart) / kStabilityRange;
            if (over > 0.0f) {
                stabilityBrake = std::min(1.0f, over);
                stabilitySide = slide > 0 ? 1 : -1;
                throttle *= 1.0f - stabilityBrake;
            }
        }
    }

    // --- drivetrain ---
    int driven = 0;
    float drivenSpin = 0;
    float worstSlip = 0;
    for (Wheel* wh : wheels_)
        if (wh->axle.driven) {
            drivenSpin += wh->spin_;
            ++driven;
            if (wh->grounded_) worstSlip = std::max(worstSlip, std::fabs(wh->slipRatio_));
        }
    // Traction control: less throttle while a driven wheel spins past its peak.
    if (def.tractionControl) {
        if (worstSlip > 1.5f * def.tyre.peakSlipRatio) traction_ = std::max(0.2f, traction_ - 6.0f * dt);
        else traction_ = std::min(1.0f, traction_ + 3.0f * dt);
        throttle *= traction_;
    }
    if (driven > 0) drivenSpin /= static_cast<float>(driven);
    const Drivetrain::Output drive = drivetrain.Step(dt, throttle, clutch, drivenSpin, forwardSpeed);
    const float torquePerWheel = driven > 0 ? drive.wheelTorque / static_cast<float>(driven) : 0.0f;
    const float inertiaPerWheel = driven > 0 ? drive.coupledInertia / static_cast<float>(driven) : 0.0f;

    // --- tyres: forces from the state at the start of the step ---
    const TyreDef& tyre = def.tyre;
    const float share = grounded > 0 ? 1.0f / static_cast<float>(grounded) : 1.0f;
    std::array<btVector3, kMaxWheels> impulses, points;
    impulses.fill(btVector3(0, 0, 0));
    points.fill(btVector3(0, 0, 0));
    for (size_t i = 0; i < n; ++i) {
        Wheel& wh = *wheels_[i];
        const AxleDef& a = wh.axle;
        const float driveTorque = a.driven ? torquePerWheel : 0.0f;
        const float inertia = a.wheelInertia + (a.driven ? inertiaPerWheel : 0.0f);
        float brakeTorque = brake * a.brakeTorque + handbrake * a.handbrakeTorque;
        if (stabilitySide != 0 && a.steered && (wh.left ? -1 : 1) == stabilitySide)
            brakeTorque = std::max(brakeTorque, stabilityBrake * a.brakeTorque);
        if (!wh.grounded_) {
            // Spinning in the air: drive and brakes only.
            wh.spin_ += driveTorque / inertia * dt;
            const float dec = brakeTorque / inertia * dt;
            wh.spin_ = std::fabs(wh.spin_) <= dec ? 0.0f : wh.spin_ - std::copysign(dec, wh.spin_);
            wh.slipRatio_ = wh.slipAngle_ = wh.slipSpeed_ = 0.0f;
            wh.forceLong_ = wh.forceLat_ = 0.0f;
            wh.lastSkid_ = wh.lastSkid2_ = -1;
            continue;
        }
        const Vec3 nrm = wh.contactNormal_;
        // (An unsteered wheel points along the nose: no rotation to work out.)
        Vec3 f = wh.steerAngle_ != 0.0f ? engine::AngleAxis(wh.steerAngle_, up) * fwd : fwd;
        f = engine::Normalized(f - nrm * glm::dot(f, nrm));
        if (f == Vec3(0)) f = fwd;
        const Vec3 s = glm::cross(nrm, f);
        const btVector3 rel = ToBt(wh.contactPoint_) - com;
        const Vec3 v = ToVec3(b->getVelocityInLocalPoint(rel));
        const float vx = glm::dot(v, f);
        const float vy = glm::dot(v, s);
        const float load = wh.load_;
        const float r = a.wheelRadius;
        const float gripX = tyre.longitudinalGrip * load;
        const float gripY = tyre.lateralGrip * load;
        const float mx = EffectiveMass(*b, rel, ToBt(f)) * share;
        const float my = EffectiveMass(*b, rel, ToBt(s)) * share;

        // Across: slip angle on the curve, never more than stops the slide this step.
        const float alpha = std::atan2(vy, std::max(std::fabs(vx), kSlipSpeedFloor));
        const float alphaDeg = alpha * engine::kRad2Deg;
        float fy = -std::copysign(gripY * Tyre::Curve(std::fabs(alphaDeg) / tyre.peakSlipAngle, tyre.slideGrip), vy);
        fy = std::copysign(std::min(std::fabs(fy), std::fabs(vy) * my / dt), fy);

        // Along: the wheel's spin, implicit in the tyre's pull on it.
        if (a.handbrakeTorque <= 0.0f || handbrake <= 0.0f)
            if (def.antiLock) brakeTorque = std::min(brakeTorque, gripX * r);
        const float rolling = tyre.rollingResistance * load * r;
        const float floorSpeed = std::max(std::fabs(vx), kSlipSpeedFloor);
        const float h = dt / kWheelSubsteps;
        // The tyre's pull for a spin: the curve, but never more than stops the
        // patch sliding within this step (that keeps the car side stable where
        // the curve is steep, at low speed); `slope` is d force / d spin.
        const float stopRate = mx / dt;
        // The loop below runs per substep: its divisions are made once here.
        const float toSlip = 1.0f / (floorSpeed * tyre.peakSlipRatio);
        const float slopeScale = gripX * toSlip * r;
        const float hPerInertia = h / inertia;
        const auto tyreForce = [&](float w, float& slope) {
            const float slipSpeed = w * r - vx;
            const float x = slipSpeed * toSlip;
            const float curve = gripX * Tyre::SignedCurve(x, tyre.slideGrip);
            const float stop = slipSpeed * stopRate;
            if (std::fabs(stop) < std::fabs(curve)) {
                slope = stopRate * r;
                return stop;
            }
            slope = std::max(0.0f, slopeScale * Tyre::CurveSlope(x, tyre.slideGrip));
            return curve;
        };
        float spin = wh.spin_;
        const float dec = (brakeTorque + rolling) * hPerInertia;
        for (int k = 0; k < kWheelSubsteps; ++k) {
            float slope = 0.0f;
            const float force = tyreForce(spin, slope);
            spin += hPerInertia * (driveTorque - force * r) / (1.0f + hPerInertia * r * slope);
            spin = std::fabs(spin) <= dec ? 0.0f : spin - std::copysign(dec, spin);
        }
        float slope = 0.0f;
        float fx = tyreForce(spin, slope);
        float slip = (spin * r - vx) / floorSpeed;

        // Walking pace without drive: hold the car where it is.
        if (std::fabs(vx) < kHoldSpeed && std::fabs(drive.wheelTorque) < 1.0f) {
            fx = engine::Clamp(-vx * mx / dt, -gripX, gripX);
            spin = 0.0f;
            slip = 0.0f;
        }

        // One friction circle for both.
        const float nx = gripX > 0 ? fx / gripX : 0.0f;
        const float ny = gripY > 0 ? fy / gripY : 0.0f;
        const float len = std::sqrt(nx * nx + ny * ny);
        if (len > 1.0f) {
            const float cut = fx - fx / len;
            fx /= len;
            fy /= len;
            // What the ground cannot take back spins the driven wheel up.
            if (std::fabs(driveTorque) > 1.0f) spin += cut * r / inertia * dt;
        }

        wh.spin_ = std::isfinite(spin) ? spin : 0.0f;
        wh.slipRatio_ = slip;
        wh.slipAngle_ = alphaDeg;
        wh.slipSpeed_ = std::sqrt((wh.spin_ * r - vx) * (wh.spin_ * r - vx) + vy * vy);
        wh.forceLong_ = fx;
        wh.forceLat_ = fy;
        const Vec3 total = nrm * load + f * fx + s * fy;
        // Tyre forces act a little above the ground: less body roll than at the contact.
        points[i] = ToBt(wh.contactPoint_ + nrm * (0.5f * r)) - com;
        impulses[i] = ToBt(total * dt);

        // Skid marks while the patch slides.
        const float intensity = engine::Clamp01((wh.slipSpeed_ - skidStartSlip) / (skidFullSlip - skidStartSlip));
        ISkidMarkSink* sink = skidmarks.Get();
        if (intensity > 0.0f && sink) {
            wh.lastSkid_ = sink->AddSkidMark(wh.contactPoint_, nrm, intensity, wh.lastSkid_);
            if (ISkidMarkSink* second = skidmarks2.Get())
                wh.lastSkid2_ = second->AddSkidMark(wh.contactPoint_, nrm, intensity, wh.lastSkid2_);
        } else {
            wh.lastSkid_ = wh.lastSkid2_ = -1;
        }
    }

    // --- apply ---
    bool sane = true;
    for (size_t i = 0; i < n; ++i) {
        if (!Finite(impulses[i]) || !Finite(points[i])) {
            sane = false;
            continue;
        }
        if (impulses[i].length2() > 0) b->applyImpulse(impulses[i], points[i]);
    }
    // Tumble damping: a car knocked into a fast roll or pitch (a barrier hit,
    // a side impact) loses the part of that spin above kTumbleFreeRate
    // quickly, so a hard knock rocks it rather than tipping it over slowly.
    {
        const btMatrix3x3& basis = b->getWorldTransform().getBasis();
        const btVector3 w = b->getAngularVelocity();
        btVector3 local = w * basis;  // into the car's frame
        const float keep = std::exp(-kTumbleDamping * dt);
        for (int axis : {0, 2}) {
            const float rate = local[axis];
            if (std::fabs(rate) > kTumbleFreeRate)
                local[axis] = std::copysign(kTumbleFreeRate + (std::fabs(rate) - kTumbleFreeRate) * keep, rate);
        }
        b->setAngularVelocity(basis * local);
    }
    // Air drag at the centre of mass.
    const float v2 = velocity.length();
    if (def.dragArea > 0 && v2 > 0) b->applyCentralImpulse(-velocity * (0.5f * kAirDensity * def.dragArea * v2 * dt));
    b->activate(true);
    if (!sane || !Finite(b->getLinearVelocity()) || !Finite(b->getAngularVelocity())) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        for (Wheel* wh : wheels_) wh->spin_ = 0.0f;
        if (!warnedBadState_) {
            engine::Log::Warning("Carvex: car \"" + name() + "\" reached an invalid state; it was stopped");
            warnedBadState_ = true;
        }
    }

    // --- wheel objects follow: suspension, steering, spin ---
    for (size_t i = 0; i < n; ++i) {
        Wheel& wh = *wheels_[i];
        wh.spinAngle_ = engine::Repeat(wh.spinAngle_ + wh.spin_ * dt * engine::kRad2Deg, 360.0f);
        const AxleDef& a = wh.axle;
        engine::Transform& wt = wh.transform();
        if (wt.parent() == &t) {
            wt.SetLocalPosition(wh.mountPoint -
                                engine::vec3::up * (a.suspensionTravel - std::min(wh.compression_, a.suspensionTravel)));
            wt.SetLocalRotation(WheelRotation(wh.spinAngle_, wh.steerAngle_));
        }
    }
}

}  // namespace Carvex
