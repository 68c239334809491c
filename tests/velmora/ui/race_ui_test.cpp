// The canvas race HUD: the countdown as the race manager runs it ("GO" after
// 1, never 0), the lap and position texts over the manager's shared list, the
// wrong-way sign, and the hand-over of the player's result to the results
// screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"
#include "velmora/race/race_test_support.hpp"
#include "velmora/ui/race_ui.hpp"

namespace Velmora {
namespace {

using engine::GameObject;
using race_test::LogCapture;
using race_test::TestTrack;
using race_test::TrackOptions;

/// A results screen that keeps what the HUD hands it, in order.
class RecordingResults : public engine::Component, public Interfaces::IRaceResults {
public:
    std::vector<std::string> calls;
    int position = 0;
    std::string timer;
    void SetPosition(int value) override {
        position = value;
        calls.push_back("position");
    }
    void SetTimer(const std::string& value) override {
        timer = value;
        calls.push_back("timer");
    }
};

/// The HUD's scene objects on a manager's object, as a scene builder makes them.
struct Hud {
    Race_UI* ui = nullptr;
    engine::ui::Text* lap = nullptr;
    engine::ui::Text* pos = nullptr;
    GameObject* countdown = nullptr;
    engine::ui::Text* countdownText = nullptr;
    GameObject* wrongSign = nullptr;
    GameObject* results = nullptr;
    RecordingResults* resultsScript = nullptr;

    std::string Countdown() const { return countdown->activeSelf() ? countdownText->text : ""; }
};

Hud AddHud(engine::World& world, GameObject& managerObject) {
    Hud h;
    h.lap = world.CreateGameObject("Lap")->AddComponent<engine::ui::Text>();
    h.pos = world.CreateGameObject("Position")->AddComponent<engine::ui::Text>();
    h.countdown = world.CreateGameObject("Countdown");
    h.countdownText = world.CreateGameObject("Text", &h.countdown->transform())->AddComponent<engine::ui::Text>();
    h.countdown->SetActive(false);
    h.wrongSign = world.CreateGameObject("WrongWay");
    h.wrongSign->SetActive(false);
    h.results = world.CreateGameObject("Results");
    h.resultsScript = h.results->AddComponent<RecordingResults>();
    h.results->SetActive(false);
    h.ui = managerObject.AddComponent<Race_UI>();
    h.ui->lapText = h.lap;
    h.ui->posText = h.pos;
    h.ui->countdownObj = h.countdown;
    h.ui->wrongSign = h.wrongSign;
    h.ui->resultsScreen = h.results;
    h.ui->resultsScript = h.resultsScript;
    return h;
}

/// A real countdown from `from` on a test track: each text as it first
/// appears, and how long "GO" was on screen (game seconds).
struct CountdownRun {
    std::vector<std::string> shown;
    double goSeconds = 0;
    bool sawZero = false;
    bool started = false;
};

CountdownRun RunCountdown(int from) {
    LogCapture log;
    CountdownRun run;
    Hud hud;
    TestTrack track(TrackOptions().NoUI(), [&](Race_Manager& m) {
        m.TimerCountdownFrom = from;
        hud = AddHud(m.world(), m.gameObject());
    });
    for (int frame = 0; frame < 400; ++frame) {
        track.Step();
        const std::string text = hud.Countdown();
        run.sawZero = run.sawZero || text == "0";
        if (!text.empty() && (run.shown.empty() || run.shown.back() != text)) run.shown.push_back(text);
        if (text == "GO") run.goSeconds += track.world.time.deltaTime;
        run.started = run.started || track.manager->IsRaceStarted;
    }
    EXPECT_FALSE(hud.countdown->activeSelf()) << "GO is put away";
    EXPECT_FALSE(hud.ui->isGoShowing);
    return run;
}

TEST(RaceUiCountdownTest, CountsThreeTwoOneThenGoForAboutNineTenthsAndNeverShowsZero) {
    const CountdownRun run = RunCountdown(3);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.shown, (std::vector<std::string>{"3", "2", "1", "GO"}));
    EXPECT_FALSE(run.sawZero);
    EXPECT_NEAR(run.goSeconds, 0.9, 0.05);
}

TEST(RaceUiCountdownTest, ACountFromFiveShowsEveryNumber) {
    const CountdownRun run = RunCountdown(5);
    EXPECT_EQ(run.shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "GO"}));
    EXPECT_FALSE(run.sawZero);
}

/// A manager that is never set up (no camera): its list and laps are the test's.
class RaceUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::BuildScope scope(world);
        managerObject = world.CreateGameObject("_RaceManager");
        manager = managerObject->AddComponent<Race_Manager>();
        manager->MoveRespawnToIgnoreLayer = false;
        hud = AddHud(world, *managerObject);
    }
    /// A record in the list; the manager orders the list by distance left.
    Racer_Detail& Add(const std::string& name, float distance, bool player = false) {
        auto r = std::make_shared<Racer_Detail>();
        r->RacerName = name;
        r->RacerDistance = distance;
        r->IsPlayer = player;
        manager->ListRacers->push_back(r);
        return *r;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    }

    LogCapture log;
    engine::World world;
    GameObject* managerObject = nullptr;
    Race_Manager* manager = nullptr;
    Hud hud;
};

TEST_F(RaceUiTest, LapAndPositionFollowTheManagerAndItsList) {
    for (float metres : {0.0f, 100.0f, 300.0f, 400.0f, 500.0f}) Add("AI", metres);
    Racer_Detail& player = Add("Player", 250, true);  // third: behind the 0 and 100 m cars
    manager->RaceLaps = 3;
    manager->RaceActiveLap = 2;
    Step();
    EXPECT_EQ(hud.lap->text, "2/3");
    EXPECT_EQ(hud.pos->text, "3/6");
    // The manager re-orders the same list object: the HUD sees it.
    player.RacerDistance = 50;
    Step();
    EXPECT_EQ(hud.pos->text, "2/6");
}

TEST_F(RaceUiTest, WithoutARecordNamedPlayerThePositionIsZero) {
    Add("AI 1", 10);
    Add("AI 2", 20, true);  // flagged as the player, but the position counter goes by name
    Step();
    EXPECT_EQ(hud.pos->text, "0/2");
}

TEST_F(RaceUiTest, TheWrongWaySignFollowsTheFlag) {
    Step();
    EXPECT_FALSE(hud.wrongSign->activeSelf());
    manager->ShowWrongWayForPlayer(true);
    Step();
    EXPECT_TRUE(hud.wrongSign->activeSelf());
    manager->ShowWrongWayForPlayer(false);
    Step();
    EXPECT_FALSE(hud.wrongSign->activeSelf());
}

TEST_F(RaceUiTest, AtTheFinishThePlayersPlaceAndTimeGoToTheResultsScreen) {
    Racer_Detail& winner = Add("AI 1", 0);
    winner.RacerFinished = true;
    Racer_Detail& player = Add("Player", 0, true);
    player.RacerFinished = true;
    player.RacerTotalTime = 83.456f;
    Add("AI 2", 300);
    Step();
    hud.ui->RaceFinished("Circuit");
    EXPECT_EQ(hud.resultsScript->position, 2);
    EXPECT_EQ(hud.resultsScript->timer, "01:23:46");
    EXPECT_EQ(hud.resultsScript->calls, (std::vector<std::string>{"position", "timer"}));
    EXPECT_TRUE(hud.results->activeSelf());
    EXPECT_FALSE(hud.ui->_ShowTimeWindow);
    EXPECT_FALSE(hud.ui->_ShowPlacementWindow);
}

TEST_F(RaceUiTest, AnUnfinishedPlayerGetsNoResultsScreen) {
    Add("AI 1", 0).RacerFinished = true;
    Add("Player", 120, true);
    Step();
    hud.ui->ShowResultsWindow();
    EXPECT_FALSE(hud.results->activeSelf());
    EXPECT_TRUE(hud.resultsScript->calls.empty());
}

TEST_F(RaceUiTest, MissingSceneObjectsAreSkipped) {
    hud.ui->lapText = nullptr;
    hud.ui->countdownObj = nullptr;
    hud.ui->resultsScreen = nullptr;
    hud.ui->resultsScript = nullptr;
    Add("Player", 0, true).RacerFinished = true;
    hud.ui->SetShowCountdownWindow(true);
    hud.ui->SetCurrentCount(0);
    Step(3);
    hud.ui->RaceFinished("Sprint");
    EXPECT_EQ(hud.pos->text, "1/1");
}

}  // namespace
}  // namespace Velmora
