/*
 * Lays the cards out in a row or column and keeps the content resting on one of them. Start
 * measures the view and fills _pagePositions, the content position that centres each page; the
 * jumps, snaps and nearest-page search all read that table. Arrow clicks and finished drags both
 * end in LerpToPage, which sets the target and stores the track, and Update then moves the content
 * there over several frames. SetPage jumps at once and is used for the opening page.
 */
#include "game/garage/scroll_snap_rect.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "game/garage/choose_track.hpp"
#include "game/menus/scene_objects.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

using engine::Vec2;

Vec2 ScrollSnapRect::ContentPosition() const {
    const engine::ui::RectTransform* c = _container.Get();
    return c ? c->anchoredPosition : Vec2(0, 0);
}

void ScrollSnapRect::SetContentPosition(Vec2 position) {
    if (engine::ui::RectTransform* c = _container.Get()) {
        c->anchoredPosition = position;
        c->ApplyLayout();
    }
}

void ScrollSnapRect::Start() {
    startingPage = MainVariables::selectedTrack - 1;

    _scrollRectComponent = GetComponent<engine::ui::ScrollRect>();
    _scrollRectRect = GetComponent<engine::ui::RectTransform>();
    engine::ui::ScrollRect* scroll = _scrollRectComponent.Get();
    _container = scroll ? scroll->content : engine::Ref<engine::ui::RectTransform>();
    engine::ui::RectTransform* container = _container.Get();
    _pageCount = container ? container->transform().childCount() : 0;

    // Equal flags, both on or both off, give no single direction, so they fall back to horizontal.
    if (scroll && scroll->horizontal != scroll->vertical) {
        _horizontal = scroll->horizontal;
    } else {
        engine::Log::Warning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
        _horizontal = true;
    }
    _lerp = false;

    // Page positions: one view width (height) apart, centred on the content.
    if (container && _scrollRectRect) {
        const engine::ui::Rect view = _scrollRectRect->rect();
        const int s = static_cast<int>(_horizontal ? view.width : view.height);
        _fastSwipeThresholdMaxLimit = s;
        const Vec2 size = _horizontal ? Vec2(static_cast<float>(_pageCount * s), 0) : Vec2(0, static_cast<float>(_pageCount * s));
        container->sizeDelta = size;
        // This centring is temporary: SetPage below moves the content to the opening page.
        container->anchoredPosition = Vec2(static_cast<float>(static_cast<int>(size.x) / 2), static_cast<float>(static_cast<int>(size.y) / 2));
        const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
        _pagePositions.clear();
        const auto& pages = container->transform().children();
        for (int i = 0; i < _pageCount; ++i) {
            // Offsets are measured from the content's centre. With three pages and a view 800
            // wide, the content is 2400 wide and the pages sit at -800, 0 and 800.
            const Vec2 at = _horizontal ? Vec2(static_cast<float>(i * s + s / 2 - width / 2), 0)
                                        : Vec2(0, static_cast<float>(height / 2 - s / 2 - i * s));
            if (auto* page = pages[i]->gameObject().GetComponent<engine::ui::RectTransform>()) page->anchoredPosition = at;
            // The content has to move opposite to a page's offset to bring that page into view, so
            // the page at -800 is stored as 800.
            _pagePositions.push_back(-at);
        }
        container->ApplyLayoutRecursive();
    }

    // Needs the page positions filled in above. It leaves selectedTrack alone, since the opening
    // page was taken from it.
    SetPage(startingPage);

    // The page indicator.
    _showPageSelection = unselectedPage != nullptr && selectedPage != nullptr;
    if (_showPageSelection) {
        engine::Transform* icons = pageSelectionIcons.Get();
        // Icons are matched to pages by index, so a differing count turns the indicator off.
        if (!icons || icons->childCount() != _pageCount) {
            engine::Log::Warning("Different count of pages and selection icons - will not show page selection");
            _showPageSelection = false;
        } else {
            _previousPageSelectionIndex = -1;
            _pageSelectionImages.clear();
            for (int i = 0; i < icons->childCount(); ++i) {
                engine::ui::Image* image = icons->children()[i]->gameObject().GetComponent<engine::ui::Image>();
                if (!image)
                    engine::Log::Warning("Page selection icon at position " + std::to_string(i) + " is missing Image component");
                _pageSelectionImages.emplace_back(image);
            }
        }
    }
    _previousPageSelectionIndex = startingPage;

    if (engine::GameObject* next = nextButton.Get())
        if (auto* b = next->GetComponent<engine::ui::Button>()) b->onClick.AddListener([this] { LerpToPage(_currentPage + 1); });
    if (engine::GameObject* prev = prevButton.Get())
        if (auto* b = prev->GetComponent<engine::ui::Button>()) b->onClick.AddListener([this] { LerpToPage(_currentPage - 1); });
}

void ScrollSnapRect::Update() {
    if (!_lerp) return;
    // The step is a share of the remaining way: rate 10 and a 0.02 s frame give 0.2, a fifth of
    // it. The clamp to 1 keeps a long frame from overshooting the target.
    const float f = std::clamp(decelerationRate * world().time.deltaTime, 0.0f, 1.0f);
    const Vec2 position = ContentPosition();
    Vec2 next = position + (_lerpTo - position) * f;
    const Vec2 gap = next - _lerpTo;
    // Compares squared lengths, so 0.25 means within half a unit. Easing alone would only creep
    // closer, so the last bit is jumped, and the scroll view's velocity is cleared to keep
    // leftover motion from carrying the content off the page.
    if (glm::dot(gap, gap) < 0.25f) {
        next = _lerpTo;
        _lerp = false;
        if (engine::ui::ScrollRect* scroll = _scrollRectComponent.Get()) scroll->velocity = {0, 0};
    }
    SetContentPosition(next);
    if (_showPageSelection) _previousPageSelectionIndex = GetNearestPage();
}

void ScrollSnapRect::ShowArrows(int page) {
    // Both arrows are shown first because the previous page may have hidden one. With a single
    // page both end up hidden.
    SetShown(prevButton, true);
    SetShown(nextButton, true);
    if (page == 0) SetShown(prevButton, false);
    if (page == _pageCount - 1) SetShown(nextButton, false);
}

void ScrollSnapRect::SetPage(int aPageIndex) {
    if (_pageCount <= 0) return;
    aPageIndex = std::clamp(aPageIndex, 0, _pageCount - 1);
    SetContentPosition(_pagePositions[aPageIndex]);
    _currentPage = aPageIndex;
    ShowArrows(aPageIndex);
    if (ChooseTrack* t = selectTrackScript.Get()) t->changeTrack();
}

void ScrollSnapRect::LerpToPage(int aPageIndex) {
    if (_pageCount <= 0) return;
    aPageIndex = std::clamp(aPageIndex, 0, _pageCount - 1);
    _lerpTo = _pagePositions[aPageIndex];
    _lerp = true;
    // The page changes now and not on arrival, so a second arrow press during a snap counts from
    // the target: going from page 2 to 3, it leads on to 4.
    _currentPage = aPageIndex;
    ShowArrows(aPageIndex);
    // Must be stored before changeTrack, which reads selectedTrack to decide on the race button.
    MainVariables::selectedTrack = aPageIndex + 1;
    if (ChooseTrack* t = selectTrackScript.Get()) t->changeTrack();
}

// Compares squared distances, which order the same as real ones without a square root. With no
// pages it returns _currentPage.
int ScrollSnapRect::GetNearestPage() const {
    const Vec2 position = ContentPosition();
    int nearest = _currentPage;
    float best = 0;
    for (int i = 0; i < static_cast<int>(_pagePositions.size()); ++i) {
        const Vec2 d = _pagePositions[i] - position;
        const float distance = glm::dot(d, d);
        if (i == 0 || distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

void ScrollSnapRect::OnBeginDrag(engine::ui::PointerEventData&) {
    // Stops a running snap so that Update does not pull the content against the drag.
    _lerp = false;
    _dragging = false;
}

void ScrollSnapRect::OnDrag(engine::ui::PointerEventData&) {
    // The first drag event, not OnBeginDrag, records the start time and position from which
    // OnEndDrag measures.
    if (!_dragging) {
        _dragging = true;
        _timeStamp = static_cast<float>(world().time.unscaledTime);
        _startPosition = ContentPosition();
    } else if (_showPageSelection) {
        _previousPageSelectionIndex = GetNearestPage();
    }
}

void ScrollSnapRect::OnEndDrag(engine::ui::PointerEventData&) {
    const Vec2 position = ContentPosition();
    // The sign is chosen so that positive means the next page: content moved left, or up when
    // vertical. From x = 0 to x = -150, d is 150.
    const float d = _horizontal ? _startPosition.x - position.x : position.y - _startPosition.y;
    const float held = static_cast<float>(world().time.unscaledTime) - _timeStamp;
    // In a view 800 wide, 150 units in 0.2 s turn one page. 90 units, 0.3 s or more, or a full 800
    // units settle on the nearest page instead.
    if (held < fastSwipeThresholdTime && static_cast<float>(fastSwipeThresholdDistance) < std::abs(d) &&
        std::abs(d) < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
        if (d > 0) LerpToPage(_currentPage + 1);
        else LerpToPage(_currentPage - 1);
    } else {
        LerpToPage(GetNearestPage());
    }
    _dragging = false;
}

}  // namespace game
