#pragma once
// What the screens ask of the game services: activating the provider, signing
// in, and the achievements and leaderboard screens. A thin layer over the
// platform's game-services interface, so the screens name no SDK.

#include <functional>

namespace game::services {

/// Makes the game-services provider the one the game reports to (the consent screen, before the menu).
void ActivateProvider();
/// Asks the provider to sign the local player in; `done` gets the success flag.
void Authenticate(std::function<void(bool)> done);
/// Opens the provider's achievements screen.
void ShowAchievementsScreen();
/// Opens the screen of the game's leaderboard.
void ShowLeaderboardScreen();

}  // namespace game::services
