#include "game/menus/menu_services.hpp"

namespace game::services {

// Interim: the platform's game-services provider is not in this build yet;
// sign-in fails and the screens stay closed.
void ActivateProvider() {}
void Authenticate(std::function<void(bool)> done) {
    if (done) done(false);
}
void ShowAchievementsScreen() {}
void ShowLeaderboardScreen() {}

}  // namespace game::services
