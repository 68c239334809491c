#pragma once

namespace Velmora::Helpers {

class MathUtils {
public:
    /// Piecewise sine easing of t (0..1): a sine ease-in up to k1, linear from
    /// k1 to k2, a sine ease-out after k2, normalised so Ease(1) is 1.
    /// (k1, k2) = (0, 1) is linear: the result is t. A branch of zero width
    /// (k1 = 0, or k2 = 1) is skipped rather than divided by.
    static float Ease(float t, float k1, float k2);
};

}  // namespace Velmora::Helpers
