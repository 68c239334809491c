/*
 * Polls the touches each frame, turns an on-screen wheel with them and writes its angle as a
 * fraction of the lock to Main::wheelAngle. Update takes one of two branches: a held wheel follows
 * one finger, a free wheel looks for a new touch and springs back. Two vertical directions meet
 * here, since the hit rectangle counts y down from the top while touches and the centre count y
 * up. FingerAngle, SpringBack and the dead radius are shared with SteeringW.
 */
#include "game/controls/my_wheel_ui.hpp"

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "game/controls/steering_w.hpp"
#include "game/progress/main.hpp"

namespace game {

engine::ui::Rect MyWheelUi::ScreenRectTopDown(const engine::ui::RectTransform& rect) {
    const engine::ui::Rect r = rect.screenRect();
    // With y up the top edge is yMax, so on a screen 720 pixels high a rectangle from y 50 to y
    // 250 gets y = 720 - 250 = 470.
    return {r.x, static_cast<float>(engine::Application::screenHeight()) - r.yMax(), r.width, r.height};
}

engine::Vec2 MyWheelUi::Centre() const {
    // The picture's centre on screen: its rectangle's middle, wherever it is
    // anchored and whatever the canvas scale.
    const engine::ui::RectTransform* r = wheel.Get();
    return r ? r->screenRect().center() : engine::Vec2(transform().position());
}

void MyWheelUi::Start() {
    wheelBeingHeld = false;
    // The canvases are updated first so that the rectangle read next reflects the finished layout.
    engine::ui::ForceUpdateCanvases();
    if (const engine::ui::RectTransform* r = wheel.Get()) wheelPosition = ScreenRectTopDown(*r);
    screenWidth_ = engine::Application::screenWidth();
    screenHeight_ = engine::Application::screenHeight();
}

void MyWheelUi::wheelOver(int over) {
    if (over == 0 || over == 1) wheelBeingHeld = true;
}

void MyWheelUi::Update() {
    using engine::Input;
    // A resized window moves the wheel: its touch area follows.
    if (engine::Application::screenWidth() != screenWidth_ || engine::Application::screenHeight() != screenHeight_) {
        screenWidth_ = engine::Application::screenWidth();
        screenHeight_ = engine::Application::screenHeight();
        if (const engine::ui::RectTransform* r = wheel.Get()) wheelPosition = ScreenRectTopDown(*r);
    }
    const engine::Vec2 c = Centre();
    if (wheelBeingHeld) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            const engine::Touch t = Input::GetTouch(i);
            if (t.fingerId != touchId) continue;
            touchPosition = t.position;
            if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) wheelBeingHeld = false;
        }
        const float a = FingerAngle(touchPosition - c);
        if (glm::distance(touchPosition, c) > SteeringW::kDeadRadiusPixels) {
            // FingerAngle has no sign: it grows from top to bottom on both sides of the wheel.
            // Going from 80 to 90 degrees is clockwise on the right and adds 10, but anticlockwise
            // on the left and subtracts 10.
            if (touchPosition.x > c.x) wheelAngle += a - wheelTempAngle;
            else wheelAngle -= a - wheelTempAngle;
        }
        if (wheelAngle > maximumAngle) wheelAngle = maximumAngle;
        if (wheelAngle < -maximumAngle) wheelAngle = -maximumAngle;
        // Stored even inside the dead radius or at the lock, so the next difference holds only new
        // motion.
        wheelTempAngle = a;
    } else {
        const float screenHeight = static_cast<float>(engine::Application::screenHeight());
        for (int i = 0; i < Input::touchCount(); ++i) {
            const engine::Touch t = Input::GetTouch(i);
            if (t.phase != engine::TouchPhase::Began) continue;
            if (!wheelPosition.Contains({t.position.x, screenHeight - t.position.y})) continue;
            wheelBeingHeld = true;
            // Taking the finger's angle as the starting point keeps the wheel from jumping when it
            // is grabbed.
            wheelTempAngle = FingerAngle(t.position - c);
            touchId = t.fingerId;
            touchPosition = t.position;
        }
        const float before = wheelAngle;
        // At 300 degrees per second and a frame of 0.02 s the step is 6, so an angle of 4 lands on
        // 0 and the method returns. In the next frame SpringBack reports false and the 0 is
        // written out.
        if (SpringBack(wheelAngle, wheelFreeSpeed * engine::Time::deltaTime()) && wheelAngle == 0 && before != 0 &&
            std::abs(wheelFreeSpeed * engine::Time::deltaTime()) > std::abs(before))
            return;  // landed on 0: the output and the picture keep last frame's values this frame
    }
    Main::wheelAngle = wheelAngle / maximumAngle;
    if (engine::ui::RectTransform* r = wheel.Get())
        r->transform().SetRotation(engine::AngleAxis(-wheelAngle, engine::vec3::forward));
}

}  // namespace game
