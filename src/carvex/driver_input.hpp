#pragma once
// The driver-input hook: what a driver (the player's controls, a computer
// driver) hands to a car once per frame. Deciders only fill this struct.

namespace Carvex {

/// Gear numbers: 0 reverse, 1 neutral, 2 first ... 7 sixth.
constexpr int kReverseGear = 0;
constexpr int kNeutralGear = 1;
constexpr int kFirstGear = 2;

struct DriverInput {
    float throttle = 0.0f;   ///< 0..1
    float brake = 0.0f;      ///< 0..1
    float steer = 0.0f;      ///< -1 full left .. 1 full right
    float handbrake = 0.0f;  ///< 0..1, rear axle
    float clutch = 0.0f;     ///< 0 engaged .. 1 pressed (disengaged)
    bool startEngine = false;
    /// The gear the driver wants; the gearbox shifts when it differs from the current one.
    int targetGear = kNeutralGear;
};

/// Answers the car's request for driving inputs.
class ICarInputProvider {
public:
    virtual ~ICarInputProvider() = default;
    /// Fills `input`; called once per frame, before the car's forces of that frame.
    virtual void GetDriverInput(DriverInput& input) = 0;
};

}  // namespace Carvex
