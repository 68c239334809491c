/*
 * Maps the intro animation's event names to methods, two of which switch an object on.
 */
#include "game/menus/animation_comands.hpp"

#include "game/menus/scene_objects.hpp"

namespace game {

void AnimationComands::Awake() {
    RegisterOperation("showFire", [this] { showFire(); });
    RegisterOperation("startGame", [this] { startGame(); });
    // The handlers from here on are empty, but registering them gives those events an operation to
    // call.
    RegisterOperation("hideSmoke", [this] { hideSmoke(); });
    RegisterOperation("hideStorm", [this] { hideStorm(); });
    RegisterOperation("showInterstial", [this] { showInterstial(); });
}

void AnimationComands::showFire() { SetShown(flames, true); }

void AnimationComands::startGame() { SetShown(fade, true); }

}  // namespace game
