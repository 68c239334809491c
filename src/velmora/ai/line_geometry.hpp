#pragma once
// Projection of a point onto a line, shared by the two car recoveries.

#include "engine/core/math.hpp"

namespace Velmora {

/// `point` projected onto the infinite line through `lineStart` and `lineEnd`.
/// Two points closer than 0.00001 give no direction: the result is `lineStart`.
engine::Vec3 NearestPointOnLine(const engine::Vec3& lineStart, const engine::Vec3& lineEnd, const engine::Vec3& point);
/// The same, kept on the segment between the two points.
engine::Vec3 NearestPointOnSegment(const engine::Vec3& lineStart, const engine::Vec3& lineEnd,
                                   const engine::Vec3& point);

}  // namespace Velmora
