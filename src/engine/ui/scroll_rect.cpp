/*
 * Scrolls a content rectangle under a viewport by writing its anchoredPosition. Drag, wheel,
 * coasting and SetNormalizedPosition work out a target and pass it to SetContentPosition, which
 * lays the content out and raises onValueChanged. CalculateOffset supplies the correction that
 * brings the content back over the view; clamping, the elastic pull and the spring are built on
 * it. Drag handlers place the content while dragging_ is set, and LateUpdate measures its speed;
 * once the flag clears, LateUpdate coasts or springs from that velocity.
 */
#include "engine/ui/scroll_rect.hpp"

#include <cmath>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine::ui {

namespace {

/// How far an elastic content gives when pulled `overStretching` past its edge.
float RubberDelta(float overStretching, float viewSize) {
    // Also keeps the division below away from zero.
    if (viewSize <= 0) return 0;
    // The result grows ever more slowly and stays below viewSize. With a view of 100, a pull of
    // 100 gives (1 - 1/1.55) × 100, about 35.5.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Sign(overStretching);
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
    const RectTransform* v = View();
    return v ? v->rect() : Rect{};
}

// Works through world corners, so a scaled or rotated content still yields an upright box in the
// viewport's space. Without a content or a view the result is an empty rectangle.
Rect ScrollRect::ContentBounds() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v) return {};
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    Vec2 mn = v->ScreenToLocal(Vec2(corners[0])), mx = mn;
    for (int i = 1; i < 4; ++i) {
        const Vec2 p = v->ScreenToLocal(Vec2(corners[i]));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    Rect b = Rect::MinMax(mn, mx);
    const Rect view = v->rect();
    // Content smaller than the view behaves as if it were as large, grown about its pivot.
    if (b.width < view.width) {
        // A content 100 wide in a view of 300 has diff 200: pivot 0.5 moves the left edge by -100,
        // while pivot 0 adds the room on the right only.
        const float diff = view.width - b.width;
        b.x -= diff * c->pivot.x;
        b.width = view.width;
    }
    if (b.height < view.height) {
        const float diff = view.height - b.height;
        b.y -= diff * c->pivot.y;
        b.height = view.height;
    }
    return b;
}

// Tests a move before it is made: delta is added to the current bounds, not to the content itself.
// With a view from 0 to 100, content from 10 to 210 gives -10. A disabled axis yields 0.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{0, 0};
    if (movementType == MovementType::Unrestricted || !content) return offset;
    const Rect b = ContentBounds();
    const Rect view = ViewBounds();
    const Vec2 mn = b.min() + delta, mx = b.max() + delta;
    if (horizontal) {
        if (mn.x > view.x) offset.x = view.x - mn.x;
        else if (mx.x < view.xMax()) offset.x = view.xMax() - mx.x;
    }
    if (vertical) {
        if (mn.y > view.y) offset.y = view.y - mn.y;
        else if (mx.y < view.yMax()) offset.y = view.yMax() - mx.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    // An unchanged position raises no event.
    if (position == c->anchoredPosition) return;
    c->anchoredPosition = position;
    // The bounds come from world corners, so the Transform has to be up to date before
    // normalizedPosition is read for the listeners.
    c->ApplyLayout();
    onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
    const Rect b = ContentBounds();
    const Rect view = ViewBounds();
    Vec2 n{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        // The length that doesn't fit in the view. A 300 high content in a 100 high view hides
        // 200; with its lower edge 50 below the view's, the position is 50 / 200 = 0.25.
        const float hidden = b.size()[axis] - view.size()[axis];
        if (hidden <= 0) n[axis] = view.min()[axis] > b.min()[axis] + 0.001f ? 1.0f : 0.0f;
        else n[axis] = (view.min()[axis] - b.min()[axis]) / hidden;
    }
    return n;
}

// The inverse of normalizedPosition: finds where the content's minimum edge has to be and shifts
// by the difference. Values outside 0..1 are not clamped and place the content past its edge.
void ScrollRect::SetNormalizedPosition(Vec2 value) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Rect b = ContentBounds();
    const Rect view = ViewBounds();
    Vec2 position = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = b.size()[axis] - view.size()[axis];
        const float wantedMin = view.min()[axis] - value[axis] * hidden;
        position[axis] += wantedMin - b.min()[axis];
    }
    SetContentPosition(position);
    velocity = {0, 0};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = world().time.unscaledDeltaTime;
    // Taken before anything moves, so the loop below sees how far out of bounds the content is at
    // the start of this step.
    const Vec2 offset = CalculateOffset({0, 0});
    if (!dragging_ && dt > 0 && (offset != Vec2(0, 0) || velocity != Vec2(0, 0))) {
        Vec2 position = c->anchoredPosition;
        const bool enabledAxis[2] = {horizontal, vertical};
        for (int axis = 0; axis < 2; ++axis) {
            if (!enabledAxis[axis]) {
                velocity[axis] = 0;
                continue;
            }
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity[axis];
                // The target is the edge itself, and speed carries over between frames, so a
                // content released while moving passes smoothly into the spring.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity,
                                            std::numeric_limits<float>::infinity(), dt);
                if (std::abs(speed) < 1) speed = 0;
                velocity[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second, however many frames that took.
                velocity[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[axis]) < 1) velocity[axis] = 0;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0;
            }
        }
        // The content hasn't moved yet, so the planned displacement is passed as the delta.
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        const Vec2 newVelocity = (c->anchoredPosition - prevPosition_) / dt;
        // Blends towards the latest speed, by 0.2 for a 0.02 s frame, so one jerky frame doesn't
        // decide the throw. Holding the pointer still lets the velocity fade before release. The
        // cap at 1 prevents overshooting on long frames.
        velocity = glm::mix(velocity, newVelocity, std::min(1.0f, dt * 10));
    }
    prevPosition_ = c->anchoredPosition;
}

// A drag cut short must not leave dragging_ set, as that would hold back coasting and the spring.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {0, 0};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v || !isActiveAndEnabled()) return;
    // Measured in the viewport's space, which stays put while the content moves under the pointer.
    pointerStartLocal_ = v->ScreenToLocal(e.position);
    contentStartPosition_ = c->anchoredPosition;
    prevPosition_ = c->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!dragging_ || !c || !v) return;
    const Vec2 pointerDelta = v->ScreenToLocal(e.position) - pointerStartLocal_;
    // Computed from the start of the drag instead of summed step by step, so resistance at an edge
    // leaves no lasting gap between pointer and content.
    Vec2 position = contentStartPosition_ + pointerDelta;
    const Vec2 offset = CalculateOffset(position - c->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect view = ViewBounds();
        // Adding the offset has put the content exactly at its edge; this lets it back out by the
        // reduced amount. An offset of -100 in a view of 100 ends about 35.5 past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentPosition(position);
}

// The velocity is kept, so the next LateUpdate can coast or spring back from it.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c || !isActiveAndEnabled()) return;
    Vec2 delta = e.scrollDelta;
    delta.y = -delta.y;  // wheel away from the user shows what is above
    if (vertical && !horizontal) {
        // A view with one axis follows the stronger wheel direction, so a sideways wheel also
        // scrolls a vertical list.
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vec2 position = c->anchoredPosition + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
    SetContentPosition(position);
}

}  // namespace engine::ui
