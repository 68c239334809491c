#include "velmora/helpers/math_utils.hpp"

#include <cmath>

namespace Velmora::Helpers {

float MathUtils::Ease(float t, float k1, float k2) {
    constexpr float kPi = 3.14159265358979323846f;
    constexpr float kHalfPi = kPi / 2;
    const float f = 2 * k1 / kPi;
    const float norm = f + k2 - k1 + 2 * (1 - k2) / kPi;
    float s;
    if (t < k1 && k1 > 0) {
        s = k1 * (2 / kPi) * (std::sin(t / k1 * kHalfPi - kHalfPi) + 1);
    } else if (t < k2 || k2 >= 1) {
        // With k2 = 1 the ease-out has no width: (t - k2) / (1 - k2) would be 0 / 0.
        s = f + t - k1;
    } else {
        s = f + k2 - k1 + (1 - k2) * (2 / kPi) * std::sin((t - k2) / (1 - k2) * kHalfPi);
    }
    return s / norm;
}

}  // namespace Velmora::Helpers
