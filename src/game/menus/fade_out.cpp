/*
 * Lowers the overlay's alpha each frame, then deactivates its object.
 */
#include "game/menus/fade_out.hpp"

#include "engine/core/world.hpp"

namespace game {

void FadeOut::Start() { image = GetComponent<engine::ui::Image>(); }

void FadeOut::Update() {
    myAlpha -= speed * 2.0f * world().time.deltaTime;
    if (engine::ui::Image* i = image.Get()) i->color.a = myAlpha;
    // At speed 1, falling from 1.2 to below -0.5 takes about 0.85 s.
    if (myAlpha < -0.5f) {
        gameObject().SetActive(false);
        myAlpha = 1.2f;
    }
}

}  // namespace game
