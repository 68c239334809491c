#pragma once
// A plain chase camera of the vehicle package, kept for scenes that use it:
// only its smooth-follow mode does anything. Each late phase, with a target,
// the camera trails it: yaw and height damped towards the target's, the camera
// `distance` behind, looking at a point a little above the target.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Transform;
}

namespace Velmora {

class CarCameras : public engine::Component {
public:
    enum class Mode { SmoothLookAt = 0, MouseOrbit = 1, FixedTo = 2, Map = 3 };

    /// Only SmoothLookAt moves the camera.
    Mode mycamera = Mode::SmoothLookAt;
    engine::Ref<engine::Transform> target;
    float distance = 10.0f;       ///< metres behind the target
    float height = 2.5f;          ///< metres above it
    float yawAngle = 0.0f;        ///< degrees added to the target's yaw
    float pitchAngle = -2.5f;     ///< metres added to `height` for the point looked at
    float rotationDamping = 3.0f; ///< 1/s
    float heightDamping = 2.0f;   ///< 1/s
    float distanceMin = 4.0f;     ///< not read
    float distanceMax = 30.0f;    ///< not read

    /// `angle` brought once into -360..360 (adding or taking 360), then clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void LateUpdate() override;
};

}  // namespace Velmora
