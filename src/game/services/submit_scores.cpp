/*
 * Derives reports from the saved state in MainVariables and sends them to the current provider.
 * The one thing it stores is the day of the last daily step, in Prefs under yearday.
 * InstallScoreSubmission connects it to saving, and the day comes from a replaceable source, with
 * the local clock as fallback.
 */
#include "game/services/submit_scores.hpp"

#include <ctime>
#include <string>

#include "engine/core/prefs.hpp"
#include "engine/services/game_services.hpp"
#include "game/progress/main_variables.hpp"
#include "game/services/game_service_ids.hpp"

namespace game {
namespace {

// A function-local static is built on first use, so setting a source does not depend on static
// initialisation order.
std::function<int()>& DaySource() {
    static std::function<int()> source;
    return source;
}

int LocalDayOfYear() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_yday counts from 0, so 1 January gives 1 and the yearday default of 0 matches no calendar
    // day.
    return local.tm_yday + 1;
}

}  // namespace

void SetDayOfYearSource(std::function<int()> source) { DaySource() = std::move(source); }
int DayOfYear() { return DaySource() ? DaySource()() : LocalDayOfYear(); }

void SubmitScores() {
    engine::services::GameServicesProvider* gs = engine::services::GameServices();
    if (!gs) return;
    using G = GameServiceIds;
    auto ignore = [](bool) {};
    auto unlock = [&](const std::string& id) {
        if (!id.empty()) gs->ReportProgress(id, 100.0, ignore);
    };
    auto step = [&](const std::string& id) {
        if (!id.empty()) gs->IncrementAchievement(id, 1, ignore);
    };

    const auto& scores = MainVariables::scoreArray;
    const int total = MainVariables::SaturatingSum(scores);
    if (!G::leaderboard_korvanta_scores.empty()) gs->ReportScore(total, G::leaderboard_korvanta_scores, ignore);

    const int day = DayOfYear();
    // Tests for a different day, not a later one, so going from day 365 to day 1 counts too.
    if (day != engine::Prefs::GetInt("yearday", 0)) {
        step(G::achievement_3_days);
        step(G::achievement_7_days);
        step(G::achievement_14_days);
        engine::Prefs::SetInt("yearday", day);
    }

    // Each tier reached is reported, not just the highest: a total of 5200 unlocks 1000, 3000 and
    // 5000.
    if (total >= 1000) {
        unlock(G::achievement_score_1000);
        if (total >= 3000) {
            unlock(G::achievement_score_3000);
            if (total >= 5000) {
                unlock(G::achievement_score_5000);
                if (total >= 10000) unlock(G::achievement_score_10000);
            }
        }
    }

    const int money = MainVariables::money;
    if (money >= 1000) unlock(G::achievement_1000_money);
    if (money >= 5000) unlock(G::achievement_5000_money);
    if (money >= 10000) unlock(G::achievement_10000_money);
    if (money >= 20000) unlock(G::achievement_20000_money);

    // Counts the positive positions; four of them unlock the tiers for 1 and 3.
    int finished = 0;
    for (int p : MainVariables::positionArray)
        if (p > 0) ++finished;
    if (finished >= 1) {
        unlock(G::achievement_finish_1);
        if (finished >= 3) {
            unlock(G::achievement_finish3);
            if (finished >= 5) {
                unlock(G::achievement_finish_5);
                if (finished >= 9) unlock(G::achievement_finish_9);
            }
        }
    }

    // The counts overlap: 10 points raise all three, 5 raise podium and second, 2 raise podium
    // alone. One win therefore unlocks the 3rd and 2nd achievements as well.
    int podium = 0, second = 0, won = 0;
    for (int points : MainVariables::pointArray) {
        if (points > 1) ++podium;
        if (points > 4) ++second;
        if (points > 9) ++won;
    }
    if (podium >= 1) unlock(G::achievement_3rd);
    if (second >= 1) unlock(G::achievement_2nd);
    if (won >= 1) {
        unlock(G::achievement_1st);
        if (won >= 9) unlock(G::achievement_win_all);
    }

    if (MainVariables::car2unlocked) unlock(G::achievement_new_car);
    if (MainVariables::car2unlocked && MainVariables::car3unlocked) unlock(G::achievement_new_car_2);
}

void InstallScoreSubmission() { MainVariables::SetSubmitScoresHook(&SubmitScores); }

}  // namespace game
