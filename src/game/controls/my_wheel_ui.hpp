#pragma once
// The on-screen steering wheel that polls the touches itself: a finger that
// begins inside the wheel's rectangle takes the wheel and is followed by its
// identifier (other fingers are ignored) until it lifts; the wheel turns by
// the finger's circular motion around its centre (not within 20 pixels of
// it), up to the maximum lock, and springs back when free. In the frame a
// finger takes the wheel, the wheel still springs back by one step.
// Main::wheelAngle gets the angle over the lock.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

class MyWheelUi : public engine::Component {
public:
    /// Maximum lock to either side, degrees.
    float maximumAngle = 70;
    /// Return-to-centre speed, degrees per second.
    float wheelFreeSpeed = 300;
    /// Current angle, degrees; positive = steer right.
    float wheelAngle = 0;
    bool wheelBeingHeld = false;
    /// The wheel's touch area: x, y of the top-left corner (y down from the top), width, height; pixels.
    engine::ui::Rect wheelPosition{};
    /// The wheel picture.
    engine::Ref<engine::ui::RectTransform> wheel;
    /// Last position of the holding finger (pixels, y up).
    engine::Vec2 touchPosition{0, 0};
    /// Identifier of the holding finger; -1 for none.
    int touchId = -1;
    /// Finger angle at the previous frame.
    float wheelTempAngle = 0;

    void Start() override;
    void Update() override;

    float GetAngle() const { return wheelAngle / maximumAngle; }
    /// Bound to a UI event: 0 or 1 marks the wheel held; other values do nothing.
    void wheelOver(int over);

    /// The screen rectangle of a layout transform, top-left origin (y down).
    static engine::ui::Rect ScreenRectTopDown(const engine::ui::RectTransform& rect);

private:
    /// The wheel's centre on screen (pixels, y up).
    engine::Vec2 Centre() const;
    int screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace game
