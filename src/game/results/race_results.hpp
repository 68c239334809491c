#pragma once
// The results screen of a race scene. The race HUD hands it the player's
// finishing position and time and switches its root object on; when it then
// starts it turns the result into the rewards all at once (AwardRaceResult:
// prize, score, points, the track's records, the unlock check, the save),
// shows place, medal, time, prize and points, brings up the frame with its
// two buttons after 4 s and the track-unlocked notice after 6 s when the
// points opened a track, and switches the music back to the menu music.
//
// Buttons (clickButton): 1 = on to the garage (scene 2), 2 = the same track
// again (the loading screen, scene 12). Either fades the screen out and
// leaves 1 s later; every press shows the interstitial 0.8 s later, just
// before the next scene loads.
//
// Operations invoked by name: "showWindow", "showTrckUnlocked", "nextScene",
// "playAgain", "showI", "showContinueWindow" (the same as nextScene).

#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "game/ads/load_interestial.hpp"
#include "game/results/race_award.hpp"
#include "velmora/ui/irace_results.hpp"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class RaceResults : public engine::Component, public Velmora::Interfaces::IRaceResults {
public:
    static constexpr float kWindowDelaySeconds = 4.0f;
    static constexpr float kTrackUnlockedDelaySeconds = 6.0f;
    static constexpr float kLeaveDelaySeconds = 1.0f;
    static constexpr float kInterstitialDelaySeconds = 0.8f;

    // --- fields, in declaration order (scene values unless noted) ---
    /// Only an instance with true computes the rewards; any other does nothing when it starts.
    bool mainObject = false;
    /// "POSITION: 1st"
    engine::Ref<engine::ui::Text> positionText;
    /// "POINTS: 10"
    engine::Ref<engine::ui::Text> pointText;
    /// "time: 01:23:46"
    engine::Ref<engine::ui::Text> timeText;
    /// The race overlay (HUD), hidden when the results open.
    engine::Ref<engine::GameObject> screenText;
    /// The on-screen driving controls, hidden when the results open; when no
    /// scene value is set, the object "_TouchControls" is taken if there is one.
    engine::Ref<engine::GameObject> touchButtons;
    /// The player's finishing position, 1..8, set by the HUD before the screen opens.
    int position = 0;
    /// The player's race time as the HUD wrote it, set by the HUD.
    std::string timer;
    /// Gold, silver and bronze medals, shown for places 1, 2 and 3.
    engine::Ref<engine::GameObject> Zelts, Sudrabs, Bronza;
    /// The results frame with the two buttons, shown 4 s after the screen opens.
    engine::Ref<engine::GameObject> Ramitis;
    /// "PRIZE: $1000"
    engine::Ref<engine::ui::Text> moneyText;
    /// The fade overlay, switched on (darkening) when a button is pressed.
    engine::Ref<engine::GameObject> Fade;
    /// The notice that a new track is unlocked.
    engine::Ref<engine::GameObject> trackUnlockedText;
    /// Button click.
    engine::AudioClipPtr kliks;
    /// pointArray as it was before the award (9 entries).
    std::vector<int> oldPointArray = std::vector<int>(9, 0);
    /// The interstitial advertisement, shown on the way out.
    engine::Ref<LoadInterestial> interestitial;

    /// What the award gave (valid once the screen has started as the main object).
    const RaceAward& award() const { return award_; }
    bool awarded() const { return awardDone_; }

    // --- from the HUD ---
    void SetPosition(int value) override { position = value; }
    void SetTimer(const std::string& value) override { timer = value; }

    /// The results frame's buttons: 1 garage, 2 race again; any id opens the interstitial.
    void clickButton(int id);
    void showWindow();
    void showTrckUnlocked();
    void nextScene();
    void playAgain();
    /// Asks the interstitial to show itself.
    void showI();
    void showContinueWindow() { nextScene(); }

    void Awake() override;
    void Start() override;

private:
    RaceAward award_;
    bool awardDone_ = false;
};

}  // namespace game
