/*
 * Turns an on-screen wheel from pointer events and provides the angle helpers that MyWheelUi also
 * uses. Start subscribes three handlers to the picture's trigger: a press records the centre and
 * the starting angle, a drag adds the change since the last event, and a release applies one last
 * drag before letting go. Update springs a free wheel back, rotates the picture and publishes the
 * angle as a fraction of the lock.
 */
#include "game/controls/steering_w.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/progress/main.hpp"

namespace game {

float FingerAngle(engine::Vec2 v) {
    const double length = std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y);
    if (length < 1e-15) return 0;
    // The cosine of the angle to straight up is v.y / length, so (3, 0) gives 90 and (0, -5) gives
    // 180. The clamp keeps a rounding error just past 1 from making acos return NaN.
    return static_cast<float>(std::acos(std::clamp(v.y / length, -1.0, 1.0)) * 57.29578);
}

bool SpringBack(float& angle, float step) {
    // Zero within a relative 1e-6 or 8 times the smallest positive float.
    if (std::abs(angle) < std::max(1e-6f * std::abs(angle), 8 * std::numeric_limits<float>::denorm_min())) return false;
    // With a step of 6 an angle of 10 goes to 4 and then to 0; copysign makes -10 go to -4 in the
    // same way.
    if (std::abs(step) > std::abs(angle)) angle = 0;
    else angle -= std::copysign(step, angle);
    return true;
}

void SteeringW::Start() {
    engine::ui::Graphic* graphic = UI_Element.Get();
    if (!graphic) return;
    rectT = graphic->rectTransform();
    engine::GameObject& target = graphic->gameObject();
    auto* trigger = target.GetComponent<engine::ui::EventTrigger>();
    if (!trigger) trigger = target.AddComponent<engine::ui::EventTrigger>();
    // The handlers keep a Ref and look it up at each event, so an event does nothing once the Ref
    // yields null.
    engine::Ref<SteeringW> self(this);
    auto bind = [self](void (SteeringW::*handler)(engine::ui::PointerEventData&)) {
        return [self, handler](engine::ui::PointerEventData& e) {
            if (SteeringW* w = self.Get()) (w->*handler)(e);
        };
    };
    trigger->Add(engine::ui::EventTriggerType::PointerDown, bind(&SteeringW::PressEvent));
    trigger->Add(engine::ui::EventTriggerType::Drag, bind(&SteeringW::DragEvent));
    trigger->Add(engine::ui::EventTriggerType::PointerUp, bind(&SteeringW::ReleaseEvent));
}

void SteeringW::PressEvent(engine::ui::PointerEventData& eventData) {
    wheelBeingHeld = true;
    engine::ui::RectTransform* r = rectT.Get();
    const engine::Vec3 centre = r ? r->transform().position() : transform().position();
    centerPoint = engine::ui::WorldToScreenPoint(eventData.pressEventCamera, centre);
    wheelPrevAngle = FingerAngle(eventData.position - centerPoint);
}

void SteeringW::DragEvent(engine::ui::PointerEventData& eventData) {
    const engine::Vec2 p = eventData.position;
    const float a = FingerAngle(p - centerPoint);
    if (glm::distance(p, centerPoint) > kDeadRadiusPixels) {
        if (p.x > centerPoint.x) wheelAngle += a - wheelPrevAngle;
        else wheelAngle -= a - wheelPrevAngle;
    }
    wheelAngle = engine::Clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    // Stored after the clamp as well, so motion beyond the lock is not saved up and turning back
    // moves the wheel at once.
    wheelPrevAngle = a;
}

void SteeringW::ReleaseEvent(engine::ui::PointerEventData& eventData) {
    DragEvent(eventData);
    wheelBeingHeld = false;
}

void SteeringW::Update() {
    if (!wheelBeingHeld) SpringBack(wheelAngle, wheelReleasedSpeed * engine::Time::deltaTime());
    if (engine::ui::RectTransform* r = rectT.Get()) r->transform().SetLocalRotation(engine::Euler(0, 0, -wheelAngle));
    Main::wheelAngle = wheelAngle / maximumSteeringAngle;
}

}  // namespace game
