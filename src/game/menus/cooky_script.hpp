#pragma once
// The consent screen (scene 0). On the first launch its panel asks the player
// to accept the use of data for advertising; the answer is stored at once
// ("firstplay" = 1), so later launches pass straight through to the main menu.
// Either way the object that starts the advertising (afterConsentObject) is
// shown and the game services are activated before the menu loads.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

class CookyScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> cookySrc;            ///< the consent panel
    engine::Ref<engine::GameObject> afterConsentObject;  ///< shown when the screen hands over to the menu

    /// Reads the saved state; when consent was given before, hands over at once.
    void Start() override;
    /// The consent button: stores the consent and hands over to the menu.
    void ConsentAndPlay();

    void Awake() override;

private:
    void HandOver();
};

}  // namespace game
