#pragma once
// Geometry the computer drivers share: the projection of a point onto a
// line (the two car recoveries) and the nearest approach of two moving cars
// (the radars).

#include "engine/core/math.hpp"

namespace Velmora {

/// `point` projected onto the infinite line through `lineStart` and `lineEnd`.
/// Two points closer than 0.00001 give no direction: the result is `lineStart`.
engine::Vec3 NearestPointOnLine(const engine::Vec3& lineStart, const engine::Vec3& lineEnd, const engine::Vec3& point);
/// The same, kept on the segment between the two points.
engine::Vec3 NearestPointOnSegment(const engine::Vec3& lineStart, const engine::Vec3& lineEnd,
                                   const engine::Vec3& point);

/// Seconds until two points moving at constant velocities are nearest each
/// other (negative: that was in the past); 0 when they move alike.
float NearestApproachTime(const engine::Vec3& ourPosition, const engine::Vec3& ourVelocity,
                          const engine::Vec3& hisPosition, const engine::Vec3& hisVelocity);

}  // namespace Velmora
