// The progress bar's layout: icons at their share of the race, lap
// separators, the start and finish rules, the vertical bar's size warning,
// placement on the screen and when the bar stays off the screen.

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/progress/race_progress.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/race/race_test_support.hpp"

namespace {

using Part = Velmora::Race_Progress::Part;
using Velmora::Race_Progress;

// No pixel data is passed, since the tests read only sizes and positions.
std::shared_ptr<engine::render::Texture> Picture(int w, int h) {
    return engine::render::Texture::FromPixels(w, h, nullptr);
}

// Sets up a horizontal bar 300 px long that begins 20 px into its control. A racer's icon is
// expected at 300 * share done + 20, minus half the icon's width. Tests change fields on progress
// or manager, run a layout call, then read the recorded pass through Parts.
class RaceProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetScreenSize(1280, 720);
        // These values are static and one test sets raceFinished, so they are reset before and
        // after each test to keep one from affecting the next.
        game::MainVariables::ResetForTests();
        engine::GameObject* o = world.CreateGameObject("_RaceManager");
        manager = o->AddComponent<Velmora::Race_Manager>();
        manager->SetEnabled(false);  // only its race values are read here
        manager->RaceLength = 1000;
        manager->RaceLaps = 1;
        progress = o->AddComponent<Race_Progress>();
        progress->ControlRotation = Velmora::eProgressRotation::Horizontal;
        progress->ControlPlacement = Velmora::eProgressPlacement::TopCenter;
        progress->ControlWidth = 400;
        progress->ControlHeight = 40;
        progress->ControlTopOffset = 16;
        progress->ProgressBarSize = 300;
        progress->ProgressOffset = {20, 10};
        progress->ProgressBarBackground = Picture(64, 12);
        progress->PlayerCompleteForeground = Picture(64, 12);
        progress->StartPointIcon = Picture(8, 20);
        progress->EndPointIcon = Picture(20, 20);
        progress->LapSeperatorIcon = Picture(4, 16);
        progress->RacerIcon = Picture(25, 25);  // odd: half rounds down to 12
        progress->RivalIcon = Picture(16, 16);
        progress->DestroyedIcon = Picture(16, 16);
        progress->PlayerIconsOffset = {0, 4};
        world.Frame(1.0 / 60.0);  // starts: finds the manager
    }
    void TearDown() override { game::MainVariables::ResetForTests(); }

    // The distance is what is still to drive, so it falls as the racer advances: 1500 left of 2000
    // is a quarter done. Racers join the manager's list in call order, and the tests rely on that
    // order when they index the icons of one kind.
    Velmora::RacerDetailPtr Racer(bool player, float distance, bool finished = false, bool destroyed = false) {
        auto r = std::make_shared<Velmora::Racer_Detail>();
        r->IsPlayer = player;
        r->RacerDistance = distance;
        r->RacerFinished = finished;
        r->RacerDestroyed = destroyed;
        manager->ListRacers->push_back(r);
        return r;
    }
    // Copies the matching entries of the latest pass in drawing order. Each layout call replaces
    // that pass, so call this again after every layout.
    std::vector<Race_Progress::Drawn> Parts(Part part) const {
        std::vector<Race_Progress::Drawn> out;
        for (const auto& d : progress->LastPass())
            if (d.part == part) out.push_back(d);
        return out;
    }

    engine::World world;
    Velmora::Race_Manager* manager = nullptr;
    Race_Progress* progress = nullptr;
};

TEST_F(RaceProgressTest, LapSeparatorsDivideTheBarIntoItsLaps) {
    for (int laps : {1, 2, 3}) {
        manager->RaceLaps = laps;
        progress->CreateHorizontalStructure();
        const auto separators = Parts(Part::LapSeparator);
        // Checked with ASSERT because the loop below indexes the list. With three laps the
        // separators are at 300 / 3 + 20 = 120 and at 220; a single lap has none.
        ASSERT_EQ(separators.size(), static_cast<size_t>(laps - 1)) << laps << " laps";
        for (int i = 1; i < laps; ++i)
            EXPECT_FLOAT_EQ(separators[i - 1].rect.x, 300.0f / laps * i + 20.0f) << laps << " laps, separator " << i;
    }
}

TEST_F(RaceProgressTest, RacersSitAtTheirShareOfTheRaceOnceItHasStarted) {
    manager->RaceLaps = 2;  // 2000 to drive
    Racer(true, 1500);            // a quarter done
    Racer(false, 500);            // three quarters
    Racer(false, 2100);           // before its first checkpoint: before the bar
    Racer(false, 1000, false, true);  // destroyed half-way
    Racer(false, -5, true);       // finished
    progress->CreateHorizontalStructure();
    // Not started: everyone still racing waits at the start.
    EXPECT_FLOAT_EQ(Parts(Part::PlayerIcon)[0].rect.x, 20.0f - 12.0f);
    EXPECT_FLOAT_EQ(Parts(Part::RivalIcon)[0].rect.x, 20.0f - 8.0f);
    EXPECT_FLOAT_EQ(Parts(Part::RivalIcon)[1].rect.x, 20.0f - 8.0f);
    EXPECT_FLOAT_EQ(Parts(Part::DestroyedIcon)[0].rect.x, 20.0f - 8.0f);
    EXPECT_TRUE(Parts(Part::PlayerFill).empty()) << "no fill before the start";

    manager->IsRaceStarted = true;
    progress->CreateHorizontalStructure();
    const auto player = Parts(Part::PlayerIcon);
    ASSERT_EQ(player.size(), 1u);
    // 1 - 1500 / 2000 = 0.25 of the bar, so 75 px; with the offset and half of the 25 px icon the
    // left edge is at 83.
    EXPECT_FLOAT_EQ(player[0].rect.x, 75.0f + 20.0f - 12.0f);
    EXPECT_FLOAT_EQ(player[0].rect.y, 4.0f);
    EXPECT_FLOAT_EQ(player[0].rect.width, 25.0f);
    const auto fill = Parts(Part::PlayerFill);
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_FLOAT_EQ(fill[0].rect.width, 75.0f);
    const auto rivals = Parts(Part::RivalIcon);
    // Three, not four: the destroyed racer is drawn as its own part and leaves the rival icons, so
    // index 2 is the finished racer.
    ASSERT_EQ(rivals.size(), 3u);
    EXPECT_FLOAT_EQ(rivals[0].rect.x, 225.0f + 20.0f - 8.0f);
    // 2100 left of 2000 is a share of -0.05, or -15 px, which puts the icon's centre at 5, left of
    // the bar's start at 20. The share is not clamped to zero here.
    EXPECT_LT(rivals[1].rect.x + 8.0f, 20.0f) << "drawn before the start of the bar";
    EXPECT_FLOAT_EQ(rivals[2].rect.x, 20.0f + 300.0f - 8.0f) << "a finished racer sits at the end";
    const auto destroyed = Parts(Part::DestroyedIcon);
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_FLOAT_EQ(destroyed[0].rect.x, 150.0f + 20.0f - 8.0f);
    // The finish marker sits at the end of the bar.
    progress->EndPointOffset = {-10, 2};
    progress->CreateHorizontalStructure();
    EXPECT_FLOAT_EQ(Parts(Part::EndMarker)[0].rect.x, 290.0f);
}

TEST_F(RaceProgressTest, WithoutARaceLengthOnlyThePlayersIconShowsAtTheStart) {
    // With no length the total is zero and a share would be 0 / 0. The player's icon falls back to
    // the start, while rivals are not drawn at all.
    manager->RaceLength = 0;
    manager->IsRaceStarted = true;
    Racer(true, 0);
    Racer(false, 0);
    progress->CreateHorizontalStructure();
    ASSERT_EQ(Parts(Part::PlayerIcon).size(), 1u);
    EXPECT_FLOAT_EQ(Parts(Part::PlayerIcon)[0].rect.x, 20.0f - 12.0f);
    EXPECT_TRUE(Parts(Part::RivalIcon).empty());
}

TEST_F(RaceProgressTest, TheBarIsCentredAtTheTopOfTheScreenItIsLaidOutFor) {
    progress->CreateHorizontalStructure();
    EXPECT_FLOAT_EQ(progress->LastPass().front().rect.x, (1280.0f - 400.0f) / 2);
    EXPECT_FLOAT_EQ(progress->LastPass().front().rect.y, 16.0f);
    // Laid out for 720 lines, on a 1920 x 1080 screen: the same place in the scaled GUI.
    engine::Application::SetScreenSize(1920, 1080);
    // The GUI scale is 1080 / 720 = 1.5, so the screen is 1920 / 1.5 = 1280 units wide and the
    // control is again at x = 440.
    progress->ReferenceHeight = 720;
    progress->CreateHorizontalStructure();
    EXPECT_FLOAT_EQ(progress->LastPass().front().rect.x, (1280.0f - 400.0f) / 2);
    // The screen size is static, so it is put back for tests that do not run this fixture's SetUp.
    engine::Application::SetScreenSize(1280, 720);
}

TEST_F(RaceProgressTest, AVerticalBarTallerThanItsControlIsShortenedOnceWithAWarning) {
    race_test::LogCapture log;
    progress->ControlRotation = Velmora::eProgressRotation::Vertical;
    progress->ControlPlacement = Velmora::eProgressPlacement::RightBottom;
    progress->ControlWidth = 60;
    progress->ControlHeight = 150;
    progress->ControlRightOffset = 16;
    progress->ControlBottomOffset = 16;
    progress->ProgressBarSize = 200;
    progress->CreateVerticalStructure();
    progress->CreateVerticalStructure();
    // The first call writes the shortened size back into ProgressBarSize. The second call then
    // finds a bar that fits, which is why the warning is counted once for two layouts.
    EXPECT_FLOAT_EQ(progress->ProgressBarSize, 130.0f);
    EXPECT_EQ(log.Count("MARLO KIT WARNING : Control Height value cannot lower then progress size!! Automaticaly adjusting!"), 1);
    const auto& group = progress->LastPass().front();
    // Right and bottom offsets are measured from the far edges: x is 1204 and y is 554.
    EXPECT_FLOAT_EQ(group.rect.x, 1280.0f - 60.0f - 16.0f);
    EXPECT_FLOAT_EQ(group.rect.y, 720.0f - 150.0f - 16.0f);
    // The bar is the horizontal picture turned a quarter turn about its foot.
    const auto bar = Parts(Part::Background);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_FLOAT_EQ(bar[0].rotation, -90.0f);
    // The rect describes the bar before it is turned, so its length on screen is found in width,
    // not height.
    EXPECT_FLOAT_EQ(bar[0].rect.width, 130.0f);
}

TEST_F(RaceProgressTest, AVerticalBarFillsFromTheBottomUp) {
    progress->ControlRotation = Velmora::eProgressRotation::Vertical;
    // High enough for the 300 px bar to keep its full length; a shortened bar would move the foot
    // that the positions below are measured from.
    progress->ControlHeight = 320;
    progress->PlayerIconsOffset = {30, 0};
    manager->IsRaceStarted = true;
    Racer(true, 250);   // three quarters done: 225 px up from the foot at 300
    Racer(false, -1, true);
    progress->CreateVerticalStructure();
    const auto player = Parts(Part::PlayerIcon);
    ASSERT_EQ(player.size(), 1u);
    // y grows downwards, so progress lowers it: 300 - 225 = 75, and less 20 the icon is at 55.
    EXPECT_FLOAT_EQ(player[0].rect.y, 0.0f + 300.0f - 225.0f - 20.0f);
    EXPECT_FLOAT_EQ(player[0].rect.x, 30.0f - 12.0f);
    EXPECT_FLOAT_EQ(Parts(Part::RivalIcon)[0].rect.y, 0.0f - 20.0f) << "a finished racer sits at the top";
}

TEST_F(RaceProgressTest, NotDrawnWhilePausedOrOnceTheResultsAreUp) {
    Racer(true, 500);
    progress->OnGUI();
    // Shows that the bar is drawn in the normal state, so the empty passes below can be put down
    // to the pause and the results. Those passes must also clear what this one recorded.
    EXPECT_FALSE(progress->LastPass().empty());
    world.time.timeScale = 0;
    progress->OnGUI();
    EXPECT_TRUE(progress->LastPass().empty());
    // Time has to run again here, or the pause alone would keep the bar away and raceFinished
    // would go untested.
    world.time.timeScale = 1.5f;
    game::MainVariables::raceFinished = true;
    progress->OnGUI();
    EXPECT_TRUE(progress->LastPass().empty());
}

// Stands outside the fixture, whose SetUp always adds a race manager.
TEST(RaceProgressAlone, WithoutARaceManagerNothingIsDrawnAndTheErrorIsSaidOnce) {
    // Created before the world so that it is already listening when the bar starts, and still
    // there when the world is torn down.
    race_test::LogCapture log;
    engine::World world;
    auto* progress = world.CreateGameObject("Bar")->AddComponent<Race_Progress>();
    progress->RacerIcon = Picture(8, 8);
    world.Frame(1.0 / 60.0);
    progress->OnGUI();
    progress->OnGUI();
    EXPECT_TRUE(progress->LastPass().empty());
    int errors = 0;
    // Each comparison adds 0 or 1. Every Error line counts, whatever its text, so a different
    // second error would fail the test too.
    for (const auto& line : log.lines) errors += line.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

}  // namespace
