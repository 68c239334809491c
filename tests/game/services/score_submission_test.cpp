// Score submission after each save and the menu's sign-in, against a
// recording game-services provider and the identifiers of the shipped
// configuration.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/prefs.hpp"
#include "engine/services/game_services.hpp"
#include "engine/services/services_config.hpp"
#include "game/progress/main_variables.hpp"
#include "game/services/game_service_ids.hpp"
#include "game/services/play_services.hpp"
#include "game/services/submit_scores.hpp"
#include "game/progress/progress_fixture.hpp"

namespace {

using game::GameServiceIds;
using game::MainVariables;
using V = std::vector<std::string>;

/// Writes down every call, by the game's constant names where it can.
struct Recorder : engine::services::GameServicesProvider {
    // Holds the calls in the order they arrive, as readable lines that tests compare whole.
    // Sign-ins are not among them; they are counted separately.
    V calls;
    int signIns = 0;
    bool signInWorks = true;
    // Looks the identifier up in the configuration and returns its constant name. One that is
    // neither a listed achievement nor the leaderboard comes back with a leading question mark,
    // which a test below searches for.
    std::string Name(const std::string& id) const {
        for (const auto& a : config.achievements)
            if (a.id == id) return a.constant;
        return id == GameServiceIds::leaderboard_korvanta_scores ? "leaderboard" : "?" + id;
    }
    void Activate() override { calls.push_back("activate"); }
    // Answers within the call itself, so a test can check the signed-in flag on the next line
    // without waiting.
    void Authenticate(std::function<void(bool)> done) override {
        ++signIns;
        done(signInWorks);
    }
    // Answers yes at all times, so being signed in or out is decided in these tests by
    // MainVariables::playServicesLoggedIn.
    bool IsAuthenticated() const override { return true; }
    void ReportScore(int64_t score, const std::string& id, std::function<void(bool)> done) override {
        calls.push_back("score " + Name(id) + " " + std::to_string(score));
        done(true);
    }
    void IncrementAchievement(const std::string& id, int steps, std::function<void(bool)> done) override {
        calls.push_back("step " + Name(id) + " " + std::to_string(steps));
        done(true);
    }
    void ReportProgress(const std::string& id, double percent, std::function<void(bool)> done) override {
        // Full progress of exactly 100 is written as an unlock, which lets the tests tell it from
        // partial progress.
        calls.push_back((percent == 100.0 ? "unlock " : "progress ") + Name(id));
        done(true);
    }
    void ShowAchievementsUI() override { calls.push_back("achievements screen"); }
    void ShowLeaderboardUI(const std::string& id) override { calls.push_back("leaderboard screen " + Name(id)); }
    // Must be filled in before the first reported call, because Name finds its constants here.
    engine::services::GameServicesConfig config;
};

// Puts the recorder in the place of the game services and follows a save from end to end:
// writeMemory saves the progress, the installed submission turns the state into reports, and the
// recorder writes them down. The configuration, the provider and the day source are all set before
// a test saves anything.
class ScoreSubmissionTest : public game::test::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        recorder = std::make_shared<Recorder>();
        recorder->config = engine::services::ServicesConfig::Load(engine::services::ServicesConfig::DefaultPath()).gameServices;
        // Stops the test at once if the configuration lacks an identifier, since the expected
        // lists would then mean nothing.
        ASSERT_TRUE(GameServiceIds::Configure(recorder->config));
        engine::services::SetGameServicesProvider(recorder);
        game::InstallScoreSubmission();
        // Reads the day when asked rather than now, so a test moves to the next day just by
        // changing the field.
        game::SetDayOfYearSource([this] { return day; });
    }
    void TearDown() override {
        // The day source points into this fixture, so it has to be taken out before the fixture is
        // destroyed. The provider is static as well and would otherwise stay for later tests.
        game::SetDayOfYearSource({});
        engine::services::SetGameServicesProvider(nullptr);
        ProgressTest::TearDown();
    }
    /// Saves as the game does and returns what reached the service.
    V Save() {
        // Clears first, so the result holds the calls of this one save and nothing from earlier
        // ones.
        recorder->calls.clear();
        MainVariables::writeMemory();
        return recorder->calls;
    }
    /// The state after a first race on track 1, won from a fresh start.
    void FirstWinOnTrack1() {
        MainVariables::scoreArray[0] = 1015;
        MainVariables::pointArray[0] = MainVariables::pointBonusArray[0];
        MainVariables::positionArray[0] = 1;
        // The start money plus the prize for first place on track 1, as a real first win would
        // leave it.
        MainVariables::money = 1000 + MainVariables::moneyBonusArray[0][0];  // a fresh game starts with 1000
    }
    std::shared_ptr<Recorder> recorder;
    int day = 120;
};

TEST_F(ScoreSubmissionTest, AFirstWinReportsTheScoreTheDayAndItsAchievements) {
    MainVariables::playServicesLoggedIn = true;
    FirstWinOnTrack1();
    // The list below has only the 1000 money achievement. At 5000 another would be due, so this
    // guards the list against a change in the prize table.
    ASSERT_LT(MainVariables::money, 5000);
    // Order matters in this comparison: the score, then the daily steps, then the unlocks. A first
    // place also unlocks the achievements for third and second.
    const V win = {"score leaderboard 1015",
                   "step achievement_3_days 1",
                   "step achievement_7_days 1",
                   "step achievement_14_days 1",
                   "unlock achievement_score_1000",
                   "unlock achievement_1000_money",
                   "unlock achievement_finish_1",
                   "unlock achievement_3rd",
                   "unlock achievement_2nd",
                   "unlock achievement_1st"};
    EXPECT_EQ(Save(), win);
    EXPECT_EQ(engine::Prefs::GetInt("yearday"), 120);
    // The same day again: every unlock again, no daily steps.
    V sameDay = win;
    // Removes entries 1 to 3, the three daily steps, and leaves the score and the six unlocks.
    sameDay.erase(sameDay.begin() + 1, sameDay.begin() + 4);
    EXPECT_EQ(Save(), sameDay);
    // The saved day is 120, so 121 counts as a new day and each of the three daily achievements
    // gets one more step.
    day = 121;
    EXPECT_EQ(Save(), win);
}

TEST_F(ScoreSubmissionTest, NothingIsReportedWhileSignedOut) {
    FirstWinOnTrack1();
    EXPECT_TRUE(Save().empty());
    // The day is not marked as used while signed out, so signing in later on the same day can
    // still bring its daily steps.
    EXPECT_FALSE(engine::Prefs::HasKey("yearday"));
    EXPECT_EQ(engine::Prefs::GetInt("money"), MainVariables::money) << "the save itself still happens";
}

TEST_F(ScoreSubmissionTest, ThresholdsAndCarsReportExactlyTheirAchievements) {
    MainVariables::playServicesLoggedIn = true;
    engine::Prefs::SetInt("yearday", day);  // no daily steps in these cases
    struct Case {
        const char* what;
        std::function<void()> state;
        // The set is compared for equality, so an achievement too many fails a case just as a
        // missing one does.
        std::set<std::string> unlocks;
    };
    const Case cases[] = {
        {"car 3 alone", [] { MainVariables::car3unlocked = true; }, {}},
        {"car 2 alone", [] { MainVariables::car2unlocked = true; }, {"achievement_new_car"}},
        {"both cars", [] { MainVariables::car2unlocked = MainVariables::car3unlocked = true; },
         {"achievement_new_car", "achievement_new_car_2"}},
        {"just short of 1000", [] { MainVariables::money = 999; }, {}},
        {"1000 exactly", [] { MainVariables::money = 1000; }, {"achievement_1000_money"}},
        {"rich", [] { MainVariables::money = 20000; },
         {"achievement_1000_money", "achievement_5000_money", "achievement_10000_money", "achievement_20000_money"}},
        {"third on five tracks with 5000",
         [] {
             // Without money, a money achievement in this case could not be explained by the
             // finishes.
             MainVariables::money = 0;
             for (int t = 0; t < 5; ++t) {
                 MainVariables::positionArray[t] = 3;
                 MainVariables::pointArray[t] = 2;
                 // Five scores of 1000 add up to exactly 5000, so the 5000 achievement is met on
                 // the boundary. Five finished tracks reach the marks for 1, 3 and 5 but not for
                 // 9.
                 MainVariables::scoreArray[t] = 1000;
             }
         },
         {"achievement_finish_1", "achievement_finish3", "achievement_finish_5", "achievement_3rd",
          "achievement_score_1000", "achievement_score_3000", "achievement_score_5000"}},
        {"won everywhere",
         [] {
             MainVariables::money = 0;
             for (int t = 0; t < 9; ++t) {
                 MainVariables::positionArray[t] = 1;
                 MainVariables::pointArray[t] = 10;
                 // Nine scores of 1200 make 10800, which passes 10000, while no single track comes
                 // near it: the achievements go by the sum.
                 MainVariables::scoreArray[t] = 1200;
             }
         },
         {"achievement_finish_1", "achievement_finish3", "achievement_finish_5", "achievement_finish_9",
          "achievement_3rd", "achievement_2nd", "achievement_1st", "achievement_win_all", "achievement_score_1000",
          "achievement_score_3000", "achievement_score_5000", "achievement_score_10000"}},
    };
    for (const Case& c : cases) {
        MainVariables::ResetForTests();
        // Set again after each reset. A signed-out save reports nothing, and the cases that expect
        // nothing would then pass for the wrong reason.
        MainVariables::playServicesLoggedIn = true;
        // A fresh game starts with 1000, which by itself would unlock the 1000 money achievement
        // in each case.
        MainVariables::money = 0;
        c.state();
        std::set<std::string> unlocks;
        // Only the unlocks are kept, without their prefix. The score line, which goes with a save
        // as well, is not part of these cases.
        for (const std::string& call : Save())
            if (call.rfind("unlock ", 0) == 0) unlocks.insert(call.substr(7));
        EXPECT_EQ(unlocks, c.unlocks) << c.what;
    }
}

TEST_F(ScoreSubmissionTest, SignInHappensOncePerProcessAndTheButtonsSignInWhenNeeded) {
    game::PlayServices::Activate();
    recorder->signInWorks = false;
    game::PlayServices::SignInOnFirstMenu();
    EXPECT_FALSE(MainVariables::playServicesLoggedIn) << "a failed sign-in changes nothing";
    game::PlayServices::SignInOnFirstMenu();  // the menu again, same process
    // The one automatic attempt is used up even when it fails, so returning to the menu does not
    // ask the player again.
    EXPECT_EQ(recorder->signIns, 1);

    game::PlayServices::ShowAchievements();  // not signed in: signs in instead
    // A tap on a button is not bound by that limit: it tries again each time the player is signed
    // out.
    EXPECT_EQ(recorder->signIns, 2);
    recorder->signInWorks = true;
    game::PlayServices::ShowLeaderboard();
    EXPECT_EQ(recorder->signIns, 3);
    EXPECT_TRUE(MainVariables::playServicesLoggedIn);
    // The tap that signs in successfully still opens nothing. The player has to tap again, and
    // only then does a screen come up.
    EXPECT_EQ(recorder->calls, (V{"activate"})) << "no screen opens on the tap that signs in";
    game::PlayServices::ShowAchievements();
    game::PlayServices::ShowLeaderboard();
    EXPECT_EQ(recorder->signIns, 3);
    EXPECT_EQ(recorder->calls, (V{"activate", "achievements screen", "leaderboard screen leaderboard"}));
}

TEST_F(ScoreSubmissionTest, IdentifiersComeFromTheConfigurationAndAMissingOneIsNeverReported) {
    std::set<std::string> ids;
    for (const std::string* id : {&GameServiceIds::achievement_3_days, &GameServiceIds::achievement_finish3,
                                  &GameServiceIds::achievement_new_car_2, &GameServiceIds::leaderboard_korvanta_scores})
        ids.insert(*id);
    // Four different values show that no two of these constants were filled from the same entry.
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(GameServiceIds::achievement_finish3, recorder->config.FindAchievement("achievement_finish3")->id);
    EXPECT_EQ(GameServiceIds::AchievementConstants().size(), 21u);

    // Changes a copy. The recorder keeps the full configuration, so it can still name each
    // identifier that is properly set up.
    auto config = recorder->config;
    std::erase_if(config.achievements, [](const auto& a) { return a.constant == "achievement_1st"; });
    // A missing entry makes Configure return false, yet the other identifiers stay usable, as the
    // last check shows.
    EXPECT_FALSE(GameServiceIds::Configure(config));
    // SetUp had already filled this one in, so Configure must clear it and not leave the earlier
    // value standing.
    EXPECT_TRUE(GameServiceIds::achievement_1st.empty());
    MainVariables::playServicesLoggedIn = true;
    FirstWinOnTrack1();
    for (const std::string& call : Save()) EXPECT_EQ(call.find("?"), std::string::npos) << call;
    // This is the second save of the day, so the daily steps are gone: the score and the five
    // unlocks left without the first-place one make six.
    EXPECT_EQ(Save().size(), 6u) << "the other unlocks and the score still go";
}

}  // namespace
