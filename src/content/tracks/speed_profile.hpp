#pragma once
// Speed along a closed line for a car with a top speed, a cornering grip and
// acceleration/braking limits: the lap-time estimate and the computer cars'
// brake speeds both come from it.
//
// The speed limit at each point is v = sqrt(mu * g * R) (R = 1 / |curvature|),
// capped at the top speed. A backward pass then lowers each point so the car
// can still brake down to the points ahead (v² = v_next² + 2·b·ds), and a
// forward pass so it can have accelerated up to it (v² = v_prev² + 2·a(v)·ds,
// with a(v) falling to zero at the top speed). Both passes start at the
// slowest point of the lap, which no neighbour can constrain, so one trip round
// the loop is exact.

#include <vector>

namespace content {

/// What a car can do, in round figures.
struct VehicleLimits {
    float topSpeedKmh = 180;     ///< top speed, km/h
    float lateralGrip = 1.0f;    ///< cornering grip as a multiple of g
    float accelerationMs2 = 4.5f;///< acceleration from standstill, m/s²; falls to 0 at top speed
    float brakingMs2 = 8.5f;     ///< braking deceleration, m/s²
};

/// Car 1 at a good pace: ~180 km/h, ~1 g lateral grip, 0-100 km/h in ~7.5 s.
VehicleLimits Car1Limits();
/// The envelope the computer cars' brake speeds come from: a generic fast car
/// (250 km/h) with the computer cars' grip (1 g) and a gentle braking look-ahead
/// (0.75 g), so the brake speeds suit every car in the field.
VehicleLimits ComputerBrakeLimits();

constexpr float kGravity = 9.81f;

struct SpeedProfile {
    std::vector<float> speedMs;  ///< speed at each point, m/s
    float lapSeconds = 0;        ///< time round the loop
    float averageKmh = 0;
    float minKmh = 0;
    float maxKmh = 0;
};

/// Speed profile of a closed loop. `segmentLength[i]` is the distance from point i
/// to point i+1 (the last one back to point 0); `curvature[i]` is 1/m (sign ignored).
/// `accelerate` false leaves out the forward pass (a pure braking envelope).
SpeedProfile ComputeSpeedProfile(const std::vector<float>& segmentLength, const std::vector<float>& curvature,
                                 const VehicleLimits& limits, bool accelerate = true);

}  // namespace content
