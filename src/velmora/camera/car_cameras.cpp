/*
 * Computes a damped chase pose from the target's current pose after the frame's updates, and does
 * nothing without a target.
 */
#include "velmora/camera/car_cameras.hpp"

#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace Velmora {

float CarCameras::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    // One turn only: 800 becomes 440, which the clamp then limits to max.
    if (angle > 360.0f) angle -= 360.0f;
    return engine::Clamp(angle, min, max);
}

void CarCameras::LateUpdate() {
    engine::Transform* t = target.Get();
    if (!t || mycamera != Mode::SmoothLookAt) return;
    const float dt = engine::Time::deltaTime();
    engine::Transform& me = transform();
    const float yaw = engine::LerpAngle(me.eulerAngles().y, t->eulerAngles().y + yawAngle,
                                        engine::Clamp01(rotationDamping * dt));
    const float y = engine::Lerp(me.position().y, t->position().y + height, engine::Clamp01(heightDamping * dt));
    engine::Vec3 position = t->position() - (engine::Euler(0, yaw, 0) * engine::vec3::forward) * distance;
    // Replaces the orbit's height with the damped one.
    position.y = y;
    me.SetPosition(position);
    // With the defaults the offset is -2.5 + 2.5 = 0, the target's own position.
    me.LookAt(t->position() + engine::vec3::up * (pitchAngle + height));
}

}  // namespace Velmora
