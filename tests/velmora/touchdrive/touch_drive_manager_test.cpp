// The touch drive kit: the finger bank (slots taken, followed, freed, a full
// bank ignoring more fingers, the mouse as a finger), the item list in its
// fixed order with empty entries kept, and the kit's own wheel.
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "velmora/touchdrive/touch_button.hpp"
#include "velmora/touchdrive/touch_drive_manager.hpp"
#include "velmora/touchdrive/touch_wheel.hpp"

namespace {

using engine::Input;
using engine::TouchPhase;
using Velmora::TouchDriveManager;
using Velmora::TouchItemName;

class TouchDriveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Application::SetHeadless(true);
        engine::Application::SetScreenSize(960, 540);
        Input::Reset();
        kit = world.CreateGameObject("_VelmoraTouchDriveManager");
    }
    void TearDown() override {
        Input::Reset();
        engine::Log::SetQuiet(false);
    }
    /// A manager with the items named in `filled` (the others left empty).
    TouchDriveManager* MakeManager(std::initializer_list<TouchItemName> filled = {}) {
        world.BeginBuild();
        auto* m = kit->AddComponent<TouchDriveManager>();
        for (TouchItemName name : filled) {
            auto* item = world.CreateGameObject("Item", &kit->transform())->AddComponent<Velmora::TouchButton>();
            items.push_back(item);
            switch (name) {
                case TouchItemName::Wheel: m->Wheel = item; break;
                case TouchItemName::Brake: m->Brake = item; break;
                case TouchItemName::ShiftUp: m->ShiftUp = item; break;
                case TouchItemName::Misc2Button: m->Misc2Button = item; break;
                default: ADD_FAILURE() << "no reference for this item in the fixture";
            }
        }
        world.EndBuild();
        return m;
    }
    /// One frame with the touch events of `inject` (window pixels, y from the top of a 540 px screen).
    void Frame(const std::function<void()>& inject = {}) {
        Input::BeginFrame();
        if (inject) inject();
        world.Frame(1.0 / 60);
    }
    engine::World world;
    engine::GameObject* kit = nullptr;
    std::vector<Velmora::TouchButton*> items;
};

TEST_F(TouchDriveManagerTest, ASixthFingerWaitsForAFreeSlotAndALiftedFingersSlotIsResetTheNextFrame) {
    TouchDriveManager* m = MakeManager();
    ASSERT_EQ(m->TouchBank.size(), 5u);
    Frame([] {
        for (int finger = 1; finger <= 6; ++finger) Input::OnTouch(finger, TouchPhase::Began, 100.0f * finger, 440);
    });
    for (int finger = 1; finger <= 5; ++finger) {
        ASSERT_NE(m->GetTouchItem(finger), nullptr) << finger;
        EXPECT_EQ(m->GetTouchItem(finger)->Position, engine::Vec2(100.0f * finger, 100));
    }
    EXPECT_EQ(m->GetTouchItem(6), nullptr);

    // Finger 2 moves: its slot follows it and records the movement.
    Frame([] { Input::OnTouch(2, TouchPhase::Moved, 230, 430); });
    EXPECT_EQ(m->GetTouchItem(2)->Position, engine::Vec2(230, 110));
    EXPECT_EQ(m->GetTouchItem(2)->PositionDelta, engine::Vec2(30, 10));

    // Finger 3 lifts: reported as ended this frame, gone the next, and its slot is freed.
    Velmora::TouchItemData* slot3 = m->GetTouchItem(3);
    Frame([] { Input::OnTouch(3, TouchPhase::Ended, 300, 440); });
    ASSERT_EQ(slot3->ID, 3);
    EXPECT_EQ(slot3->Phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(slot3->ID, -1);
    EXPECT_EQ(slot3->Position, engine::Vec2(0, 0));
    EXPECT_EQ(slot3->PositionDelta, engine::Vec2(0, 0));
    EXPECT_EQ(slot3->Phase, TouchPhase::Ended);
    // The sixth finger, still down, takes the freed slot in the next frame.
    Frame();
    ASSERT_NE(m->GetTouchItem(6), nullptr);
    EXPECT_EQ(m->GetTouchItem(6), slot3);
    EXPECT_EQ(m->GetTouchItem(6)->Position, engine::Vec2(600, 100));
}

TEST_F(TouchDriveManagerTest, TheHeldMouseIsAStationaryFingerInTheLastSlot) {
    TouchDriveManager* m = MakeManager();
    m->EnableMouseEmulation = true;
    // A finger in another slot is left alone; mouse emulation only drives the last one.
    Frame([] { Input::OnMouseMove(400, 240); });
    EXPECT_FALSE(m->TouchBank.back().Checked);
    EXPECT_EQ(m->TouchBank.back().ID, -1);
    Frame([] { Input::OnMouseButton(1, true, 400, 240); });
    const Velmora::TouchItemData& last = m->TouchBank.back();
    EXPECT_EQ(last.Phase, TouchPhase::Stationary);
    EXPECT_EQ(last.Position, engine::Vec2(400, 300));
    // The mouse is also finger 0 on a desktop, which takes the first free slot.
    EXPECT_NE(m->GetTouchItem(0), nullptr);
}

TEST_F(TouchDriveManagerTest, TheItemListHasItsThirteenEntriesInOrderAndUnknownNamesGiveTheWheel) {
    TouchDriveManager* m = MakeManager({TouchItemName::Wheel, TouchItemName::Brake, TouchItemName::ShiftUp,
                                        TouchItemName::Misc2Button});
    ASSERT_EQ(m->TouchItems().size(), 13u);
    struct Case {
        int value;
        Velmora::TouchItemBase* expected;
    };
    const Case cases[] = {
        {0, items[0]},   // Wheel
        {2, items[1]},   // Brake
        {5, items[2]},   // ShiftUp
        {13, items[3]},  // Misc2Button sits at index 12
        {12, items[0]},  // no item has the value 12: the Wheel entry
        {99, items[0]},
        {-1, items[0]},
        {1, nullptr},    // Throttle: an empty entry keeps its place
        {11, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m->GetTouchItem(static_cast<TouchItemName>(c.value)), c.expected) << "value " << c.value;
    EXPECT_EQ(m->TouchItems()[12].Get(), items[3]);
}

TEST_F(TouchDriveManagerTest, TheKitsWheelFollowsTheFingersDirectionClampedAndDrawsFadedUntouched) {
    TouchDriveManager* m = MakeManager();
    engine::GameObject* o = world.CreateGameObject("TouchWheel", &kit->transform());
    // The position is a normalised anchor: x 0 is the left edge; y 340 / 440 puts
    // the wheel's top at the screen's top (AlignTop = 540 - 200 - y * 440 = 0).
    o->transform().SetLocalPosition({0, 340.0f / 440.0f, 0});
    auto* wheel = o->AddComponent<Velmora::TouchWheel>();
    Frame();
    EXPECT_FLOAT_EQ(wheel->TextureColorWithAlpha.a, 0.25f);
    EXPECT_EQ(wheel->touchDriveManager.Get(), m);
    // A finger straight right of the pivot (100, 100 from the wheel's top left): 90 degrees.
    Frame([] { Input::OnTouch(1, TouchPhase::Began, 190, 100); });
    EXPECT_NEAR(wheel->CurrentAngle(), 90, 1e-3);
    EXPECT_NEAR(wheel->CurrentFloat(), 90.0f / 105, 1e-5);
    EXPECT_EQ(wheel->CurrentInt(), 1);
    EXPECT_FLOAT_EQ(wheel->TextureColorWithAlpha.a, 1.0f);
    // Below and left of the pivot: past the lock, so clamped and negative.
    Frame([] { Input::OnTouch(1, TouchPhase::Moved, 20, 180); });
    EXPECT_FLOAT_EQ(wheel->CurrentAngle(), -105);
    EXPECT_FLOAT_EQ(wheel->CurrentFloat(), -1);
    EXPECT_EQ(wheel->CurrentInt(), -1);
}

}  // namespace
