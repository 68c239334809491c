// Input state as the platform feeds it: smoothed named axes from keys and pad,
// button edges per frame, touch phases across frames, the mouse as finger 0,
// and the desktop's virtual tilt.
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Application::SetScreenSize(800, 600);
    }
    void TearDown() override { Input::Reset(); }
    /// One platform frame: BeginFrame, the events, then the world's frame.
    template <class Events>
    void Step(Events&& events) {
        Input::BeginFrame();
        events();
        world.Frame(kFrame);
    }
    void Step() {
        Step([] {});
    }
    World world;
};

TEST_F(InputTest, KeyboardAxesRampInAndOutAtTheirOwnRatesAndSnapOnReversal) {
    // Throttle: 4 units a second in, 6 back; Vertical keeps the default 3.
    Step([] { Input::OnKey("W", true); });
    EXPECT_NEAR(Input::GetAxis("Throttle"), 4 * kFrame, 1e-5);
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 3 * kFrame, 1e-5);  // W also drives Vertical
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_NEAR(Input::GetAxis("Throttle"), 0.4f, 1e-4);  // six frames of 1/60 s
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(Input::GetAxis("Throttle"), 1.0f);
    Step([] { Input::OnKey("W", false); });
    EXPECT_NEAR(Input::GetAxis("Throttle"), 1 - 6 * kFrame, 1e-5);
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 0.0f);

    // Steering like a stick: a tap of three frames is a small correction that
    // centres twice as fast as it came; a hold reaches full lock in 0.4 s.
    Step([] { Input::OnKey("Right", true); });
    Step();
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3 * 2.5f * kFrame, 1e-5);
    Step([] { Input::OnKey("Right", false); });
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3 * 2.5f * kFrame - 5 * kFrame, 1e-5);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Step([] { Input::OnKey("Right", true); });
    for (int i = 0; i < 22; ++i) Step();
    EXPECT_LT(Input::GetAxis("Horizontal"), 1.0f);
    Step();
    Step();
    ASSERT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    // Full right, then left: the value jumps to 0 and heads left from there.
    Step([] {
        Input::OnKey("Right", false);
        Input::OnKey("Left", true);
    });
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -2.5f * kFrame, 1e-5);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
}

TEST_F(InputTest, AxesKeepTimeWhenNobodyReadsThemAndWhileTheGameIsPaused) {
    world.time.timeScale = 0;  // the pause screen: real time still passes
    Step([] { Input::OnKey("d", true); });
    for (int i = 0; i < 11; ++i) Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4);
}

TEST_F(InputTest, AHeldKeySteersWhileThePadStickRestsAndTheStickWinsWhenPushedFurther) {
    // A pad connected with its stick at rest (inside the dead zone).
    Step([] {
        Input::OnGamepadAxis(0, 0.05f);
        Input::OnKey("Left", true);
    });
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    // Released: the key's value ramps out and the resting stick reads 0.
    Step([] { Input::OnKey("Left", false); });
    for (int i = 0; i < 15; ++i) Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // A key held a little while and the stick pushed further: the larger wins.
    Step([] { Input::OnKey("Right", true); });
    Step([] { Input::OnGamepadAxis(0, 0.8f); });
    EXPECT_NEAR(Input::GetAxis("Horizontal"), (0.8f - Input::kPadDeadZone) / (1 - Input::kPadDeadZone), 1e-4);
}

TEST_F(InputTest, PadSticksAndTriggersPassTheirDeadZone) {
    struct Case {
        int axis;
        float value;
        const char* name;
        float expected;
    };
    const Case cases[] = {
        {5, 1.0f, "Throttle", 1.0f},
        {5, 0.1f, "Throttle", 0.0f},                   // inside the dead zone
        {5, 0.575f, "Throttle", 0.5f},                 // rescaled past the dead zone
        {4, 0.575f, "Brake", 0.5f},
        {0, -1.0f, "Horizontal", -1.0f},
        {1, -1.0f, "Vertical", 1.0f},                  // stick up is +
    };
    for (const Case& c : cases) {
        Input::Reset();
        Step([&] { Input::OnGamepadAxis(c.axis, c.value); });
        EXPECT_NEAR(Input::GetAxis(c.name), c.expected, 1e-4) << c.name << " " << c.value;
        EXPECT_NEAR(Input::GetAxisRaw(c.name), c.expected, 1e-4) << c.name;
    }
    // Keys and pad together: the larger magnitude wins.
    Input::Reset();
    Step([] {
        Input::OnGamepadAxis(0, 0.4f);
        Input::OnKey("Left", true);
    });
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
}

TEST_F(InputTest, ButtonsReportTheirEdgesOnlyInTheFrameTheyHappen) {
    Step([] { Input::OnKey("e", true); });  // SDL says "E"; names compare without case
    EXPECT_TRUE(Input::GetButtonDown("ShiftUp"));
    EXPECT_TRUE(Input::GetButton("ShiftUp"));
    EXPECT_TRUE(Input::GetKeyDown("E"));
    EXPECT_TRUE(Input::anyKeyDown());
    Step();
    EXPECT_FALSE(Input::GetButtonDown("ShiftUp"));
    EXPECT_TRUE(Input::GetButton("ShiftUp"));
    EXPECT_FALSE(Input::anyKeyDown());
    Step([] { Input::OnKey("E", false); });
    EXPECT_TRUE(Input::GetButtonUp("ShiftUp"));
    EXPECT_FALSE(Input::GetButton("ShiftUp"));
    Step();
    EXPECT_FALSE(Input::GetButtonUp("ShiftUp"));

    // A pad button, pressed and released inside one frame, still shows its press.
    Step([] {
        Input::OnGamepadButton(10, true);
        Input::OnGamepadButton(10, false);
    });
    EXPECT_TRUE(Input::GetButtonDown("ShiftUp"));
    EXPECT_TRUE(Input::GetButtonUp("ShiftUp"));
    EXPECT_FALSE(Input::GetButton("ShiftUp"));

    EXPECT_FALSE(Input::GetButton("NoSuchButton"));
    EXPECT_EQ(Input::GetAxis("NoSuchAxis"), 0.0f);
}

TEST_F(InputTest, TouchPhasesAdvanceOverFramesWithYFromTheBottom) {
    Step([] { Input::OnTouch(3, TouchPhase::Began, 100, 150); });
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vec2(100, 450));
    EXPECT_TRUE(Input::TouchPressedThisFrame(3));

    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::TouchPressedThisFrame(3));

    Step([] {
        Input::OnTouch(3, TouchPhase::Moved, 110, 140);
        Input::OnTouch(3, TouchPhase::Moved, 120, 130);
    });
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vec2(120, 470));
    EXPECT_EQ(t.deltaPosition, Vec2(20, 20));  // both moves of the frame
    EXPECT_EQ(t.rawPosition, Vec2(100, 450));

    Step([] { Input::OnTouch(5, TouchPhase::Began, 10, 10); });
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

    Step([] { Input::OnTouch(3, TouchPhase::Ended, 120, 130); });
    ASSERT_NE(Input::FindTouch(3), nullptr);
    EXPECT_EQ(Input::FindTouch(3)->phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);

    // Down and up in one frame: seen as pressed and ended, gone the next frame.
    Step([] {
        Input::OnTouch(7, TouchPhase::Began, 1, 1);
        Input::OnTouch(7, TouchPhase::Ended, 1, 1);
    });
    EXPECT_TRUE(Input::TouchPressedThisFrame(7));
    EXPECT_EQ(Input::FindTouch(7)->phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::FindTouch(7), nullptr);
}

TEST_F(InputTest, TheLeftMouseButtonIsFingerZeroOnADesktop) {
    Step([] { Input::OnMouseMove(50, 60); });
    EXPECT_EQ(Input::touchCount(), 0);  // hovering is no touch
    EXPECT_EQ(Input::mousePosition(), Vec2(50, 540));
    Step([] { Input::OnMouseButton(1, true, 50, 60); });
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Step([] { Input::OnMouseMove(80, 60); });
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(30, 0));
    Step([] { Input::OnMouseButton(1, false, 80, 60); });
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // The right button is a mouse button only.
    Step([] { Input::OnMouseButton(3, true, 10, 10); });
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SteeringKeysTiltTheVirtualDeviceAndASensorReadingPassesThrough) {
    Step();
    EXPECT_EQ(Input::acceleration(), Vec3(0, 0, -1));
    Step([] { Input::OnKey("D", true); });
    const float early = Input::acceleration().x;
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.1f);  // smooth: 3 degrees after one frame
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_NEAR(Input::acceleration().x, 1.0f, 1e-4);  // 90 degrees: 1 g sideways
    EXPECT_NEAR(Input::acceleration().z, 0.0f, 1e-4);
    Step([] { Input::OnKey("D", false); });
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_NEAR(Input::acceleration().x, 0.0f, 1e-5);
    EXPECT_NEAR(Input::acceleration().z, -1.0f, 1e-5);

    Step([] { Input::OnAccelerometer(0.6f, 0.1f, -0.8f); });
    EXPECT_EQ(Input::acceleration(), Vec3(0.6f, 0.1f, -0.8f));
    Step([] { Input::OnKey("A", true); });
    EXPECT_LT(Input::acceleration().x, 0.6f);  // tilting left from the reading
}

}  // namespace
