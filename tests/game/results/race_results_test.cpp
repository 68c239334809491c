// The results screen: what it shows and awards when the HUD switches it on,
// when the frame and the unlock notice appear, that it awards once, and
// where each button leads.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/ads/load_interestial.hpp"
#include "game/pause/screen_fade.hpp"
#include "game/progress/main_variables.hpp"
#include "game/progress/progress_fixture.hpp"
#include "game/results/race_results.hpp"

namespace game {
namespace {

using engine::GameObject;
using MV = MainVariables;

// Runs the results screen inside a small world. SetUp builds the objects the screen refers to and
// leaves its root switched off; Open then sets track, place and time, switches the root on and
// runs one frame, which shows and awards the finish. The tests read the texts, the active flags,
// MainVariables and the saved money. Waits are measured in game time, which runs at 1.5 times
// frame time, so StepSeconds must be used rather than a count of frames at 60 per second.
class RaceResultsTest : public test::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // A frame of 1/60 s now moves game time by 0.025 s, so four seconds take 160 frames. A
        // delay counted in unscaled time would miss the checks below.
        world.time.timeScale = 1.5f;
        // These are the two scenes that the buttons lead to, registered so that a load has
        // somewhere to arrive.
        for (int scene : {2, 12})
            world.RegisterScene(scene, [scene](engine::World& w) { w.CreateGameObject("Scene" + std::to_string(scene)); });
        engine::BuildScope scope(world);
        overlay = world.CreateGameObject("_RaceHUD");
        touch = world.CreateGameObject("Touch");
        root = world.CreateGameObject("_ResultsScreen");
        results = root->AddComponent<RaceResults>();
        results->mainObject = true;
        results->screenText = overlay;
        results->touchButtons = touch;
        results->positionText = TextObject("Position");
        results->timeText = TextObject("Time");
        results->moneyText = TextObject("Prize");
        results->pointText = TextObject("Points");
        // The medals, the frame and the notice start hidden, so one that is shown later was
        // switched on by the screen.
        results->Zelts = Hidden("Zelts");
        results->Sudrabs = Hidden("Sudrabs");
        results->Bronza = Hidden("Bronza");
        results->Ramitis = Hidden("Ramitis");
        // The scene's fade overlay, as the race screen has it: hidden after fading the race in.
        GameObject* fade = world.CreateGameObject("_Fade");
        fade->AddComponent<ScreenFade>();
        fadeImage = world.CreateGameObject("Overlay", &fade->transform())->AddComponent<engine::ui::Image>();
        // Starts fully clear, so a high alpha later can only come from the darkening after a
        // button press.
        fadeImage->color = {0, 0, 0, 0};
        fade->SetActive(false);
        results->Fade = fade;
        results->trackUnlockedText = Hidden("TrackUnlocked");
        results->interestitial = root->AddComponent<LoadInterestial>();
        // The screen must stay off until Open, because switching it on is what makes it read its
        // fields and award the finish.
        root->SetActive(false);
    }
    engine::ui::Text* TextObject(const std::string& name) {
        return world.CreateGameObject(name, &root->transform())->AddComponent<engine::ui::Text>();
    }
    GameObject* Hidden(const std::string& name) {
        GameObject* o = world.CreateGameObject(name, &root->transform());
        o->SetActive(false);
        return o;
    }
    /// What the HUD does: place, time, then the screen on.
    void Open(int track, int position, const std::string& timer = "01:23:46") {
        MV::selectedTrack = track;
        // Place and timer must be in place before SetActive, since the screen works from them once
        // it is on.
        results->position = position;
        results->timer = timer;
        root->SetActive(true);
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    }
    /// Frames until `seconds` of game time have passed (1/60 s at time scale 1.5).
    void StepSeconds(double seconds) {
        // The end is fixed before stepping. The 1e-9 margin keeps a rounding error in the summed
        // time from costing one more frame: 0.1 s is exactly four frames of 0.025 s.
        const double until = world.time.time + seconds;
        while (world.time.time < until - 1e-9) Step();
    }
    std::string Line(const engine::Ref<engine::ui::Text>& t) const { return t.Get()->text; }
    // Reads the object's own flag and not its parents', so a medal can count as shown whatever the
    // state of the root.
    static bool Shown(const engine::Ref<GameObject>& o) { return o.Get()->activeSelf(); }

    engine::World world;
    GameObject* overlay = nullptr;
    GameObject* touch = nullptr;
    GameObject* root = nullptr;
    RaceResults* results = nullptr;
    engine::ui::Image* fadeImage = nullptr;
};

TEST_F(RaceResultsTest, OpeningShowsTheFinishAndAwardsIt) {
    Open(1, 2);
    EXPECT_EQ(Line(results->positionText), "POSITION: 2nd");
    EXPECT_EQ(Line(results->timeText), "time: 01:23:46");
    EXPECT_EQ(Line(results->moneyText), "PRIZE: $500");
    EXPECT_EQ(Line(results->pointText), "POINTS: 5");
    // Exactly one medal matches the place: second shows Sudrabs and leaves the other two hidden.
    EXPECT_FALSE(Shown(results->Zelts));
    EXPECT_TRUE(Shown(results->Sudrabs));
    EXPECT_FALSE(Shown(results->Bronza));
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(touch->activeSelf());
    EXPECT_TRUE(MV::raceFinished);
    EXPECT_TRUE(MV::sakumaMuzons);
    EXPECT_EQ(MV::money, 500);
    EXPECT_EQ(engine::Prefs::GetInt("money"), 500);
    // Keeps the points as they were before the award. It still holds nine zeros although this
    // finish brought 5 points.
    EXPECT_EQ(results->oldPointArray, std::vector<int>(9, 0));
}

TEST_F(RaceResultsTest, TheFrameComesAfterFourSecondsAndTheUnlockNoticeAfterSix) {
    Open(1, 1);  // 0 -> 10 points: tracks 2, 3 and 4 open
    // The checks fall at about 3.9, 4.1, 5.9 and 6.1 s. Each stands 0.1 s from its mark, which
    // leaves room for the one frame that Open has already run.
    StepSeconds(3.9);
    EXPECT_FALSE(Shown(results->Ramitis));
    StepSeconds(0.2);
    EXPECT_TRUE(Shown(results->Ramitis));
    StepSeconds(1.8);
    EXPECT_FALSE(Shown(results->trackUnlockedText));
    StepSeconds(0.2);
    EXPECT_TRUE(Shown(results->trackUnlockedText));
}

TEST_F(RaceResultsTest, PlacesFourToEightHaveNoMedalAndOpenNoTrack) {
    Open(2, 6);
    EXPECT_EQ(Line(results->positionText), "POSITION: 6th");
    EXPECT_EQ(Line(results->moneyText), "PRIZE: $30");
    EXPECT_EQ(Line(results->pointText), "POINTS: 0");
    for (auto* medal : {&results->Zelts, &results->Sudrabs, &results->Bronza}) EXPECT_FALSE(Shown(*medal));
    // Eight seconds is well past the six-second notice, so a hidden notice here means none is
    // coming, not that it is still due.
    StepSeconds(8);
    EXPECT_TRUE(Shown(results->Ramitis));
    EXPECT_FALSE(Shown(results->trackUnlockedText));
}

TEST_F(RaceResultsTest, SwitchingTheScreenOnAgainAwardsNothingMore) {
    Open(1, 1);
    // Toggles the root directly, so place and track stay as they were. A second award would bring
    // the money to 2000.
    root->SetActive(false);
    root->SetActive(true);
    Step(3);
    EXPECT_EQ(MV::money, 1000);
}

TEST_F(RaceResultsTest, AnotherInstanceDoesNothing) {
    // Only the instance marked as main may act. With the flag off, even a winning finish leaves
    // money, texts and the HUD objects untouched.
    results->mainObject = false;
    Open(1, 1);
    EXPECT_EQ(MV::money, 0);
    EXPECT_FALSE(MV::raceFinished);
    EXPECT_EQ(Line(results->positionText), "");
    EXPECT_TRUE(overlay->activeSelf());
}

struct ButtonCase {
    int id;
    int scene;  ///< where it leads; -1: nowhere
};

// Adds the button case to the same fixture, so every case gets its own world and its own finish.
class RaceResultsButtonTest : public RaceResultsTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(RaceResultsButtonTest, DarkensAsksForTheInterstitialAndLeavesAfterASecond) {
    const ButtonCase c = GetParam();
    Open(1, 3);
    // Waits until the frame has appeared at four seconds, so the button is pressed on a settled
    // screen.
    StepSeconds(4.1);
    const int before = world.ActiveScene();
    results->clickButton(c.id);
    EXPECT_EQ(Shown(results->Fade), c.scene >= 0);
    // The interstitial is scheduled for button 7 too, although that button leads nowhere and does
    // not bring up the overlay.
    EXPECT_TRUE(results->IsInvoking("showI"));
    // The three waits add up to 0.75, 0.85 and 1.05 s after the press. They place the ad request
    // between the first two and the scene change between the last two.
    StepSeconds(0.75);
    EXPECT_FALSE(Logged(engine::LogLevel::Error, "Interstitial ad is not ready yet."));
    if (c.scene >= 0) {
        EXPECT_TRUE(Shown(results->Fade)) << "the overlay stays to cover the way out";
        EXPECT_GT(fadeImage->color.a, 0.5f) << "and it goes dark";
    }
    StepSeconds(0.1);
    // No ads in this test: the interstitial says it is not ready, as it does when one has not loaded.
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Interstitial ad is not ready yet."));
    // At 0.85 s the request has gone out but the scene must still be the old one: the ad comes
    // before the way out.
    EXPECT_EQ(world.ActiveScene(), before);
    EXPECT_TRUE(MV::raceFinished);
    StepSeconds(0.2);
    EXPECT_EQ(world.ActiveScene(), c.scene >= 0 ? c.scene : before);
    // The finished flag is cleared along with the scene change, so button 7, which stays here,
    // keeps it set.
    EXPECT_EQ(MV::raceFinished, c.scene < 0);
}

INSTANTIATE_TEST_SUITE_P(Ids, RaceResultsButtonTest,
                         ::testing::Values(ButtonCase{1, 2}, ButtonCase{2, 12}, ButtonCase{7, -1}),
                         [](const auto& info) { return "Button" + std::to_string(info.param.id); });

}  // namespace
}  // namespace game
