#pragma once
// The driving controls of a car as a computer driver uses them. Implemented by
// the AI vehicle adapter; called once per physics step by the computer driver.

namespace Velmora::Interfaces {

class IVelmoraCarController {
public:
    virtual ~IVelmoraCarController() = default;
    /// Speed in km/h, whole number.
    virtual float Speed() const = 0;
    /// Engine speed, revolutions per minute.
    virtual float Rpm() const = 0;
    /// Gear: 0 reverse, 1 neutral, 2 first ... 7 sixth.
    virtual int Gear() const = 0;
    virtual void SetGear(int value) = 0;
    virtual void SetIsReversing(bool value) = 0;
    virtual void SetIsPreviouslyReversed(bool value) = 0;
    virtual void SetIsBraking(bool value) = 0;
    /// Largest steering value the car accepts.
    virtual float MaxSteer() const = 0;
    /// Throttle 0..1 (may exceed it before the controller limits it), brake 0..1.
    virtual void ApplyDrive(float Throttle, float Brake, bool HandBrake) = 0;
    /// Steering -1 (left) .. 1 (right).
    virtual void ApplySteer(float Steer) = 0;
    virtual void ShiftGears() = 0;
};

}  // namespace Velmora::Interfaces
