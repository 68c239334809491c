#pragma once
// Beside the track carousel: lights the page dot of the page the carousel
// stands nearest to (the dots are the carousel's page-selection icons) and
// raises onPageChanged whenever the carousel's page changes, so the screen
// can show that track's cup.

#include "engine/core/component.hpp"
#include "engine/ui/ui_event.hpp"

namespace game {

class ScrollSnapRect;

class CarouselIndicator : public engine::Component {
public:
    engine::Ref<ScrollSnapRect> carousel;
    /// The page index (0..8), on the first frame and on every change.
    engine::ui::UiEvent<int> onPageChanged;

    void Update() override;

private:
    int lastPage_ = -1;
    int lastDot_ = -2;
};

}  // namespace game
