#pragma once
// The loading screen's progress bar: fills over the seconds before the track
// loads, and makes the "LOADING" label's dots run.

#include "engine/core/component.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {

class LoadingBar : public engine::Component {
public:
    /// A horizontally filled image.
    engine::Ref<engine::ui::Image> fill;
    engine::Ref<engine::ui::Text> label;
    /// Seconds of game time the bar takes to fill.
    float seconds = 7;

    void Update() override;

private:
    float elapsed_ = 0;
};

}  // namespace game
