/*
 * Works out the speed a car can hold at each point of a closed loop, then sums up the lap. Each
 * point starts at its cornering limit, a backward pass lowers it for braking, and an optional
 * forward pass lowers it for acceleration. The passes only ever lower speeds, and the lap figures
 * are taken from the result.
 */
#include "content/tracks/speed_profile.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace content {

VehicleLimits Car1Limits() { return VehicleLimits{180.0f, 1.0f, 4.5f, 8.5f}; }

VehicleLimits ComputerBrakeLimits() { return VehicleLimits{250.0f, 1.0f, 1000.0f, 0.75f * kGravity}; }

SpeedProfile ComputeSpeedProfile(const std::vector<float>& segmentLength, const std::vector<float>& curvature,
                                 const VehicleLimits& limits, bool accelerate) {
    assert(segmentLength.size() == curvature.size() && "one segment length per point");
    SpeedProfile out;
    const int n = static_cast<int>(curvature.size());
    if (n == 0) return out;
    const float top = limits.topSpeedKmh / 3.6f;
    std::vector<float>& v = out.speedMs;
    v.resize(n);
    for (int i = 0; i < n; ++i) {
        // A curvature of 0.02 (50 m radius) at 1 g gives sqrt(9.81 / 0.02), about 22 m/s;
        // near-zero curvature would divide by zero, so it takes the top speed.
        float k = std::fabs(curvature[i]);
        float corner = k > 1e-6f ? std::sqrt(limits.lateralGrip * kGravity / k) : top;
        v[i] = std::min(top, corner);
    }
    const int slowest = static_cast<int>(std::min_element(v.begin(), v.end()) - v.begin());
    // C++ keeps the sign in %, so n is added: with 10 points, -1 becomes 9.
    auto wrap = [n](int i) { return ((i % n) + n) % n; };

    // Braking: walk backwards from the slowest point.
    for (int step = 1; step < n; ++step) {
        int i = wrap(slowest - step);
        int next = wrap(i + 1);
        // From 20 m/s at the next point, 10 m away, braking at 8.5 allows sqrt(400 + 170), about
        // 23.9 m/s here.
        float reach = std::sqrt(v[next] * v[next] + 2.0f * limits.brakingMs2 * segmentLength[i]);
        v[i] = std::min(v[i], reach);
    }
    // Acceleration: walk forwards from the slowest point; a(v) fades to 0 at the top speed.
    if (accelerate) {
        for (int step = 1; step < n; ++step) {
            int i = wrap(slowest + step);
            int prev = wrap(i - 1);
            float ratio = v[prev] / top;
            // At half the top speed three quarters of the acceleration is left.
            float a = std::max(0.0f, limits.accelerationMs2 * (1.0f - ratio * ratio));
            float reach = std::sqrt(v[prev] * v[prev] + 2.0f * a * segmentLength[prev]);
            v[i] = std::min(v[i], reach);
        }
    }

    double seconds = 0, metres = 0;
    for (int i = 0; i < n; ++i) {
        float mean = 0.5f * (v[i] + v[wrap(i + 1)]);
        // The floor of 0.5 m/s keeps a standstill from dividing by zero.
        seconds += segmentLength[i] / std::max(mean, 0.5f);
        metres += segmentLength[i];
    }
    out.lapSeconds = static_cast<float>(seconds);
    out.averageKmh = seconds > 0 ? static_cast<float>(metres / seconds * 3.6) : 0.0f;
    out.minKmh = *std::min_element(v.begin(), v.end()) * 3.6f;
    out.maxKmh = *std::max_element(v.begin(), v.end()) * 3.6f;
    return out;
}

}  // namespace content
