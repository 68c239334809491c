#pragma once
// The loading screen (scene 12): shows the banner advertisement's object and,
// 7 seconds later, loads the chosen track (scene = track + 2); its back button
// returns to the garage at any time before. Either way the banner is taken
// down first.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

class LoadingScript : public engine::Component {
public:
    /// Seconds of game time before the track loads.
    static constexpr float kDelaySeconds = 7.0f;

    /// The object carrying the banner advertisement.
    engine::Ref<engine::GameObject> showBanner;

    void Awake() override;
    /// Shows the banner and schedules aktivizeLimeni.
    void Start() override;
    /// Takes the banner down and loads the selected track (nothing for a track outside 1..9).
    void aktivizeLimeni();
    /// The back button: takes the banner down and loads the garage.
    void backPoga();

private:
    void DestroyBanner();
};

}  // namespace game
