#include "carvex/drivetrain.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/math.hpp"

namespace Carvex {
namespace {
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * engine::kPi);
/// Free-revving engine speed change, rpm/s.
constexpr float kFreeRevRise = 9000.0f;
constexpr float kFreeRevFall = 4000.0f;
}  // namespace

void Drivetrain::ShiftTo(int gear) {
    if (gear < 0 || gear > topGear() || gear == gear_) return;
    gear_ = gear;
    shiftTimer_ = gearbox.shiftTime;
}

void Drivetrain::SetGear(int gear) {
    if (gear < 0 || gear > topGear()) return;
    gear_ = gear;
    shiftTimer_ = 0.0f;
}

float Drivetrain::FullThrottleTorque(float rpm) const {
    const auto& c = engine.torqueCurve;
    if (c.empty()) return engine.maxTorque;
    if (rpm <= c.front().first) return engine.maxTorque * c.front().second;
    for (size_t i = 1; i < c.size(); ++i)
        if (rpm <= c[i].first) {
            const float t = (rpm - c[i - 1].first) / (c[i].first - c[i - 1].first);
            return engine.maxTorque * engine::Lerp(c[i - 1].second, c[i].second, t);
        }
    return engine.maxTorque * c.back().second;
}

Drivetrain::Output Drivetrain::Step(float dt, float throttle, float clutchPedal, float drivenWheelSpin, float speed) {
    if (!started_) {
        rpm_ = engineRunning ? engine.idleRpm : 0.0f;
        started_ = true;
    }
    speed_ = speed;
    throttle = engine::Clamp01(throttle);
    clutchPedal = engine::Clamp01(clutchPedal);
    if (shiftTimer_ > 0.0f) shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
    sinceUpshift_ += dt;
    if (!engineRunning) throttle = 0.0f;

    Output out;
    const float ratio = gearbox.ratios[static_cast<size_t>(std::clamp(gear_, 0, topGear()))] * gearbox.finalDrive;
    // Engine speed the wheels would turn the crank at, signed: negative when
    // they turn against the gear (reverse while rolling forwards, a forward
    // gear while rolling backwards). The crank never turns backwards.
    const float wheelRpm = drivenWheelSpin * ratio * kRadPerSecToRpm;
    const float engagement = 1.0f - clutchPedal;
    const bool powered = throttle >= 0.05f;
    const bool against = wheelRpm < 0.0f && (powered || wheelRpm < -engine.idleRpm);
    const bool open = ratio == 0.0f || shifting() || engagement <= 0.01f || !engineRunning ||
                      (!against && wheelRpm < engine.idleRpm && !powered);

    float crankTorque = 0.0f;
    if (open) {
        // Revving on its own: towards idle plus the throttle's share of the range.
        const float target = engineRunning ? engine.idleRpm + throttle * (engine.redlineRpm - engine.idleRpm) : 0.0f;
        rpm_ = engine::MoveTowards(rpm_, target, (target > rpm_ ? kFreeRevRise : kFreeRevFall) * dt);
        engineTorque_ = throttle * FullThrottleTorque(rpm_);
    } else if (against) {
        // The wheels turn against the gear: the clutch slips with the engine
        // held where the throttle puts it, and drags the wheels towards the
        // gear's way with the engine's torque (at least its braking torque).
        // That always slows the wheels; it never drives them faster the way
        // they turn.
        rpm_ = engine.idleRpm + throttle * (engine.engageRpm - engine.idleRpm);
        crankTorque = std::max(throttle * FullThrottleTorque(rpm_), engine.brakingTorque) * engagement;
        engineTorque_ = crankTorque;
    } else if (wheelRpm < engine.engageRpm && powered) {
        // Starting off: the clutch slips with the engine held where the throttle puts it.
        const float held = engine.idleRpm + throttle * (engine.engageRpm - engine.idleRpm);
        rpm_ = std::max(wheelRpm, held);
        crankTorque = throttle * FullThrottleTorque(rpm_) * engagement;
        engineTorque_ = crankTorque;
    } else {
        // Coupled: the wheels turn the crank the gear's way (wheelRpm >= 0 here).
        rpm_ = wheelRpm;
        if (rpm_ >= engine.redlineRpm || !powered) {
            // Fuel cut at the limiter, or the throttle closed: engine braking.
            crankTorque = -engine.brakingTorque * std::min(1.0f, rpm_ / engine.redlineRpm);
        } else {
            crankTorque = throttle * FullThrottleTorque(rpm_);
        }
        crankTorque *= engagement;
        engineTorque_ = crankTorque;
        out.coupledInertia = engine.inertia * ratio * ratio * engagement;
    }
    rpm_ = std::clamp(rpm_, 0.0f, engine.redlineRpm * 1.1f);
    // Through the gear: a positive crank torque drives the gear's way, so
    // engine braking (negative, coupled) always pushes against the wheels' spin.
    out.wheelTorque = crankTorque * ratio * (crankTorque > 0 ? gearbox.efficiency : 1.0f);
    if (automatic) Automatic(throttle);
    return out;
}

void Drivetrain::Automatic(float throttle) {
    if (gear_ < kFirstGear || shifting()) return;
    if (std::fabs(speed_) < 1.5f && gear_ > kFirstGear) {
        SetGear(kFirstGear);  // stopping: back to first
        return;
    }
    const auto ratioOf = [&](int g) { return gearbox.ratios[static_cast<size_t>(g)]; };
    if (rpm_ > gearbox.shiftUpRpm && gear_ < topGear() && throttle > 0.1f) {
        ShiftTo(gear_ + 1);
        sinceUpshift_ = 0.0f;
    } else if (gear_ > kFirstGear && rpm_ < gearbox.shiftDownRpm && sinceUpshift_ > 1.0f) {
        // Only when the lower gear will not overrev.
        const float lowerRpm = rpm_ * ratioOf(gear_ - 1) / ratioOf(gear_);
        if (lowerRpm < gearbox.shiftUpRpm * 0.9f) ShiftTo(gear_ - 1);
    }
}

}  // namespace Carvex
