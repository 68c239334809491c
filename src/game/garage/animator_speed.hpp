#pragma once
// A garage car's drive-off: its animator stands disabled (the car still)
// until the car is chosen; the drive-off clip's last event (disableAnim)
// opens the track choice.

#include "engine/animation/animator.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

class animatorSpeed : public engine::Component {
public:
    /// The car's animator (taken from the car when the component starts).
    engine::Ref<engine::Animator> anim;
    /// The track choice panel.
    engine::Ref<engine::GameObject> trackSelect;

    void Awake() override;
    void Start() override;
    /// The drive-off's last event.
    void disableAnim();
};

}  // namespace game
