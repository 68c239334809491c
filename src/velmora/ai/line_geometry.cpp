/*
 * Stateless vector maths: both projections step from lineStart along a unit direction, and the
 * approach time depends only on relative position and velocity.
 */
#include "velmora/ai/line_geometry.hpp"

#include <algorithm>

namespace Velmora {

using engine::Vec3;

Vec3 NearestPointOnLine(const Vec3& lineStart, const Vec3& lineEnd, const Vec3& point) {
    Vec3 d = engine::Normalized(lineEnd - lineStart);
    float dd = glm::dot(d, d);
    // A zero direction would divide 0 by 0 and place the car at NaN.
    if (dd == 0) return lineStart;
    return lineStart + d * (glm::dot(point - lineStart, d) / dd);
}

Vec3 NearestPointOnSegment(const Vec3& lineStart, const Vec3& lineEnd, const Vec3& point) {
    Vec3 full = lineEnd - lineStart;
    Vec3 d = engine::Normalized(full);
    float dd = glm::dot(d, d);
    if (dd == 0) return lineStart;
    float along = glm::dot(point - lineStart, d) / dd;
    // Because d has unit length, along is a distance: on a segment 10 long, a projection at 14 is
    // held at 10, which is lineEnd.
    along = std::clamp(along, 0.0f, engine::Magnitude(full));
    return lineStart + d * along;
}

float NearestApproachTime(const Vec3& ourPosition, const Vec3& ourVelocity, const Vec3& hisPosition,
                          const Vec3& hisVelocity) {
    const Vec3 relativeVelocity = hisVelocity - ourVelocity;
    const float speed = engine::Magnitude(relativeVelocity);
    if (speed == 0) return 0;
    // Closing at 10 on a still point 20 ahead gives 20 / 10 = 2.
    return glm::dot(relativeVelocity / speed, ourPosition - hisPosition) / speed;
}

}  // namespace Velmora
