/*
 * Copies the main camera's position to the backdrop after the frame's Update calls, so camera
 * movement made there is already included.
 */
#include "game/scenery/sky_backdrop.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"

namespace game {

void SkyBackdrop::LateUpdate() {
    // A camera that is merely disabled is replaced too, not only a destroyed one.
    if (!camera_ || !camera_->isActiveAndEnabled()) camera_ = engine::Camera::main();
    const engine::Camera* camera = camera_.Get();
    if (!camera) return;
    const engine::Vec3 eye = camera->transform().position();
    engine::Vec3 p = transform().position();
    p.x = eye.x;
    p.z = eye.z;
    if (followHeight) p.y = eye.y;
    transform().SetPosition(p);
}

}  // namespace game
