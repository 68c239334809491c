#pragma once
// The race screen's fade overlay (`_Fade`): a full-screen image that fades
// over `seconds` of real time (so it also runs at any time scale) each time
// its object is shown. By default it starts opaque and clears, then hides its
// object (the race appearing); with `darken` it starts clear and goes opaque,
// and stays (the screen going dark before the next scene).

#include "engine/core/component.hpp"

namespace game {

class ScreenFade : public engine::Component {
public:
    /// Real seconds from opaque to clear (or back).
    float seconds = 0.8f;
    /// Fade to black and stay, instead of clearing away.
    bool darken = false;

    void OnEnable() override;
    void Update() override;

private:
    float elapsed_ = 0;
};

}  // namespace game
