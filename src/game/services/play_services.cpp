/*
 * Forwards menu actions to the installed game-services provider, with the flags in MainVariables
 * as the shared state. The provider is fetched anew on each call and may be null, so each method
 * handles that case itself.
 */
#include "game/services/play_services.hpp"

#include "engine/core/log.hpp"
#include "engine/services/game_services.hpp"
#include "game/progress/main_variables.hpp"
#include "game/services/game_service_ids.hpp"

namespace game {

using engine::services::GameServices;

void PlayServices::Activate() {
    if (auto* gs = GameServices()) gs->Activate();
}

void PlayServices::LogIntoPlayServices() {
    auto* gs = GameServices();
    if (!gs) {
        engine::Log::Warning("Game services are off (no usable configuration): not signed in");
        return;
    }
    // The flag is written in the callback, so it may still be false when this method returns.
    gs->Authenticate([](bool success) {
        if (success) MainVariables::playServicesLoggedIn = true;
    });
}

void PlayServices::SignInOnFirstMenu() {
    if (!MainVariables::firstMenuScreen) return;
    LogIntoPlayServices();
    // Cleared whatever the outcome, so a failed sign-in is not repeated by the next menu start.
    MainVariables::firstMenuScreen = false;
}

void PlayServices::ShowAchievements() {
    auto* gs = GameServices();
    if (gs && MainVariables::playServicesLoggedIn) gs->ShowAchievementsUI();
    else LogIntoPlayServices();
}

void PlayServices::ShowLeaderboard() {
    auto* gs = GameServices();
    if (gs && MainVariables::playServicesLoggedIn) gs->ShowLeaderboardUI(GameServiceIds::leaderboard_korvanta_scores);
    else LogIntoPlayServices();
}

}  // namespace game
