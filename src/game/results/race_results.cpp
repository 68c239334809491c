/*
 * Turns the position and time left by the HUD into a saved award and the screen's texts, then
 * leaves the scene on a button press. Start does the immediate work and queues the later steps by
 * name, so Awake has to register those names first. The raceFinished flag is raised in Start and
 * lowered again by whichever scene change runs.
 */
#include "game/results/race_results.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/sound_script.hpp"
#include "game/pause/screen_fade.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

namespace {

constexpr int kGarageScene = 2;
constexpr int kLoadingScene = 12;

// A reference that is unset or whose object is gone is skipped, so a scene may leave out any of
// the texts; Show treats objects the same way.
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.Get()) t->text = value;
}

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (engine::GameObject* o = object.Get()) o->SetActive(show);
}

}  // namespace

// The strings here must match those passed to Invoke below, which finds the operations by name.
void RaceResults::Awake() {
    RegisterOperation("showWindow", [this] { showWindow(); });
    RegisterOperation("showTrckUnlocked", [this] { showTrckUnlocked(); });
    RegisterOperation("nextScene", [this] { nextScene(); });
    RegisterOperation("playAgain", [this] { playAgain(); });
    RegisterOperation("showI", [this] { showI(); });
    RegisterOperation("showContinueWindow", [this] { showContinueWindow(); });
}

void RaceResults::Start() {
    if (!mainObject) return;
    const int t = MainVariables::selectedTrack;
    const int p = position;

    // Copied before AwardRaceResult raises pointArray; a copy taken afterwards would make the old
    // and new totals equal, and no track would ever count as newly opened.
    oldPointArray = MainVariables::pointArray;
    // From here on the computer cars brake to a stop and the computer takes the player's car.
    MainVariables::raceFinished = true;

    Show(screenText, false);
    if (!touchButtons) touchButtons = world().Find("_TouchControls");
    Show(touchButtons, false);

    SetText(positionText, "POSITION: " + std::to_string(p) + PlaceSuffix(p));
    SetText(timeText, "time: " + timer);
    Show(Zelts, p == 1);
    Show(Sudrabs, p == 2);
    Show(Bronza, p == 3);
    Invoke("showWindow", kWindowDelaySeconds);

    // The position must have been set by now: with the initial 0 the award is refused, nothing is
    // saved, and the texts show a prize and points of 0.
    award_ = AwardRaceResult(t, p, oldPointArray);
    awardDone_ = true;
    SetText(moneyText, "PRIZE: $" + std::to_string(award_.prize));
    SetText(pointText, "POINTS: " + std::to_string(award_.points));
    if (award_.trackUnlocked) Invoke("showTrckUnlocked", kTrackUnlockedDelaySeconds);
    engine::Log::Message("RaceResults: " + std::to_string(p) + PlaceSuffix(p) + " on track " + std::to_string(t) +
                         ", time " + timer + ", prize " + std::to_string(award_.prize) + ", points " +
                         std::to_string(award_.points) + ", score " + std::to_string(award_.score) +
                         (award_.trackUnlocked ? ", a new track is open" : ""));

    if (SoundScript* music = SoundScript::instance()) music->switchBackgroundSound();
    else engine::Log::Warning("RaceResults: no music player in the scene; the race music stays");
    MainVariables::sakumaMuzons = true;
}

void RaceResults::clickButton(int id) {
    if (id == 1 || id == 2) {
        SoundScript::Play(kliks);
        if (engine::GameObject* fade = Fade.Get()) {
            // The direction is set before the overlay is switched on, so it is already in place
            // when the object becomes active.
            if (auto* f = fade->GetComponent<ScreenFade>()) f->darken = true;
            fade->SetActive(true);
        }
        // Due 1.0 s after the press, 0.2 s later than the showI queued below at 0.8 s, so the
        // advertisement is requested while this scene still exists.
        Invoke(id == 1 ? "nextScene" : "playAgain", kLeaveDelaySeconds);
    }
    Invoke("showI", kInterstitialDelaySeconds);
}

void RaceResults::showWindow() { Show(Ramitis, true); }

void RaceResults::showTrckUnlocked() { Show(trackUnlockedText, true); }

void RaceResults::nextScene() {
    // The flag is static and outlives the scene; left set, it would make the next race begin as
    // already finished. playAgain clears it for the same reason.
    MainVariables::raceFinished = false;
    world().LoadScene(kGarageScene);
}

void RaceResults::playAgain() {
    MainVariables::raceFinished = false;
    world().LoadScene(kLoadingScene);
}

void RaceResults::showI() {
    if (LoadInterestial* ad = interestitial.Get()) ad->ShowInterstitial();
    else engine::Log::Warning("RaceResults: no interstitial on the results screen; none is shown");
}

}  // namespace game
