#pragma once
// The on-screen steering wheel driven by the UI's pointer events: a finger
// that presses the wheel picture turns it by its circular motion around the
// wheel's centre (within 20 pixels of the centre the angle holds, but the
// finger's angle is followed, so leaving the circle causes no jump), up to
// the maximum lock; let go, it springs back at a fixed angular speed. The
// picture turns to match and Main::wheelAngle gets the angle over the lock.

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/component.hpp"

namespace engine::ui {
class Graphic;
class RectTransform;
struct PointerEventData;
}  // namespace engine::ui

namespace game {

/// Unsigned angle in degrees (0..180) between the screen's up direction and `v`; 0 for a zero vector.
float FingerAngle(engine::Vec2 v);

/// Moves `angle` towards 0 by `step` (landing on 0 rather than passing it);
/// false when it was already 0.
bool SpringBack(float& angle, float step);

class SteeringW : public engine::Component {
public:
    /// The wheel picture that receives the pointer events.
    engine::Ref<engine::ui::Graphic> UI_Element;
    /// The picture's layout transform, rotated to show the angle.
    engine::Ref<engine::ui::RectTransform> rectT;
    /// The wheel's centre on screen (pixels, y up), taken at each press.
    engine::Vec2 centerPoint{0, 0};
    /// Maximum lock to either side, degrees.
    float maximumSteeringAngle = 110;
    /// Return-to-centre speed when not held, degrees per second.
    float wheelReleasedSpeed = 300;
    /// Current angle, degrees; positive = clockwise = steer right.
    float wheelAngle = 0;
    /// Finger angle at the previous event.
    float wheelPrevAngle = 0;
    bool wheelBeingHeld = false;

    /// Distance from the centre (pixels) inside which the finger does not turn the wheel.
    static constexpr float kDeadRadiusPixels = 20;

    void Start() override;
    void Update() override;

    float GetClampedValue() const { return wheelAngle / maximumSteeringAngle; }
    float GetAngle() const { return wheelAngle; }

    // --- the pointer handlers (subscribed in Start) ---
    void PressEvent(engine::ui::PointerEventData& eventData);
    void DragEvent(engine::ui::PointerEventData& eventData);
    void ReleaseEvent(engine::ui::PointerEventData& eventData);
};

}  // namespace game
