/*
 * Adds 1.3 times the frame time to a running alpha and copies it into the graphic.
 */
#include "game/menus/just_fade_in.hpp"

#include "engine/core/world.hpp"

namespace game {

void JustFadeIn::Start() { image = GetComponent<engine::ui::Graphic>(); }

void JustFadeIn::Update() {
    myAlpha += 1.3f * world().time.deltaTime;
    if (engine::ui::Graphic* i = image.Get()) i->color.a = myAlpha;
}

}  // namespace game
