/*
 * Compares the carousel's page and selected dot with the last values seen and acts only on a
 * change, each tracked separately.
 */
#include "game/garage/carousel_indicator.hpp"

#include "game/garage/scroll_snap_rect.hpp"

namespace game {

void CarouselIndicator::Update() {
    ScrollSnapRect* c = carousel.Get();
    if (!c) return;
    if (c->_currentPage != lastPage_) {
        lastPage_ = c->_currentPage;
        onPageChanged.Invoke(lastPage_);
    }
    // lastDot_ starts at -2, so even an index of -1 counts as a change and gives the dots the
    // unselected sprite.
    if (!c->_showPageSelection || c->_previousPageSelectionIndex == lastDot_) return;
    lastDot_ = c->_previousPageSelectionIndex;
    for (int i = 0; i < static_cast<int>(c->_pageSelectionImages.size()); ++i)
        if (engine::ui::Image* dot = c->_pageSelectionImages[i].Get())
            dot->sprite = i == lastDot_ ? c->selectedPage : c->unselectedPage;
}

}  // namespace game
