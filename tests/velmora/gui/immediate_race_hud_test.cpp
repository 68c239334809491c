// The immediate-mode race HUDs run headless: the countdown with "Ready!" and
// "GO!" (never 0), the start lights' hide timer, the position without a
// player record, the phone layout's finishing-place window and result grids
// (time and speed), and the desktop layout's results window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/gui/gui_system.hpp"
#include "engine/input/input.hpp"
#include "velmora/gui/race_ui_mobile_sample.hpp"
#include "velmora/gui/race_ui_sample.hpp"
#include "velmora/race/race_test_support.hpp"

namespace Velmora {
namespace {

using race_test::LogCapture;
using race_test::TestTrack;
using race_test::TrackOptions;

/// The countdown texts of a real countdown from 3, each as it first appears;
/// the go phase is over by the end.
template <class Hud>
std::vector<std::string> CountdownTexts(const std::function<void(Hud&)>& setUp = nullptr) {
    // Filled in by the callback while the track is being constructed, so it is valid from the
    // first Step() on.
    Hud* hud = nullptr;
    // NoUI leaves out the track's own race UI, so the texts found below come from the HUD added
    // here.
    TestTrack track(TrackOptions().NoUI(), [&](Race_Manager& m) {
        m.TimerCountdownFrom = 3;
        hud = m.gameObject().AddComponent<Hud>();
        if (setUp) setUp(*hud);
    });
    auto& gui = track.world.GetSubsystem<engine::GuiSystem>();
    std::vector<std::string> shown;
    // The run has to outlast both the countdown and the go phase, because isGoShowing is checked
    // after the last frame.
    for (int frame = 0; frame < 400; ++frame) {
        track.Step();
        // A text is added only when it differs from the last one recorded, so a text shown for
        // many frames appears once. "0" and the missing-picture text are in the list to be caught
        // if they ever appear.
        for (const char* text : {"Ready!", "3", "2", "1", "0", "GO!", "MISSING TEXTURE!"})
            if (gui.WasShown(text) && (shown.empty() || shown.back() != text)) shown.push_back(text);
    }
    EXPECT_FALSE(hud->isGoShowing);
    return shown;
}

// A countdown from 3 shows "Ready!" in place of the 3, and "GO!" in place of the 0, so neither
// number may turn up in the list.
TEST(ImmediateRaceHudCountdownTest, BothLayoutsCountReadyTwoOneGoAndNeverShowZero) {
    LogCapture log;
    engine::Application::SetScreenSize(1280, 720);
    // The speed box would show a speed of "0"; it is closed here.
    EXPECT_EQ(CountdownTexts<RaceUIMobileSample>([](RaceUIMobileSample& h) { h.SetShowPlacementWIndow(false); }),
              (std::vector<std::string>{"Ready!", "2", "1", "GO!"}));
    EXPECT_EQ(CountdownTexts<RaceUISample>(), (std::vector<std::string>{"Ready!", "2", "1", "GO!"}));
}

TEST(ImmediateRaceHudCountdownTest, StartLightsStayASecondAfterTheCountAndSayWhenTheirPicturesAreMissing) {
    LogCapture log;
    engine::Application::SetScreenSize(1280, 720);
    RaceUISample* hud = nullptr;
    TestTrack track(TrackOptions().NoUI(), [&](Race_Manager& m) {
        m.TimerCountdownFrom = 3;
        hud = m.gameObject().AddComponent<RaceUISample>();
        // No pictures are assigned, so the placeholder text stands in for the lights and can be
        // followed through the GUI's record of shown texts.
        hud->CountdownWindowStyle = enumCoundownStyle::Images;
    });
    auto& gui = track.world.GetSubsystem<engine::GuiSystem>();
    double startedAt = -1, goneAt = -1;
    for (int frame = 0; frame < 400 && goneAt < 0; ++frame) {
        track.Step();
        // The first frame is left out, and the check stops at frame 60, well before the lights may
        // go.
        if (frame > 0 && frame < 60) {
            EXPECT_TRUE(gui.WasShown("MISSING TEXTURE!")) << frame;
        }
        if (startedAt < 0 && track.manager->IsRaceStarted) startedAt = track.world.time.time;
        // Takes the first frame after the start without the placeholder, which also ends the loop.
        if (startedAt >= 0 && !gui.WasShown("MISSING TEXTURE!")) goneAt = track.world.time.time;
    }
    ASSERT_GE(startedAt, 0);
    ASSERT_GE(goneAt, 0);
    // The lights outlast the start by about 0.9 s; anything from 0.84 to 0.96 s passes, which
    // leaves room for whole frames.
    EXPECT_NEAR(goneAt - startedAt, 0.9, 0.06);
}

TEST(ImmediateRaceHudPlaceTest, WithoutAPlayerRecordThePlaceIsADash) {
    LogCapture log;
    engine::Application::SetScreenSize(1280, 720);
    TestTrack track(TrackOptions().NoUI(), [&](Race_Manager& m) {
        // Without a human prefab the field is made up of three racers and no player, so the HUD
        // has a total to show but no place.
        m.HumanRacerPrefab = {};
        m.gameObject().AddComponent<RaceUIMobileSample>();
    });
    auto& gui = track.world.GetSubsystem<engine::GuiSystem>();
    track.Step(5);
    EXPECT_EQ(track.manager->ListRacers->size(), 3u);
    EXPECT_TRUE(gui.WasShown("-/3"));
}

/// A manager never set up (no camera): the list, the race type and the
/// standings are the test's. Records that are all finished keep their standings.
template <class Hud>
class ResultsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        engine::Application::SetScreenSize(1280, 720);
        gui = &world.GetSubsystem<engine::GuiSystem>();
        // Gives the Continue button a scene to load; the test for fourth place checks that it
        // becomes the active one.
        world.RegisterScene(0, [](engine::World& w) { w.CreateGameObject("Scene0"); });
        // The scope lasts until the end of SetUp, so the manager's option is set and the HUD is
        // added before the build is closed.
        engine::BuildScope scope(world);
        managerObject = world.CreateGameObject("_RaceManager");
        manager = managerObject->AddComponent<Race_Manager>();
        manager->MoveRespawnToIgnoreLayer = false;
        hud = managerObject->AddComponent<Hud>();
    }
    // Times follow from the standing: first gets 61 s, shown as 01:01.00, and second 62 s. An
    // unfinished racer gets a distance of 120 instead, which the grids show as 120m. The list
    // shares ownership of the record, so the returned reference stays valid when more racers are
    // added.
    Racer_Detail& Add(const std::string& name, int standing, bool player = false, bool finished = true) {
        auto r = std::make_shared<Racer_Detail>();
        r->RacerName = name;
        r->RacerStanding = static_cast<float>(standing);
        r->RacerFinished = finished;
        r->RacerTotalTime = 60.0f + standing;
        r->RacerDistance = finished ? -1.0f : 120.0f;
        r->IsPlayer = player;
        manager->ListRacers->push_back(r);
        return *r;
    }
    /// A frame as the finished race has it: the manager reports the finish, then the GUI pass.
    void Finish(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The finish is reported again on every frame, so the HUD must not reopen a window
            // that the player has already closed.
            hud->RaceFinished(ToString(manager->RaceType));
            world.Frame(1.0 / 60.0);
        }
    }
    bool Shown(const std::string& text) const { return gui->WasShown(text); }

    LogCapture log;
    engine::World world;
    engine::GuiSystem* gui = nullptr;
    engine::GameObject* managerObject = nullptr;
    Race_Manager* manager = nullptr;
    Hud* hud = nullptr;
};

using MobileResultsTest = ResultsFixture<RaceUIMobileSample>;

TEST_F(MobileResultsTest, APlaceOnThePodiumGetsItsWindowThenContinueOpensTheGrid) {
    Add("Player", 1, true);
    Add("AI 1", 2);
    world.Frame(1.0 / 60.0);
    Finish();
    EXPECT_TRUE(hud->_ShowResultPlacement);
    EXPECT_TRUE(Shown("Time"));
    EXPECT_TRUE(Shown("01:01.00"));
    EXPECT_FALSE(Shown("Race Results"));
    EXPECT_FALSE(hud->_showLeftWindow);
    // The click is only requested here and needs a GUI pass to take effect. Two frames give it
    // that pass and another in which the grid is drawn.
    gui->RequestClick("Continue");
    Finish(2);
    EXPECT_TRUE(hud->blnUITakeOver);
    EXPECT_FALSE(hud->_ShowResultPlacement) << "the finish reported again no longer reopens it";
    EXPECT_TRUE(Shown("Race Results"));
    EXPECT_TRUE(Shown("Total Time"));
    EXPECT_TRUE(Shown("01:02.00"));
}

TEST_F(MobileResultsTest, FourthGoesStraightToTheTimeGrid) {
    for (int i = 1; i <= 3; ++i) Add("AI " + std::to_string(i), i);
    Add("Player", 4, true);
    // The two unfinished racers differ only in RacerDestroyed: the one still driving is listed
    // with its distance, the destroyed one as DNF.
    Add("Late", 5, false, false).RacerDestroyed = false;
    Add("Out", 6, false, false).RacerDestroyed = true;
    world.Frame(1.0 / 60.0);
    Finish(2);
    EXPECT_TRUE(Shown("Race Results"));
    // The grid has a "Total Time" heading, so this check relies on WasShown comparing whole texts
    // and not parts of them.
    EXPECT_FALSE(Shown("Time")) << "the finishing-place window is skipped";
    EXPECT_TRUE(Shown("120m"));
    EXPECT_TRUE(Shown("DNF"));
    EXPECT_TRUE(gui->HadButton("Retry"));
    gui->RequestClick("Continue");
    Finish();  // the click loads the scene at the end of this frame, and the HUD goes with the old one
    EXPECT_EQ(world.ActiveScene(), 0);
}

TEST_F(MobileResultsTest, WithoutAPlayerRecordTheGridOpens) {
    // Only a computer racer is listed, so there is no player's place to announce and the
    // finishing-place window has nothing to show.
    Add("AI 1", 1);
    world.Frame(1.0 / 60.0);
    Finish(2);
    EXPECT_TRUE(Shown("Race Results"));
}

TEST_F(MobileResultsTest, TheSpeedGridSortsTheFieldByTopSpeed) {
    manager->RaceType = RaceTypeEnum::Speedtrap;
    manager->SpeedTrapMode = eSpeedTrapMode::HighestSpeed;
    // The top speeds are 120, 130, 101 and 110. Car 2 has its best in the second reading, so
    // taking only the first one would give 100 instead.
    const float speeds[4][2] = {{120, 95}, {130, 90}, {100, 101}, {110, 60}};
    for (int i = 0; i < 4; ++i) {
        Racer_Detail& r = Add("Car " + std::to_string(i), i + 1, i == 3);
        for (float s : speeds[i]) r.AddSectorSpeedAndTime({1, 0, s});
    }
    world.Frame(1.0 / 60.0);
    Finish(2);  // fourth place: no banner, on to the speed grid
    EXPECT_TRUE(hud->_showSpeedResultsGrid);
    EXPECT_TRUE(Shown("Top Speed"));
    EXPECT_TRUE(Shown("130 KMH"));
    std::vector<std::string> order;
    // The HUD sorts the manager's own list in place, so anything that reads ListRacers afterwards
    // sees the order by speed and no longer the order of arrival.
    for (const auto& r : *manager->ListRacers) order.push_back(r->RacerName);
    EXPECT_EQ(order, (std::vector<std::string>{"Car 2", "Car 3", "Car 0", "Car 1"})) << "slowest first, drawn from the end";
}

using DesktopResultsTest = ResultsFixture<RaceUISample>;

TEST_F(DesktopResultsTest, TheResultsWindowListsTimesLapsAndTheUnfinished) {
    Racer_Detail& winner = Add("Winner", 1);
    // Lap times are shown to a tenth of a second, so 40.17 becomes 00:40:2 and 41.52 becomes
    // 00:41:5, each followed by a dash.
    winner.RacerLapTimes = {40.17f, 41.52f};
    Add("Out", 2, false, false).RacerDestroyed = true;
    Add("Late", 3, false, false);
    world.Frame(1.0 / 60.0);
    // Checked before the finish as well, so that its absence later proves the time window was
    // closed and not merely never drawn.
    EXPECT_TRUE(Shown("LAP"));
    Finish();
    EXPECT_TRUE(Shown("RACE RESULTS"));
    EXPECT_TRUE(Shown("01:01:00"));
    EXPECT_TRUE(Shown("[00:40:2 - 00:41:5 - ]"));
    EXPECT_TRUE(Shown("DNF"));
    EXPECT_TRUE(Shown("120m"));
    EXPECT_FALSE(Shown("LAP")) << "the time window is closed";
}

}  // namespace
}  // namespace Velmora
