/*
 * Raises the overlay's alpha each frame, then loads the garage.
 */
#include "game/menus/fade_in.hpp"

#include "engine/core/world.hpp"

namespace game {

namespace {
constexpr int kGarageScene = 2;
}

void FadeIn::Start() { image = GetComponent<engine::ui::Image>(); }

void FadeIn::Update() {
    myAlpha += 3.0f * world().time.deltaTime;
    if (engine::ui::Image* i = image.Get()) i->color.a = myAlpha;
    // Alpha 1 is already opaque; waiting for 4 holds the dark for another second of game time.
    if (myAlpha > 4.0f) {
        world().LoadScene(kGarageScene);
        myAlpha = 0;
    }
}

}  // namespace game
