#pragma once
// Scene 1, the main menu. Behind it a night stage in a storm: the player's car
// on a turntable, smoke on the floor, rain and lightning; the intro animation
// ("_MenuIntro") flashes the storm, makes the exhaust flame and fades the
// title in. On top:
//
//   Canvas         totals (MoneyT, PointsT, ScoreT), the title, the buttons
//                  (_MenuButtons: PlayButton, SettingsButton, AchievementsButton,
//                  LeaderboardButton, QuitButton) and the promotions
//   _Windows       SettingsWindow, SteeringWindow, ResetWindow, InfoWindow, CreditsWindow
//   _Fades         FadeOut (shown when the menu opens), FaderDark (play: fade, then the garage)
//
// Every button calls MenuScript::clickButton with its id (see menu_script.hpp).

namespace engine {
class World;
}

namespace content {

void BuildMainMenuScene(engine::World& world);

}  // namespace content
