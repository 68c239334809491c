// The local game services: nothing before sign-in, unknown identifiers
// refused, incremental and outright achievements, the best score, the file
// beside the save, and the overlay with every achievement's state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/local_game_services.hpp"
#include "engine/services/overlays.hpp"
#include "services_fixture.hpp"

using namespace engine;
using namespace engine::services;
using namespace engine::services::test;

namespace {

// The first name in an entry is the one the overlay uses for its rows, the second the identifier
// passed to the calls. days has 3 steps and is counted up by increments; win and rich have 0 and
// unlock outright by progress.
GameServicesConfig Config() {
    GameServicesConfig c;
    c.enabled = true;
    c.localPlayerName = "Tester";
    c.leaderboards = {{"board", "LB", "Scores"}};
    c.achievements = {{"days", "ACH_DAYS", "Three Days", "Race on 3 days.", 3},
                      {"win", "ACH_WIN", "Winner", "Win a race.", 0},
                      {"rich", "ACH_RICH", "Rich", "Hold money.", 0}};
    return c;
}

class LocalServicesTest : public ServicesFixture {
protected:
    // Calls share one file, so a second object in the same test reads what the first one saved.
    // With signIn false the services are activated but the player stays signed out.
    std::shared_ptr<LocalGameServices> Services(bool signIn = true) {
        auto gs = LocalGameServices::Create({File("services.json"), false}, Config());
        gs->Attach(world);
        gs->Activate();
        if (signIn) gs->Authenticate([](bool) {});
        return gs;
    }
    std::string Read() const {
        std::ifstream in(File("services.json"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

TEST_F(LocalServicesTest, NothingIsReportedBeforeSignInOrActivation) {
    auto gs = LocalGameServices::Create({File("services.json"), false}, Config());
    std::vector<bool> results;
    auto note = [&](bool ok) { results.push_back(ok); };
    gs->Authenticate(note);  // not activated yet
    EXPECT_FALSE(gs->IsAuthenticated());
    gs->Activate();
    gs->ReportScore(10, "LB", note);
    gs->ReportProgress("ACH_WIN", 100, note);
    gs->IncrementAchievement("ACH_DAYS", 1, note);
    // One false for the early sign-in and one for each of the three reports made while activated
    // but signed out. No frame runs in this test, so the callbacks have to answer within the
    // calls.
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(std::filesystem::exists(File("services.json")));
    gs->settings.failSignIn = true;
    gs->Authenticate(note);
    EXPECT_FALSE(gs->IsAuthenticated());
}

TEST_F(LocalServicesTest, AchievementsAndTheBestScoreAreKeptAndReadBack) {
    {
        auto gs = Services();
        std::vector<bool> results;
        auto note = [&](bool ok) { results.push_back(ok); };
        gs->IncrementAchievement("ACH_DAYS", 1, note);
        gs->IncrementAchievement("ACH_DAYS", 1, note);
        EXPECT_EQ(gs->Achievement("ACH_DAYS").steps, 2);
        EXPECT_FALSE(gs->Achievement("ACH_DAYS").unlocked);
        gs->IncrementAchievement("ACH_DAYS", 5, note);  // capped at its 3 steps
        // 2 + 5 would be 7; the count stops at 3, and reaching it unlocks. The unlock time depends
        // on the clock, so the state is compared with its own value for that field.
        EXPECT_EQ(gs->Achievement("ACH_DAYS"), (LocalGameServices::AchievementState{true, 3, gs->Achievement("ACH_DAYS").unlockedAt}));
        gs->ReportProgress("ACH_WIN", 100, note);
        gs->ReportProgress("ACH_RICH", 50, note);  // half way: still locked
        gs->ReportScore(1015, "LB", note);
        gs->ReportScore(900, "LB", note);  // a lower score does not replace the best
        gs->ReportProgress("NOPE", 100, note);
        gs->IncrementAchievement("ACH_WIN", 1, note);  // not incremental
        gs->ReportScore(5, "OTHER", note);
        // The result tells whether a report was accepted, not whether it changed anything: the
        // seven trues include the half-way progress and the lower score. The three falses are the
        // unknown achievement, the increment of an achievement without steps and the unknown
        // leaderboard.
        EXPECT_EQ(results, (std::vector<bool>{true, true, true, true, true, true, true, false, false, false}));
        EXPECT_EQ(gs->BestScore("LB"), 1015);
        EXPECT_TRUE(gs->Achievement("ACH_WIN").unlocked);
        EXPECT_FALSE(gs->Achievement("ACH_RICH").unlocked);
        EXPECT_GT(gs->Achievement("ACH_WIN").unlockedAt, 0);
        // Reporting what is already there changes nothing in the file.
        const std::string before = Read();
        gs->ReportProgress("ACH_WIN", 100, note);
        gs->ReportScore(1015, "LB", note);
        EXPECT_EQ(Read(), before);
    }
    // Saved progress is readable without signing in. ACH_DAYS and ACH_WIN make the two unlocked;
    // ACH_RICH stopped at 50.
    auto again = Services(false);
    EXPECT_EQ(again->BestScore("LB"), 1015);
    EXPECT_EQ(again->UnlockedCount(), 2);
    EXPECT_EQ(std::filesystem::status(File("services.json")).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);
}

TEST_F(LocalServicesTest, AnUnusableFileIsKeptAsideAndProgressStartsAgain) {
    // Well-formed JSON with a number where true or false belongs. The unnamed stream is destroyed
    // at the end of the statement, so the text is written out before Services() opens the file.
    std::ofstream(File("services.json")) << "{\"version\": 1, \"achievements\": {\"ACH_WIN\": {\"unlocked\": 3}}}";
    auto gs = Services();
    EXPECT_EQ(gs->UnlockedCount(), 0);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("kept as"), std::string::npos);
    int aside = 0;
    // rfind with position 0 matches only at the start of the name, so this counts files whose
    // names begin with the prefix, whatever follows it.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind("services.json.corrupt-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
    gs->ReportProgress("ACH_WIN", 100, [](bool) {});
    EXPECT_NE(Read().find("ACH_WIN"), std::string::npos);
}

TEST_F(LocalServicesTest, NumbersTheFileCannotHoldAreRefusedNotConverted) {
    // A number beyond the field's range was converted anyway (undefined
    // behaviour); such a file is unusable like any other, and kept aside.
    const char* files[] = {
        R"({"version": 1, "achievements": {"ACH_WIN": {"unlocked": true, "steps": 1e30}}})",
        R"({"version": 1, "achievements": {"ACH_WIN": {"unlocked": true, "steps": 3000000000}}})",
        R"({"version": 1, "achievements": {"ACH_WIN": {"unlocked": true, "unlocked_at": 1e300}}})",
        R"({"version": 1, "achievements": {"ACH_WIN": {"unlocked": true}}, "leaderboards": {"LB": {"best": 1e30}}})",
        R"({"version": 1e30, "achievements": {"ACH_WIN": {"unlocked": true}}})",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        // Clears away what the previous case left, its set-aside file included. problems is
        // emptied too, so that problems[0] belongs to the present case.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        problems.clear();
        std::ofstream(File("services.json")) << text;
        auto gs = Services();
        EXPECT_EQ(gs->UnlockedCount(), 0);
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems[0].find("kept as"), std::string::npos) << problems[0];
    }
}

TEST_F(LocalServicesTest, TheAchievementsScreenShowsEveryStateAndClosesByKey) {
    auto gs = Services();
    gs->IncrementAchievement("ACH_DAYS", 2, [](bool) {});
    gs->ReportProgress("ACH_WIN", 100, [](bool) {});
    gs->ShowAchievementsUI();
    Frames(1);
    EXPECT_EQ(gs->OverlayShowing(), "achievements");
    EXPECT_TRUE(ModalOverlayShowing());
    const std::string list = "GameServicesOverlay/Panel/List/Content/";
    EXPECT_EQ(TextOf(list + "days/State"), "2 / 3");
    EXPECT_EQ(TextOf(list + "win/State"), "UNLOCKED");
    EXPECT_EQ(TextOf(list + "rich/State"), "LOCKED");
    EXPECT_EQ(TextOf(list + "win/Title"), "Winner");
    EXPECT_EQ(TextOf("GameServicesOverlay/Panel/Count"), "1 of 3 unlocked");
    Key("Escape");
    EXPECT_EQ(gs->OverlayShowing(), "");
    EXPECT_FALSE(ModalOverlayShowing());

    gs->ShowLeaderboardUI("LB");
    Frames(1);
    EXPECT_EQ(gs->OverlayShowing(), "leaderboard");
    EXPECT_EQ(Click("ServicesClose"), ui::ClickResult::Clicked);
    EXPECT_EQ(gs->OverlayShowing(), "");
}

TEST_F(LocalServicesTest, NoScreenForAPlayerNotSignedIn) {
    auto gs = Services(false);
    gs->ShowAchievementsUI();
    gs->ShowLeaderboardUI("LB");
    // A frame runs first, so a screen that came up one frame late would be found too.
    Frames(1);
    EXPECT_EQ(gs->OverlayShowing(), "");
    EXPECT_EQ(world.Find("GameServicesOverlay"), nullptr);
}
