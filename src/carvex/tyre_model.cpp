#include "carvex/tyre_model.hpp"

#include <algorithm>

namespace Carvex::Tyre {

// Rises as 2x - x^2 to 1 at the peak (flat there), then falls linearly to the
// sliding level at three times the peak slip, and stays there.
constexpr float kSlideEnd = 3.0f;

float Curve(float x, float slideGrip) {
    if (!(x > 0.0f)) return 0.0f;
    if (x < 1.0f) return x * (2.0f - x);
    const float t = std::min(1.0f, (x - 1.0f) / (kSlideEnd - 1.0f));
    return 1.0f - (1.0f - slideGrip) * t;
}

float CurveSlope(float x, float slideGrip) {
    if (x < 0.0f) x = -x;
    if (x < 1.0f) return 2.0f - 2.0f * x;
    if (x < kSlideEnd) return -(1.0f - slideGrip) / (kSlideEnd - 1.0f);
    return 0.0f;
}

}  // namespace Carvex::Tyre
