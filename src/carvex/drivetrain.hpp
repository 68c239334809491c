#pragma once
// Engine, clutch and gearbox of a car: turns throttle into torque at the
// driven wheels, and the wheels' speed back into engine speed.
//
// Design note: while the clutch is closed the engine turns with the driven
// wheels (rpm from their mean spin through the gear and final drive) and its
// inertia, seen through the gearing, is added to theirs; that keeps wheel
// spin believable without a separate engine integrator. Starting off, the
// clutch slips until the engine would reach engageRpm, passing the engine's
// torque at the rpm the throttle holds it at. When the wheels turn against the
// gear (reverse engaged while rolling forwards, a forward gear while rolling
// backwards) the crank cannot follow them backwards: the clutch slips the same
// way and drags the wheels towards the gear's direction, which only ever slows
// them; the engine speed is never taken from the size of a spin that turns the
// wrong way. In neutral, during a shift, with
// the clutch pedal down, or below idle with the throttle closed, the engine
// revs on its own and passes nothing. The automatic gearbox works on the
// forward gears only: it never leaves neutral or reverse by itself (the
// drivers ask for that through their target gear).

#include "carvex/car_defs.hpp"
#include "carvex/driver_input.hpp"
#include "engine/core/component.hpp"

namespace Carvex {

class Drivetrain : public engine::Component {
public:
    // --- set-up (the car's create function) ---
    EngineDef engine;
    GearboxDef gearbox;

    // --- switches the drivers set ---
    /// Automatic gear changes between the forward gears.
    bool automatic = true;
    /// The driver's gear buttons pick gates (reverse, neutral, first ...) rather than up/down.
    bool shifterMode = false;
    bool engineRunning = true;

    // --- reads ---
    /// Current gear: 0 reverse, 1 neutral, 2 first ... (highest = topGear()).
    int gear() const { return gear_; }
    int neutralGear() const { return kNeutralGear; }
    int topGear() const { return static_cast<int>(gearbox.ratios.size()) - 1; }
    /// Engine speed, rpm.
    float rpm() const { return rpm_; }
    float engageRpm() const { return engine.engageRpm; }
    float idleRpm() const { return engine.idleRpm; }
    float redlineRpm() const { return engine.redlineRpm; }
    /// Car speed along its nose, m/s (negative when rolling backwards).
    float speed() const { return speed_; }
    float speedKmh() const { return speed_ * 3.6f; }
    bool shifting() const { return shiftTimer_ > 0.0f; }
    /// Torque the engine gave at the last step, N*m at the crank.
    float engineTorque() const { return engineTorque_; }

    // --- gear changes ---
    /// Shifts with the clutch open for the gearbox's shift time. Out-of-range gears are ignored.
    void ShiftTo(int gear);
    void ShiftUp() { ShiftTo(gear_ + 1); }
    void ShiftDown() { ShiftTo(gear_ - 1); }
    /// Puts the gearbox straight into `gear`, without a shift pause.
    void SetGear(int gear);

    /// Torque at the crank at `rpm` with full throttle, N*m.
    float FullThrottleTorque(float rpm) const;

    struct Output {
        /// Sum over the driven wheels, N*m (negative drives backwards).
        float wheelTorque = 0.0f;
        /// Engine inertia seen at the driven wheels (sum over them), kg*m^2; 0 while the clutch slips or is open.
        float coupledInertia = 0.0f;
    };
    /// One fixed step (called by CarDynamics): `drivenWheelSpin` is the mean
    /// spin of the driven wheels, rad/s; `speed` the car's speed along its nose.
    Output Step(float dt, float throttle, float clutchPedal, float drivenWheelSpin, float speed);

private:
    void Automatic(float throttle);
    int gear_ = kNeutralGear;
    float rpm_ = 0.0f;
    float speed_ = 0.0f;
    float shiftTimer_ = 0.0f;
    float sinceUpshift_ = 10.0f;  // s
    float engineTorque_ = 0.0f;
    bool started_ = false;
};

}  // namespace Carvex
