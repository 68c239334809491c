#pragma once
// The game-services calls of the consent screen and the main menu: activate
// the services, sign in (once automatically per process, when the main menu
// first starts), and the achievements and leaderboard buttons, which sign in
// instead when the player is not signed in yet. The buttons' click sound is
// the menu's own (SoundScript::Play before calling these).

namespace game {

class PlayServices {
public:
    /// Makes the services provider active (the consent screen, before the menu loads).
    static void Activate();
    /// Asks the services to sign the player in; success sets
    /// MainVariables::playServicesLoggedIn (a failure changes nothing).
    static void LogIntoPlayServices();
    /// The main menu's start: signs in when MainVariables::firstMenuScreen, and clears it.
    static void SignInOnFirstMenu();
    /// Signed in: the achievements screen; otherwise LogIntoPlayServices (tap again to see it).
    static void ShowAchievements();
    /// Signed in: the screen of the leaderboard leaderboard_korvanta_scores; otherwise LogIntoPlayServices.
    static void ShowLeaderboard();
};

}  // namespace game
