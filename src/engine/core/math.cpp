/*
 * Vector, rotation and scalar helpers on top of GLM. Angles are degrees at the interface and are
 * converted to radians only around GLM and cmath calls. The functions keep no state of their own;
 * SmoothDamp stores its velocity in the caller's variable. Zero vectors and other degenerate
 * directions get a fixed answer instead of a division by zero, and the rotation builders rely on
 * Normalized returning an exact zero to detect them.
 */
#include "engine/core/math.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Vec3 Normalized(const Vec3& v) {
    float m = glm::length(v);
    return m > kNormalizeEpsilon ? v / m : Vec3(0);
}
float Magnitude(const Vec3& v) { return glm::length(v); }
float SqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

float Angle(const Vec3& from, const Vec3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float d = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(d) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float unsignedAngle = Angle(from, to);
    Vec3 c = glm::cross(from, to);
    // The cross product's side of the axis gives the sign: from +z to +x about +y it is (0, 1, 0),
    // so the result is +90.
    float s = glm::dot(axis, c) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * s;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
    float sqr = glm::dot(n, n);
    if (sqr < std::numeric_limits<float>::epsilon()) return v;
    // Dividing by the squared length means n need not be a unit vector: v (1, 2, 0) with n (0, 2,
    // 0) gives (1, 0, 0).
    return v - n * (glm::dot(v, n) / sqr);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
    Vec3 d = target - current;
    float dist = glm::length(d);
    // The zero test prevents a division by zero below. A negative delta moves away from the
    // target, so it must not snap to it.
    if (dist == 0.0f || (maxDistanceDelta >= 0 && dist <= maxDistanceDelta)) return target;
    return current + d / dist * maxDistanceDelta;
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    Vec3 a = Normalized(axis);
    if (a == Vec3(0)) return IdentityQuat();
    return glm::angleAxis(degrees * kDeg2Rad, a);
}

Quat Euler(float x, float y, float z) {
    return AngleAxis(y, vec3::up) * AngleAxis(x, vec3::right) * AngleAxis(z, vec3::forward);
}

namespace {
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270.
    if (a < 0) a += 360.0f;
    // A tiny negative such as -0.000001 rounds to exactly 360 after the addition; this brings it
    // back to 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

Vec3 EulerAngles(const Quat& qIn) {
    // For q = Ry * Rx * Rz the rotation matrix has m12 = -sin(x),
    // m02 / m22 = tan(y) and m10 / m11 = tan(z) (row, column).
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // GLM indexes matrices by column first; the lambda restores row, column order.
    auto at = [&](int row, int col) { return m[col][row]; };
    float sx = -at(1, 2);
    float x, y, z;
    // With pitch near 90 degrees either way, yaw and roll turn about the same axis and cannot be
    // told apart. Roll is set to 0 and the whole turn goes into yaw, read from the first column,
    // which is then (cos y, 0, -sin y).
    if (sx >= 0.99999f || sx <= -0.99999f) {
        x = sx > 0 ? kPi / 2 : -kPi / 2;
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    } else {
        x = std::asin(sx);
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = Normalized(forward);
    if (f == Vec3(0)) return IdentityQuat();
    Vec3 r = glm::cross(up, f);
    if (SqrMagnitude(r) < 1e-12f) {
        // Looking straight along `up`: pick any right vector.
        r = glm::cross(std::abs(f.y) < 0.99f ? vec3::up : vec3::forward, f);
    }
    r = glm::normalize(r);
    // `up` need not be perpendicular to f, so the real up axis is rebuilt; the matrix must be
    // orthonormal for quat_cast.
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: x, y, z axes
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = Normalized(from), b = Normalized(to);
    if (a == Vec3(0) || b == Vec3(0)) return IdentityQuat();
    float d = glm::dot(a, b);
    if (d > 0.999999f) return IdentityQuat();
    // Opposite vectors have a vanishing cross product, so any perpendicular axis serves for the
    // half turn. The second choice covers vectors along the x axis.
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(vec3::right, a);
        if (SqrMagnitude(axis) < 1e-6f) axis = glm::cross(vec3::up, a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    Vec3 c = glm::cross(a, b);
    // (1 + cos, sin * axis) is a multiple of the half-angle quaternion, so normalising is enough.
    // At 90 degrees, (1, c) becomes (0.707, 0.707c).
    return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the abs. The dot product is the cosine of half the
    // angle: 0.7071 gives 45 * 2 = 90 degrees.
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    // Rotations closer than about 0.16 degrees count as equal; RotateTowards then returns its
    // target outright and avoids dividing by zero.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // Turns by a fraction of the arc: 90 degrees apart with a limit of 30 gives t = 1/3.
    return Slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quat Lerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    // Flipping the sign keeps the rotation but takes the shorter arc; the blend is not unit
    // length, so it is normalised afterwards.
    Quat bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(a * (1 - t) + bb * t);
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for descending ranges too: a = 10, b = 0, v = 2.5 gives -7.5 / -10 = 0.75.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
    // floor rounds downwards, so negatives wrap upwards: -30 with length 360 gives 330. Clamp
    // removes rounding spill.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds a period of twice the length: with length 3, t = 4 gives 3 - |4 - 3| = 2.
    return length - std::abs(t - length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Heads for current + d rather than target, so the step goes the short way. From 350 to 10 by
    // 5 it aims at 370 and returns 355; results are not wrapped to 0..360.
    return MoveTowards(current, current + d, maxDelta);
}

// The caller must keep `velocity` between calls, one variable for each smoothed value.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Critically damped spring (the usual game-programming approximation).
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // The polynomial approximates exp(x), so e is roughly exp(-x), the decay over this step.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits the distance the spring sees, which bounds its speed; the working target moves with
    // it, while `original` keeps the real one.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Detects a step past the real target: from 0 towards 10, reaching 10.2 makes both sides true
    // and the result becomes 10.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = (out - original) / deltaTime;
    }
    return out;
}

// The rounded value must fit in an int, since the cast is undefined beyond that range.
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
float Round(float v) { return std::nearbyint(v); }
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

bool Approximately(float a, float b) {
    // The tolerance grows with the values, about 0.001 at 1000, with a small fixed floor so that
    // numbers near zero can still match.
    return std::abs(b - a) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::epsilon() * 8);
}

}  // namespace engine
