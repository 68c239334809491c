#pragma once
// The game-services identifiers: the 21 achievements and the leaderboard,
// named by the game's constants. The values are the game's account on the
// service and come from the configuration (assets/config/platform.json);
// Configure fills them at start-up. An identifier missing from the
// configuration stays empty, is logged, and is never reported.

#include <string>
#include <vector>

#include "engine/services/services_config.hpp"

namespace game {

class GameServiceIds {
public:
    static std::string achievement_3_days;
    static std::string achievement_7_days;
    static std::string achievement_14_days;
    static std::string achievement_score_1000;
    static std::string achievement_score_3000;
    static std::string achievement_score_5000;
    static std::string achievement_score_10000;
    static std::string achievement_1000_money;
    static std::string achievement_5000_money;
    static std::string achievement_10000_money;
    static std::string achievement_20000_money;
    static std::string achievement_finish_1;
    static std::string achievement_finish3;
    static std::string achievement_finish_5;
    static std::string achievement_finish_9;
    static std::string achievement_3rd;
    static std::string achievement_2nd;
    static std::string achievement_1st;
    static std::string achievement_win_all;
    static std::string achievement_new_car;
    static std::string achievement_new_car_2;
    static std::string leaderboard_korvanta_scores;

    /// Takes every identifier from `config` by its constant's name; returns
    /// false (and logs each one) when some are missing.
    static bool Configure(const engine::services::GameServicesConfig& config);
    /// The constants' names in the order the achievements are reported.
    static const std::vector<std::string>& AchievementConstants();
};

}  // namespace game
