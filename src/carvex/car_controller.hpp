#pragma once
// The car controller: owner of the driver-input hook. Once per frame, in the
// car's first physics step of that frame and before any force, the car asks
// the controller for the driver's seven values (DriverInput) and applies
// them: pedals and steering become the controller's current values (moved
// there gradually when input smoothing is on), the target gear becomes a
// shift, start-engine starts the engine.
//
// Adapters derive from this class and override GetDriverInput (the game's
// touch, keyboard and computer-driver adapters), or hand another component as
// the input provider. Between requests, adapters may overwrite the current
// values directly; the next request replaces them.
//
// Only an enabled controller is asked; with several on one car (the player's
// adapter and the computer driver's), the first enabled one drives.

#include "carvex/driver_input.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace Carvex {

class Drivetrain;

class CarController : public engine::Component, public ICarInputProvider {
public:
    // --- current values the car drives with ---
    float throttle = 0.0f;   ///< 0..1 (values outside are clamped when used)
    float brake = 0.0f;      ///< 0..1
    float steer = 0.0f;      ///< -1..1
    float handbrake = 0.0f;  ///< 0..1
    float clutch = 0.0f;     ///< 0..1
    /// True while the last request's brake input was above 0 (brake lights).
    bool brakeKey = false;

    // --- switches ---
    /// Move the current values toward the driver's at the rates below, rather than at once.
    bool smoothInput = true;
    float throttleRate = 6.0f;  ///< per second
    float brakeRate = 10.0f;
    float steerRate = 4.0f;
    /// In reverse gear, let the throttle drive even with the brake pressed (for
    /// drivers that hold both to back out). While the car still rolls forwards
    /// (above 1 m/s) the brake brakes as usual.
    bool reverseIgnoresBrake = false;

    /// The last request's answer, as the driver gave it (after range checks).
    const DriverInput& lastInput() const { return lastInput_; }

    /// Takes the inputs from another component (empty: this controller answers itself).
    void SetInputProvider(engine::Component* provider);
    ICarInputProvider* inputProvider() const;

    /// The hook. By default: the input provider's answer, or no pedals and the
    /// current gear when there is none. The drivetrain's current gear is already
    /// in `input.targetGear` when this is called.
    void GetDriverInput(DriverInput& input) override;

    /// Asks for the inputs and applies them (called by the car's dynamics once
    /// per frame). `elapsedSeconds` is the game time since the last request.
    void RequestInput(Drivetrain& drivetrain, float elapsedSeconds);

private:
    engine::Ref<engine::Component> provider_;
    DriverInput lastInput_;
};

}  // namespace Carvex
