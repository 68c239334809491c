/*
 * Holds the service identifiers of the achievements and the leaderboard as static strings and
 * fills them from a configuration. One table pairs each achievement's name with the string that
 * stores its identifier; Configure writes through it and AchievementConstants lists its names, so
 * the two cannot disagree. The leaderboard is outside the table and handled separately. Configure
 * has to run before the identifiers are of use.
 */
#include "game/services/game_service_ids.hpp"

#include <utility>

#include "engine/core/log.hpp"

namespace game {

// These strings start empty and are written by Configure. A new achievement needs a definition
// here and a row in the table below, or Configure will not fill it.
std::string GameServiceIds::achievement_3_days;
std::string GameServiceIds::achievement_7_days;
std::string GameServiceIds::achievement_14_days;
std::string GameServiceIds::achievement_score_1000;
std::string GameServiceIds::achievement_score_3000;
std::string GameServiceIds::achievement_score_5000;
std::string GameServiceIds::achievement_score_10000;
std::string GameServiceIds::achievement_1000_money;
std::string GameServiceIds::achievement_5000_money;
std::string GameServiceIds::achievement_10000_money;
std::string GameServiceIds::achievement_20000_money;
std::string GameServiceIds::achievement_finish_1;
std::string GameServiceIds::achievement_finish3;
std::string GameServiceIds::achievement_finish_5;
std::string GameServiceIds::achievement_finish_9;
std::string GameServiceIds::achievement_3rd;
std::string GameServiceIds::achievement_2nd;
std::string GameServiceIds::achievement_1st;
std::string GameServiceIds::achievement_win_all;
std::string GameServiceIds::achievement_new_car;
std::string GameServiceIds::achievement_new_car_2;
std::string GameServiceIds::leaderboard_korvanta_scores;

namespace {

using Entry = std::pair<const char*, std::string*>;

// The list itself is const, but its pointers lead to writable strings, which is how Configure can
// assign through it.
const std::vector<Entry>& Achievements() {
    using G = GameServiceIds;
    // Built on the first call and kept for the rest of the process. It stores addresses, not
    // copies, so later changes to the identifiers are seen through it.
    static const std::vector<Entry> list = {
        {"achievement_3_days", &G::achievement_3_days},
        {"achievement_7_days", &G::achievement_7_days},
        {"achievement_14_days", &G::achievement_14_days},
        {"achievement_score_1000", &G::achievement_score_1000},
        {"achievement_score_3000", &G::achievement_score_3000},
        {"achievement_score_5000", &G::achievement_score_5000},
        {"achievement_score_10000", &G::achievement_score_10000},
        {"achievement_1000_money", &G::achievement_1000_money},
        {"achievement_5000_money", &G::achievement_5000_money},
        {"achievement_10000_money", &G::achievement_10000_money},
        {"achievement_20000_money", &G::achievement_20000_money},
        {"achievement_finish_1", &G::achievement_finish_1},
        {"achievement_finish3", &G::achievement_finish3},
        {"achievement_finish_5", &G::achievement_finish_5},
        {"achievement_finish_9", &G::achievement_finish_9},
        {"achievement_3rd", &G::achievement_3rd},
        {"achievement_2nd", &G::achievement_2nd},
        {"achievement_1st", &G::achievement_1st},
        {"achievement_win_all", &G::achievement_win_all},
        {"achievement_new_car", &G::achievement_new_car},
        {"achievement_new_car_2", &G::achievement_new_car_2},
    };
    return list;
}

}  // namespace

// Gives the names used as configuration keys, not the identifiers, in table order; the result is
// the same before and after Configure.
const std::vector<std::string>& GameServiceIds::AchievementConstants() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, id] : Achievements()) out.push_back(name);
        return out;
    }();
    return names;
}

// Returns true only when each achievement and the leaderboard were found. A missing entry does not
// stop the loop, so one call logs all the gaps and still fills in the rest.
bool GameServiceIds::Configure(const engine::services::GameServicesConfig& config) {
    bool complete = true;
    for (const auto& [name, id] : Achievements()) {
        const auto* a = config.FindAchievement(name);
        *id = a ? a->id : std::string();
        if (!a) {
            engine::Log::Warning(std::string("GameServiceIds: no identifier for ") + name + " in the configuration");
            complete = false;
        }
    }
    const auto* board = config.FindLeaderboard("leaderboard_korvanta_scores");
    // Assigned even when the entry is missing, as with the achievements, so a second call with
    // another configuration leaves no identifier from the first.
    leaderboard_korvanta_scores = board ? board->id : std::string();
    if (!board) {
        engine::Log::Warning("GameServiceIds: no identifier for leaderboard_korvanta_scores in the configuration");
        complete = false;
    }
    return complete;
}

}  // namespace game
