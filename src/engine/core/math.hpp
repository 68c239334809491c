#pragma once
// Vector and rotation conventions of the game, on GLM.
//
// Axes: +x right, +y up, +z forward. Rotations are unit quaternions; Euler
// angles are degrees applied in Z, then X, then Y order (so yaw about +y is
// applied last). Positive yaw turns +z toward +x: clockwise seen from above.
// Positive pitch about +x tips the nose down. The rendering side flips z when
// it builds view matrices; nothing else needs to know about handedness.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
/// Vectors shorter than this normalise to zero.
constexpr float kNormalizeEpsilon = 1e-5f;

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
}  // namespace vec3

inline Quat IdentityQuat() { return Quat(1, 0, 0, 0); }

/// Unit vector, or zero for a vector no longer than kNormalizeEpsilon.
Vec3 Normalized(const Vec3& v);
float Magnitude(const Vec3& v);
float SqrMagnitude(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
/// Unsigned angle between two vectors, degrees 0..180.
float Angle(const Vec3& from, const Vec3& to);
/// Angle from `from` to `to` about `axis`, degrees -180..180.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);

/// Rotation of `degrees` about `axis`.
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat Euler(float xDegrees, float yDegrees, float zDegrees);
inline Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
/// Euler angles in degrees, each in [0, 360).
Vec3 EulerAngles(const Quat& q);
/// Rotation whose +z points along `forward` and whose +y is as close to `up` as it can be.
/// A zero `forward` gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = vec3::up);
Quat FromToRotation(const Vec3& from, const Vec3& to);
/// Angle between two rotations in degrees.
float Angle(const Quat& a, const Quat& b);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegreesDelta);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat Lerp(const Quat& a, const Quat& b, float t);

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
/// `t` wrapped into [0, length).
float Repeat(float t, float length);
float PingPong(float t, float length);
/// Shortest difference between two angles in degrees, -180..180.
float DeltaAngle(float current, float target);
/// Interpolates angles in degrees the short way round.
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
/// Nearest whole number; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float v);
float Round(float v);
float Sign(float v);  ///< 1 for v >= 0, else -1.
bool Approximately(float a, float b);

}  // namespace engine
