/*
 * Merges finger presses and named inputs into one pressed state. Pointer events count fingers and
 * set a latch, FixedUpdate turns these into _IsPressed once a frame, and Update tints the picture
 * from the result.
 */
#include "game/controls/touch_control_item.hpp"

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/graphic.hpp"

namespace game {

void TouchControlItem::OnPointerDown(engine::ui::PointerEventData&) {
    ++fingers_;
    pressSinceRequest_ = true;
    _IsPressed = true;
    if (fingers_ == 1 && onPress) onPress(true);
}

void TouchControlItem::OnPointerUp(engine::ui::PointerEventData&) {
    // A release that arrives after OnDisable has zeroed the count is ignored, so the count cannot
    // go negative.
    if (fingers_ == 0) return;
    if (--fingers_ == 0 && onPress) onPress(false);
}

void TouchControlItem::OnDisable() {
    // A control hidden mid-press (a scheme switch, the pause screen) lets go.
    if (fingers_ > 0 && onPress) onPress(false);
    fingers_ = 0;
    pressSinceRequest_ = false;
    _IsPressed = false;
}

void TouchControlItem::Update() {
    const bool held = fingers_ > 0 || _IsPressed;
    if (auto* picture = GetComponent<engine::ui::Graphic>())
        picture->tint = held ? engine::Vec4(0.68f, 0.70f, 0.74f, 1) : engine::Vec4(1);
}

void TouchControlItem::FixedUpdate() {
    using engine::Input;
    // The car asks for its inputs once a frame, in the frame's first step.
    if (engine::Time::frameCount() == refreshedFrame_) return;
    refreshedFrame_ = engine::Time::frameCount();
    bool pressed;
    if (oneShot) {
        // The latch keeps a tap that began and ended between two refreshes, which the finger count
        // alone would miss.
        pressed = pressSinceRequest_ || (!buttonName.empty() && Input::GetButtonDown(buttonName));
    } else {
        pressed = fingers_ > 0 || (!buttonName.empty() && Input::GetButton(buttonName)) ||
                  (!axisName.empty() && Input::GetAxisRaw(axisName) > 0.5f);
    }
    pressSinceRequest_ = false;
    _IsPressed = pressed;
}

}  // namespace game
