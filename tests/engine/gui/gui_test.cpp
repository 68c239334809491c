// The immediate-mode GUI run headless: buttons pressed by touches through
// windows, groups and the scaling matrix; window stacking; scripted clicks;
// skins with named styles.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui.hpp"
#include "engine/gui/gui_system.hpp"
#include "engine/input/input.hpp"

using namespace engine;

namespace {

/// A component whose GUI pass runs the test's code.
class Hud : public Component {
public:
    std::function<void()> gui;
    void OnGUI() override {
        if (gui) gui();
    }
};

class GuiTest : public ::testing::Test {
protected:
    static constexpr int kW = 1920, kH = 1080;
    void SetUp() override {
        Input::Reset();
        Application::SetScreenSize(kW, kH);
        world.GetSubsystem<GuiSystem>();
        hud = world.CreateGameObject("HUD")->AddComponent<Hud>();
    }
    void TearDown() override { Input::Reset(); }
    template <class Events>
    void Step(Events&& events) {
        Input::BeginFrame();
        events();
        world.Frame(1.0 / 60.0);
    }
    void Step() {
        Step([] {});
    }
    /// Presses and releases a finger at a screen point (pixels, y from the top).
    void Tap(float x, float y) {
        Step([&] { Input::OnTouch(1, TouchPhase::Began, x, y); });
        Step([&] { Input::OnTouch(1, TouchPhase::Ended, x, y); });
        Step();
    }
    World world;
    Hud* hud = nullptr;
};

TEST_F(GuiTest, AButtonInAScaledWindowClicksOnceWhenATouchLiftsOnIt) {
    int clicks = 0, passes = 0;
    hud->gui = [&] {
        ++passes;
        GUI::matrix = GUI::ScaleMatrix({kW / 960.0f, kH / 540.0f});
        GUI::Window(4, {610, 50, 340, 215}, [&](int id) {
            EXPECT_EQ(id, 4);
            if (GUI::Button({100, 150, 200, 50}, "Continue")) ++clicks;
        }, "");
    };
    Step();
    Step();
    EXPECT_EQ(passes, 2);
    // The button spans (710..910, 200..250) in the 960 x 540 design: twice that on screen.
    Tap(2 * 800, 2 * 225);
    EXPECT_EQ(clicks, 1);
    Tap(2 * 700, 2 * 225);  // just left of it
    Tap(2 * 800, 2 * 260);  // just below
    EXPECT_EQ(clicks, 1);

    // Pressed on it, lifted elsewhere: no click.
    Step([] { Input::OnTouch(2, TouchPhase::Began, 1600, 450); });
    Step([] { Input::OnTouch(2, TouchPhase::Moved, 100, 100); });
    Step([] { Input::OnTouch(2, TouchPhase::Ended, 100, 100); });
    Step();
    EXPECT_EQ(clicks, 1);

    // A tap that starts and ends inside one frame still clicks.
    Step([] {
        Input::OnTouch(3, TouchPhase::Began, 1600, 450);
        Input::OnTouch(3, TouchPhase::Ended, 1600, 450);
    });
    Step();
    Step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(GuiTest, GroupsOffsetAndClipTheirContentAndDisabledButtonsIgnoreTaps) {
    int inside = 0, clipped = 0, disabled = 0;
    hud->gui = [&] {
        GUI::BeginGroup({100, 100, 300, 200});
        if (GUI::Button({10, 10, 100, 40}, "Inside")) ++inside;
        if (GUI::Button({250, 150, 100, 100}, "Half out")) ++clipped;
        GUI::EndGroup();
        GUI::enabled = false;
        if (GUI::Button({1000, 100, 100, 40}, "Locked")) ++disabled;
        GUI::enabled = true;
    };
    Step();
    Tap(150, 130);  // (10..110, 10..50) inside the group at (100, 100)
    EXPECT_EQ(inside, 1);
    Tap(380, 280);  // the button's part inside the group still works
    EXPECT_EQ(clipped, 1);
    Tap(420, 320);  // its part outside the group is clipped away
    EXPECT_EQ(clipped, 1);
    Tap(1050, 120);
    EXPECT_EQ(disabled, 0);
}

TEST_F(GuiTest, TheWindowShownLaterIsOnTopUntilAnotherIsBroughtToFront) {
    std::vector<int> clicked;
    bool raiseFirst = false;
    hud->gui = [&] {
        auto window = [&](int id, float x) {
            GUI::Window(id, {x, 100, 400, 300}, [&](int) {
                if (GUI::Button({0, 0, 400, 300}, "W" + std::to_string(id))) clicked.push_back(id);
            }, "Window " + std::to_string(id));
        };
        window(1, 100);
        window(2, 300);  // overlaps window 1 on x 300..500
        if (raiseFirst) GUI::BringWindowToFront(1);
    };
    Step();
    Step();
    Tap(400, 200);
    EXPECT_EQ(clicked, std::vector<int>{2});
    Tap(150, 200);  // only window 1 there
    EXPECT_EQ(clicked, (std::vector<int>{2, 1}));
    raiseFirst = true;
    Step();
    Tap(400, 200);
    EXPECT_EQ(clicked, (std::vector<int>{2, 1, 1}));
    EXPECT_TRUE(world.GetSubsystem<GuiSystem>().WasShown("Window 2"));
}

TEST_F(GuiTest, ScriptedClicksPressTheButtonWithThatTextInTheNextPass) {
    int retry = 0, cont = 0;
    hud->gui = [&] {
        GUI::Label({0, 0, 200, 20}, "Race Results");
        if (GUI::Button({100, 900, 200, 50}, "Retry")) ++retry;
        if (GUI::Button({1500, 900, 200, 50}, "Continue")) ++cont;
    };
    Step();
    GuiSystem& gs = world.GetSubsystem<GuiSystem>();
    EXPECT_TRUE(gs.HadButton("Retry"));
    EXPECT_TRUE(gs.WasShown("Race Results"));
    EXPECT_FALSE(gs.WasShown("Lap"));
    gs.RequestClick("Continue");
    Step();
    EXPECT_EQ(cont, 1);
    EXPECT_EQ(retry, 0);
    Step();
    EXPECT_EQ(cont, 1);  // once only
    EXPECT_FALSE(gs.ClickPending());
}

TEST_F(GuiTest, SkinsResolveNamedStylesAndCallsOutsideAPassDoNothing) {
    auto skin = std::make_shared<GUISkin>();
    GUIStyle big;
    big.name = "CountDownText";
    big.fontSize = 60;
    skin->AddStyle(big);
    EXPECT_EQ(skin->GetStyle("CountDownText").fontSize, 60);
    EXPECT_EQ(&skin->GetStyle("button"), &skin->button);

    std::vector<std::string> warnings;
    Log::SetQuiet(true);
    const int sink = Log::AddSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) warnings.push_back(line);
    });
    EXPECT_EQ(&skin->GetStyle("NoSuchStyle"), &skin->label);
    Log::RemoveSink(sink);
    Log::SetQuiet(false);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("NoSuchStyle"), std::string::npos);

    // The named style of the pass's skin is used by name.
    int labelSize = 0;
    hud->gui = [&] {
        GUI::skin = skin;
        labelSize = StyleArg("CountDownText").Resolve(GUI::skin->label).fontSize;
        GUI::Label({0, 0, 100, 100}, "3", "CountDownText");
    };
    Step();
    EXPECT_EQ(labelSize, 60);
    EXPECT_TRUE(world.GetSubsystem<GuiSystem>().WasShown("3"));

    EXPECT_FALSE(GUI::Button({0, 0, 10, 10}, "Outside"));  // no pass open
}

}  // namespace
