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

namespace Carvex::Tyre {

/// Share of peak grip, 0..1, for a slip `x` given in units of the peak slip (x >= 0).
float Curve(float x, float slideGrip);
/// d Curve / d x.
float CurveSlope(float x, float slideGrip);
/// Signed force share for a signed normalised slip.
inline float SignedCurve(float x, float slideGrip) { return x < 0 ? -Curve(-x, slideGrip) : Curve(x, slideGrip); }

}  // namespace Carvex::Tyre
