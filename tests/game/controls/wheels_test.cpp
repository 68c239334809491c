// The two on-screen wheels: the finger's circular motion turns them up to
// the lock, a finger near the centre holds the angle without a jump when it
// leaves, they spring back when let go, and MyWheelUi follows only the finger
// that took it inside its rectangle.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/controls/my_wheel_ui.hpp"
#include "game/controls/steering_w.hpp"
#include "game/progress/main.hpp"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

constexpr float kPi = 3.14159265f;

/// A point `radius` pixels from `centre`, `degrees` clockwise from straight up (y up).
Vec2 OnCircle(Vec2 centre, float degrees, float radius) {
    const float r = degrees * kPi / 180;
    return centre + Vec2(std::sin(r), std::cos(r)) * radius;
}

class WheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Application::SetHeadless(true);
        engine::Application::SetScreenSize(800, 600);
        Input::Reset();
        game::Main::ResetForTests();
        world.time.timeScale = 1;
    }
    void TearDown() override {
        Input::Reset();
        game::Main::ResetForTests();
    }
    void Frame(const std::function<void()>& inject = {}) {
        Input::BeginFrame();
        if (inject) inject();
        world.Frame(1.0 / 60);
    }
    engine::World world;
};

class SteeringWTest : public WheelTest {
protected:
    void SetUp() override {
        WheelTest::SetUp();
        // No canvas: the wheel's centre is its object's position, in screen pixels.
        engine::GameObject* o = world.CreateGameObject("Wheel");
        o->transform().SetPosition({200, 200, 0});
        wheel = o->AddComponent<game::SteeringW>();
    }
    engine::ui::PointerEventData At(Vec2 p) {
        engine::ui::PointerEventData e;
        e.position = p;
        return e;
    }
    void Press(Vec2 p) { auto e = At(p); wheel->PressEvent(e); }
    void Drag(Vec2 p) { auto e = At(p); wheel->DragEvent(e); }
    void Release(Vec2 p) { auto e = At(p); wheel->ReleaseEvent(e); }
    const Vec2 centre{200, 200};
    game::SteeringW* wheel = nullptr;
};

TEST_F(SteeringWTest, AFingerDraggedRoundFromTheTopStopsTheWheelAtFullLock) {
    Press(OnCircle(centre, 0, 100));
    EXPECT_TRUE(wheel->wheelBeingHeld);
    for (float a = 10; a <= 170; a += 10) Drag(OnCircle(centre, a, 100));
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 110);
    Frame();
    EXPECT_FLOAT_EQ(game::Main::wheelAngle, 1);
    EXPECT_FLOAT_EQ(wheel->GetClampedValue(), 1);
    // Back near the top: the wheel comes back by the finger's 160 degrees, from its lock.
    for (float a = 160; a >= 10; a -= 10) Drag(OnCircle(centre, a, 100));
    EXPECT_NEAR(wheel->wheelAngle, -50, 1e-3);
    // On into the left half: still turning left, down to the other lock.
    for (float a = 10; a <= 90; a += 10) Drag(OnCircle(centre, -a, 100));
    EXPECT_FLOAT_EQ(wheel->wheelAngle, -110);
    Frame();
    EXPECT_FLOAT_EQ(game::Main::wheelAngle, -1);
}

TEST_F(SteeringWTest, NearTheCentreTheAngleHoldsAndLeavingTheCircleCausesNoJump) {
    Press(OnCircle(centre, 0, 100));
    Drag(OnCircle(centre, 30, 100));
    ASSERT_NEAR(wheel->wheelAngle, 30, 1e-3);
    // Inside the 20-pixel circle the finger swings round to 120 degrees: no turn.
    Drag(OnCircle(centre, 60, 15));
    Drag(OnCircle(centre, 120, 15));
    EXPECT_NEAR(wheel->wheelAngle, 30, 1e-3);
    // Out again at the same 120 degrees: only the movement from there on counts.
    Drag(OnCircle(centre, 120, 100));
    EXPECT_NEAR(wheel->wheelAngle, 30, 1e-3);
    Drag(OnCircle(centre, 130, 100));
    EXPECT_NEAR(wheel->wheelAngle, 40, 1e-3);
}

TEST_F(SteeringWTest, ReleasedAtFullLockItSpringsBackToTheCentreInAbout037Seconds) {
    Press(OnCircle(centre, 0, 100));
    for (float a = 10; a <= 120; a += 10) Drag(OnCircle(centre, a, 100));
    Release(OnCircle(centre, 120, 100));
    ASSERT_FLOAT_EQ(wheel->wheelAngle, 110);
    EXPECT_FALSE(wheel->wheelBeingHeld);
    // 300 degrees a second: 5 a frame of 1/60 s, so 22 frames (0.367 s).
    for (int i = 0; i < 21; ++i) Frame();
    EXPECT_NEAR(wheel->wheelAngle, 5, 1e-3);
    EXPECT_GT(game::Main::wheelAngle, 0);
    Frame();
    EXPECT_EQ(wheel->wheelAngle, 0);
    EXPECT_EQ(game::Main::wheelAngle, 0);
    // Held, it does not spring back.
    Press(OnCircle(centre, 0, 100));
    Drag(OnCircle(centre, 45, 100));
    Frame();
    EXPECT_NEAR(wheel->wheelAngle, 45, 1e-3);
}

class MyWheelUiTest : public WheelTest {
protected:
    void SetUp() override {
        WheelTest::SetUp();
        engine::GameObject* canvasObject = world.CreateGameObject("Canvas");
        canvasObject->AddComponent<engine::ui::Canvas>();
        canvasObject->AddComponent<engine::ui::RectTransform>()->Stretch();
        engine::GameObject* picture = world.CreateGameObject("WheelPicture", &canvasObject->transform());
        // 200 x 200 with its centre at (150, 150) from the bottom left of the 800 x 600 screen.
        auto* rect = picture->AddComponent<engine::ui::RectTransform>();
        rect->Set({0, 0}, {0.5f, 0.5f}, {200, 200}, {150, 150});
        picture->AddComponent<engine::ui::Image>();
        wheel = world.CreateGameObject("Wheel")->AddComponent<game::MyWheelUi>();
        wheel->wheel = rect;
        Frame();
    }
    /// Window pixels (y from the top) of a point `degrees` round the wheel's centre.
    static Vec2 Window(float degrees, float radius) {
        const Vec2 p = OnCircle({150, 150}, degrees, radius);
        return {p.x, 600 - p.y};
    }
    game::MyWheelUi* wheel = nullptr;
};

TEST_F(MyWheelUiTest, ItsTouchAreaIsThePicturesScreenRectangleFromTheTop) {
    EXPECT_EQ(wheel->wheelPosition, (engine::ui::Rect{50, 350, 200, 200}));
}

TEST_F(MyWheelUiTest, OnlyAFingerThatBeginsInsideTakesTheWheelAndOtherFingersAreIgnored) {
    // A finger beginning outside the rectangle, then moving onto the wheel: ignored.
    Frame([] { Input::OnTouch(1, TouchPhase::Began, 400, 300); });
    Frame([] { const Vec2 p = Window(0, 80); Input::OnTouch(1, TouchPhase::Moved, p.x, p.y); });
    EXPECT_FALSE(wheel->wheelBeingHeld);

    // Finger 2 begins on the wheel's top and turns it 40 degrees clockwise.
    Frame([] { const Vec2 p = Window(0, 80); Input::OnTouch(2, TouchPhase::Began, p.x, p.y); });
    ASSERT_TRUE(wheel->wheelBeingHeld);
    EXPECT_EQ(wheel->touchId, 2);
    Frame([] { const Vec2 p = Window(40, 80); Input::OnTouch(2, TouchPhase::Moved, p.x, p.y); });
    EXPECT_NEAR(wheel->wheelAngle, 40, 1e-3);
    EXPECT_NEAR(game::Main::wheelAngle, 40.0f / 70, 1e-5);

    // Finger 3 begins on the wheel too and swings round: the wheel stays with finger 2.
    Frame([] { const Vec2 p = Window(-30, 80); Input::OnTouch(3, TouchPhase::Began, p.x, p.y); });
    Frame([] { const Vec2 p = Window(-90, 80); Input::OnTouch(3, TouchPhase::Moved, p.x, p.y); });
    EXPECT_EQ(wheel->touchId, 2);
    EXPECT_NEAR(wheel->wheelAngle, 40, 1e-3);

    // Finger 2 past the lock, then lifted: clamped, then free and springing back.
    Frame([] { const Vec2 p = Window(100, 80); Input::OnTouch(2, TouchPhase::Moved, p.x, p.y); });
    EXPECT_FLOAT_EQ(wheel->wheelAngle, 70);
    Frame([] { const Vec2 p = Window(100, 80); Input::OnTouch(2, TouchPhase::Ended, p.x, p.y); });
    EXPECT_FALSE(wheel->wheelBeingHeld);
    Frame();
    EXPECT_NEAR(wheel->wheelAngle, 65, 1e-3);
}

}  // namespace
