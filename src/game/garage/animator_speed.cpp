/*
 * Disables a car's animator at the start and shows the track panel when the registered disableAnim
 * operation is called.
 */
#include "game/garage/animator_speed.hpp"

#include "game/menus/scene_objects.hpp"

namespace game {

void animatorSpeed::Awake() { RegisterOperation("disableAnim", [this] { disableAnim(); }); }

void animatorSpeed::Start() {
    anim = GetComponent<engine::Animator>();
    if (engine::Animator* a = anim.Get()) a->SetEnabled(false);
}

void animatorSpeed::disableAnim() { SetShown(trackSelect, true); }

}  // namespace game
