#pragma once
// A draggable view onto a larger content rectangle (lists, the track
// carousel). Dragging moves the content with the pointer along the enabled
// axes; on release it keeps the velocity it had and slows down by
// decelerationRate (the fraction of velocity left after one second). With
// Elastic movement the content stretches past its edges while dragged and
// springs back; Clamped stops at the edges. Times are real (unscaled)
// seconds, so a paused game's menus still scroll.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler, public IBeginDragHandler, public IDragHandler,
                   public IEndDragHandler, public IScrollHandler {
public:
    Ref<RectTransform> content;
    /// The visible window; the object's own rectangle when not set.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the elastic spring takes to bring the content back.
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of the velocity left after one second of coasting.
    float decelerationRate = 0.135f;
    /// Canvas units per wheel step.
    float scrollSensitivity = 20;
    /// Content velocity, canvas units per second.
    Vec2 velocity{0, 0};
    /// Raised with normalizedPosition whenever the content moved.
    UiEvent<Vec2> onValueChanged;

    bool isDragging() const { return dragging_; }
    /// 0..1 along each axis: (0, 0) shows the content's lower-left edge.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void StopMovement() { velocity = {0, 0}; }

    void LateUpdate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData&) override;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;
    void OnScroll(PointerEventData&) override;

private:
    RectTransform* View() const;
    Rect ViewBounds() const;
    /// Content bounds in the viewport's space, grown to the view's size when smaller.
    Rect ContentBounds() const;
    /// How far the content must move (after moving it by `delta`) to be back inside.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 position);

    bool dragging_ = false;
    Vec2 pointerStartLocal_{0, 0};
    Vec2 contentStartPosition_{0, 0};
    Vec2 prevPosition_{0, 0};
    bool hasPrev_ = false;
};

}  // namespace engine::ui
