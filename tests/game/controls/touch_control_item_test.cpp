// The race screen's controls as items of the touch kit: a held control is
// pressed while a finger or its key holds it, a one-shot control (gears,
// reset) for exactly one input request per press however long it is held,
// and a control hidden mid-press lets go.
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "game/controls/touch_control_item.hpp"

namespace {

using engine::Input;

/// Counts the fixed steps in which the item read as pressed, the way the car's
/// input request (once a frame, in the frame's first step) would see it.
class RequestProbe : public engine::Component {
public:
    engine::Ref<game::TouchControlItem> item;
    int requests = 0, pressed = 0, lastFrame = -1;
    void FixedUpdate() override {
        if (engine::Time::frameCount() == lastFrame) return;
        lastFrame = engine::Time::frameCount();
        ++requests;
        if (item && item->IsPressed()) ++pressed;
    }
};

class TouchControlItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Application::SetHeadless(true);
        Input::Reset();
        world.time.timeScale = 1.5f;
        control = world.CreateGameObject("Control");
        item = control->AddComponent<game::TouchControlItem>();
        probe = world.CreateGameObject("Probe")->AddComponent<RequestProbe>();
        probe->item = item;
    }
    void TearDown() override { Input::Reset(); }
    void Frames(int n, const std::function<void()>& first = {}) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            if (i == 0 && first) first();
            world.Frame(1.0 / 60);
        }
    }
    engine::World world;
    engine::GameObject* control = nullptr;
    game::TouchControlItem* item = nullptr;
    RequestProbe* probe = nullptr;
    engine::ui::PointerEventData finger;
};

TEST_F(TouchControlItemTest, AOneShotControlIsPressedForOneRequestPerPressByFingerOrKey) {
    item->oneShot = true;
    item->buttonName = "ShiftUp";
    Frames(2);
    item->OnPointerDown(finger);
    Frames(30);  // held for half a second
    item->OnPointerUp(finger);
    Frames(5);
    EXPECT_EQ(probe->pressed, 1);
    Frames(1, [] { Input::OnKey("E", true); });
    Frames(30);
    Frames(1, [] { Input::OnKey("E", false); });
    EXPECT_EQ(probe->pressed, 2);
}

TEST_F(TouchControlItemTest, AHeldControlIsPressedWhileAFingerOrItsAxisHoldsIt) {
    item->axisName = "Brake";
    std::vector<bool> presses;
    item->onPress = [&](bool down) { presses.push_back(down); };
    item->OnPointerDown(finger);
    item->OnPointerDown(finger);  // a second finger on the same pedal
    Frames(10);
    EXPECT_EQ(probe->pressed, 10);
    item->OnPointerUp(finger);
    Frames(1);
    EXPECT_TRUE(item->IsPressed()) << "one finger still holds it";
    item->OnPointerUp(finger);
    Frames(1);
    EXPECT_FALSE(item->IsPressed());
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));
    Frames(1, [] { Input::OnKey("S", true); });
    EXPECT_TRUE(item->IsPressed());
    Frames(1, [] { Input::OnKey("S", false); });
    Frames(1);
    EXPECT_FALSE(item->IsPressed());
}

TEST_F(TouchControlItemTest, AControlHiddenWhileHeldLetsGo) {
    bool down = false;
    item->onPress = [&](bool d) { down = d; };
    item->OnPointerDown(finger);
    Frames(1);
    ASSERT_TRUE(down);
    control->SetActive(false);  // the pause screen hides the driving controls
    EXPECT_FALSE(down);
    EXPECT_FALSE(item->IsPressed());
    control->SetActive(true);
    item->OnPointerUp(finger);  // the finger's late release changes nothing
    Frames(1);
    EXPECT_EQ(item->fingers(), 0);
    EXPECT_FALSE(down);
}

}  // namespace
