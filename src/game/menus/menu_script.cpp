/*
 * Runs the main menu: Start loads the saved state and fills the labels, and clickButton swaps
 * windows by hiding one and showing another. Windows are not tracked in a variable, so each case
 * must name both the one it leaves and the one it opens. Loading the menu scene again is the way
 * to return everything to its starting state.
 */
#include "game/menus/menu_script.hpp"

#include <string>

#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "game/audio/sound_script.hpp"
#include "game/menus/menu_links.hpp"
#include "game/menus/scene_objects.hpp"
#include "game/progress/main_variables.hpp"
#include "game/services/play_services.hpp"

namespace game {

namespace {
constexpr int kMainMenuScene = 1;
}

void MenuScript::Awake() {
    // These operations are registered by name in Awake, before Start runs.
    RegisterOperation("ShowAchievements", [this] { ShowAchievements(); });
    RegisterOperation("ShowLeaderboard", [this] { ShowLeaderboard(); });
    RegisterOperation("LogIntoPlayServices", [this] { LogIntoPlayServices(); });
}

void MenuScript::Start() {
    // Must come before updateText, which takes the totals from MainVariables.
    MainVariables::readMemory();
    updateText();
    SetShown(fadeOut, true);
    // The flag lives outside this component and so survives a reload of the scene; clearing it
    // keeps ids 6 and 16 from asking for sign-in again.
    if (MainVariables::firstMenuScreen) {
        LogIntoPlayServices();
        MainVariables::firstMenuScreen = false;
    }
}

void MenuScript::updateText() {
    SetText(pointsT, std::to_string(MainVariables::SaturatingSum(MainVariables::pointArray)));
    SetText(moneyT, std::to_string(MainVariables::money));
    SetText(scoreT, std::to_string(MainVariables::SaturatingSum(MainVariables::scoreArray)));
}

void MenuScript::clickButton(int id) {
    if (id < 1 || id > 16) return;
    SoundScript::Play(kliks);
    switch (id) {
        case 1: SetShown(faderDark, true); break;
        case 2: SetShown(menuPogas, false); SetShown(settingsLogs, true); break;
        case 3: SetShown(settingsLogs, false); SetShown(controlsLogs, true); break;
        case 4: SetShown(menuPogas, true); SetShown(settingsLogs, false); break;
        case 5: SetShown(settingsLogs, false); SetShown(resetPogas, true); break;
        case 6:
            SetShown(settingsLogs, true);
            SetShown(resetPogas, false);
            // Erasing precedes both the labels and the reload, since the new menu's Start reads
            // the saved state again.
            MainVariables::eraseMemory();
            updateText();
            world().LoadScene(kMainMenuScene);
            break;
        case 7: SetShown(settingsLogs, true); SetShown(resetPogas, false); break;
        case 8: SetShown(settingsLogs, false); SetShown(infoLogs, true); break;
        case 9: SetShown(settingsLogs, true); SetShown(infoLogs, false); break;
        case 10: SetShown(settingsLogs, false); SetShown(creditsPogas, true); break;
        case 11: SetShown(settingsLogs, true); SetShown(creditsPogas, false); break;
        case 12: OpenConfiguredLink(links::kMusicCredit); break;
        case 13: OpenConfiguredLink(links::kAppPrivacy); break;
        case 14:
        case 15: engine::Application::Quit(0); break;
        case 16: world().LoadScene(kMainMenuScene); break;
        default: break;
    }
}

void MenuScript::ShowAchievements() {
    // These two methods do not pass through clickButton, so they play the click themselves.
    SoundScript::Play(kliks);
    PlayServices::ShowAchievements();  // signs in instead while signed out
}

void MenuScript::ShowLeaderboard() {
    SoundScript::Play(kliks);
    PlayServices::ShowLeaderboard();  // signs in instead while signed out
}

void MenuScript::LogIntoPlayServices() {
    PlayServices::LogIntoPlayServices();
}

}  // namespace game
