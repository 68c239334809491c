#pragma once
// The race clock of the canvas HUD: the race manager's total time written
// into a text every frame ("01:23:46"), "00:00:00" before the start, and held
// at the player's own race time once the player has finished.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine::ui {
class Text;
}

namespace Velmora {

class Race_Manager;

class RaceClockText : public engine::Component {
public:
    /// The race whose clock is shown (scene value).
    engine::Ref<Race_Manager> raceManager;
    /// The text written; the Text on this object when not set.
    engine::Ref<engine::ui::Text> clockText;

    void Start() override;
    void Update() override;
};

}  // namespace Velmora
