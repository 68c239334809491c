#pragma once
// The track carousel: a scroll view whose content holds one page per track
// card, laid out side by side one view width apart. A drag moves the content
// (the scroll view on the same object does that); when it ends the carousel
// snaps to a page: a quick flick (shorter than fastSwipeThresholdTime, longer
// than fastSwipeThresholdDistance but under one page width) turns one page in
// its direction, anything else settles on the nearest page. The arrow buttons
// turn one page; the index is always clamped to the pages there are.
//
// Every settled page change stores that page's track (page i = track i + 1) in
// MainVariables::selectedTrack and tells the race button (changeTrack). Times
// of a drag are real seconds; the snap runs on game time.

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace game {

class ChooseTrack;

class ScrollSnapRect : public engine::Component,
                       public engine::ui::IBeginDragHandler,
                       public engine::ui::IDragHandler,
                       public engine::ui::IEndDragHandler {
public:
    /// Page shown first; replaced with selectedTrack - 1 when the component starts.
    int startingPage = 0;
    /// Seconds: a drag shorter than this may be a flick.
    float fastSwipeThresholdTime = 0.3f;
    /// Canvas units a flick must travel (more than this).
    int fastSwipeThresholdDistance = 100;
    /// Fraction of the remaining way the snap covers per second.
    float decelerationRate = 10;
    /// The arrow buttons; their clicks are wired when the component starts.
    engine::Ref<engine::GameObject> prevButton;
    engine::Ref<engine::GameObject> nextButton;
    /// The page indicator's two looks; both must be set for the indicator to be used.
    std::shared_ptr<engine::render::Texture> unselectedPage;
    std::shared_ptr<engine::render::Texture> selectedPage;
    /// Parent of the indicator icons, one per page.
    engine::Ref<engine::Transform> pageSelectionIcons;
    /// Told about every page change.
    engine::Ref<ChooseTrack> selectTrackScript;

    // --- state (public for the scene's indicator and for tests) ---
    int _fastSwipeThresholdMaxLimit = 0;  ///< one page width: a flick must travel less
    engine::Ref<engine::ui::ScrollRect> _scrollRectComponent;
    engine::Ref<engine::ui::RectTransform> _scrollRectRect;
    engine::Ref<engine::ui::RectTransform> _container;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    engine::Vec2 _lerpTo{0, 0};
    std::vector<engine::Vec2> _pagePositions;
    bool _dragging = false;
    float _timeStamp = 0;
    engine::Vec2 _startPosition{0, 0};
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<engine::Ref<engine::ui::Image>> _pageSelectionImages;

    void Start() override;
    /// The snap animation.
    void Update() override;

    void NextScreen() { LerpToPage(_currentPage + 1); }
    void PreviousScreen() { LerpToPage(_currentPage - 1); }
    /// Jumps to page `aPageIndex` (clamped); does not store the track.
    void SetPage(int aPageIndex);
    /// Snaps to page `aPageIndex` (clamped) and stores its track.
    void LerpToPage(int aPageIndex);
    /// The page whose position is nearest the content's now (ties: the lower index).
    int GetNearestPage() const;

    void OnBeginDrag(engine::ui::PointerEventData&) override;
    void OnDrag(engine::ui::PointerEventData&) override;
    void OnEndDrag(engine::ui::PointerEventData&) override;

private:
    engine::Vec2 ContentPosition() const;
    void SetContentPosition(engine::Vec2 position);
    void ShowArrows(int page);
};

}  // namespace game
