#pragma once
// The main menu (scene 1): the player's totals, the play button with its fade
// to the garage, the settings window and its sub-windows (steering choice,
// reset of progress, info, credits), the links, quitting, and the buttons of
// the game services (achievements, leaderboard, sign-in once per process).
//
// Every button of the menu calls clickButton with its id (set in the scene):
//    1 play (shows faderDark, whose fade loads the garage)
//    2 settings open          4 settings closed
//    3 settings -> steering    16 back from a sub-window (reloads the menu)
//    5 settings -> reset       6 reset confirmed (erase, reload)   7 reset cancelled
//    8 settings -> info        9 info -> settings
//   10 settings -> credits    11 credits -> settings
//   12 music credit link      13 app privacy policy link
//   14, 15 quit
// Each listed id plays the click first; other ids do nothing.

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"

namespace game {

class MenuScript : public engine::Component {
public:
    /// Fade-to-dark overlay with a FadeIn, shown by the play button.
    engine::Ref<engine::GameObject> faderDark;
    /// Fade-from-dark overlay with a FadeOut, shown when the menu starts.
    engine::Ref<engine::GameObject> fadeOut;
    engine::Ref<engine::GameObject> menuPogas;     ///< the main menu's buttons
    engine::Ref<engine::GameObject> resetPogas;    ///< the reset confirmation window
    engine::Ref<engine::GameObject> creditsPogas;  ///< the credits window
    engine::Ref<engine::GameObject> settingsLogs;  ///< the settings window
    engine::Ref<engine::GameObject> infoLogs;      ///< the info window
    engine::Ref<engine::GameObject> controlsLogs;  ///< the steering-scheme window
    engine::AudioClipPtr kliks;                    ///< button click
    engine::Ref<engine::ui::Text> scoreT;          ///< total score
    engine::Ref<engine::ui::Text> pointsT;         ///< points total
    engine::Ref<engine::ui::Text> moneyT;          ///< money

    /// Reads the saved state, writes the totals, shows the fade from dark and,
    /// on the first start in this process, signs in to the game services.
    void Start() override;
    /// The totals as decimal text: points, money and score.
    void updateText();
    void clickButton(int id);

    /// Opens the achievements screen when signed in; signs in otherwise.
    void ShowAchievements();
    /// Opens the leaderboard's screen when signed in; signs in otherwise.
    void ShowLeaderboard();
    /// Asks the game services to sign the player in; success is remembered for the process.
    void LogIntoPlayServices();

    void Awake() override;
};

}  // namespace game
