#include "velmora/progress/racer_tags.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"

namespace Velmora {

void Racer_Tags::Start() { _GameCamera = world().Find("_GameCamera"); }

void Racer_Tags::LateUpdate() {
    // Late, so the tag takes the camera's pose of this frame, after the camera moved.
    engine::GameObject* camera = _GameCamera.Get();
    if (!camera) return;
    engine::Transform& t = transform();
    t.LookAt(t.position() + camera->transform().rotation() * engine::vec3::forward,
             camera->transform().rotation() * engine::vec3::up);
}

}  // namespace Velmora
