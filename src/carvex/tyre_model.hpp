#pragma once
// The tyre's grip curve.
//
// Design note: grip rises with slip to a peak and falls to a sliding level
// beyond it (the shape of a measured tyre, without its many coefficients).
// Slip ratio (along the tyre) and slip angle (across it) are each divided by
// the slip of their peak; the two forces are then held inside one friction
// circle, so a tyre that brakes hard has little left for cornering. The
// curve's slope near zero slip is steep, so the wheel's spin is integrated
// implicitly and the forces are capped at what stops the slip in one step
// (see Wheel): that keeps a 50 Hz step stable at walking pace and at rest.
//
// The curve is evaluated several times per wheel and step, so it lives here
// to be inlined.

#include <algorithm>

namespace Carvex::Tyre {

/// Where the fall from the peak ends, in units of the peak slip: the curve
/// rises as 2x - x^2 to 1 at the peak (flat there), then falls linearly to the
/// sliding level at this slip, and stays there.
inline constexpr float kSlideEnd = 3.0f;

/// Share of peak grip, 0..1, for a slip `x` given in units of the peak slip (x >= 0).
inline float Curve(float x, float slideGrip) {
    if (!(x > 0.0f)) return 0.0f;
    if (x < 1.0f) return x * (2.0f - x);
    const float t = std::min(1.0f, (x - 1.0f) / (kSlideEnd - 1.0f));
    return 1.0f - (1.0f - slideGrip) * t;
}

/// d Curve / d x.
inline float CurveSlope(float x, float slideGrip) {
    if (x < 0.0f) x = -x;
    if (x < 1.0f) return 2.0f - 2.0f * x;
    if (x < kSlideEnd) return -(1.0f - slideGrip) / (kSlideEnd - 1.0f);
    return 0.0f;
}

/// Signed force share for a signed normalised slip.
inline float SignedCurve(float x, float slideGrip) { return x < 0 ? -Curve(-x, slideGrip) : Curve(x, slideGrip); }

}  // namespace Carvex::Tyre
