#pragma once
// Receives the events of the main menu's intro animation: the flames burst
// out (showFire) and the menu's fade shows (startGame). The other events of
// the animation (hideSmoke, hideStorm, showInterstial) change nothing.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

class AnimationComands : public engine::Component {
public:
    engine::Ref<engine::GameObject> smoke;
    engine::Ref<engine::GameObject> flames;
    engine::Ref<engine::GameObject> storm;
    engine::Ref<engine::GameObject> fade;

    void showFire();
    void startGame();
    void hideSmoke() {}
    void hideStorm() {}
    void showInterstial() {}

    /// Registers the five operations for the animation's events.
    void Awake() override;
};

}  // namespace game
