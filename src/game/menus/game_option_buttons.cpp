/*
 * Turns the stored graphics quality, racing-line flag and steering scheme into label text, and
 * lets clicks change the first two. A click writes the new value to GameOptions and then calls
 * Refresh, which reads everything back. No copy is kept here, so the labels cannot drift from the
 * store.
 */
#include "game/menus/game_option_buttons.hpp"

#include "game/audio/sound_script.hpp"
#include "game/menus/scene_objects.hpp"
#include "game/progress/game_options.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

const char* GameOptionButtons::QualityName(int quality) {
    switch (quality) {
        case GameOptions::kQualityLow: return "LOW";
        case GameOptions::kQualityMedium: return "MEDIUM";
        case GameOptions::kQualityHigh: return "HIGH";
        default: return "AUTO";
    }
}

const char* GameOptionButtons::SteeringName(int accSteering) {
    switch (accSteering) {
        case 0: return "WHEEL";
        case 2: return "BUTTONS";
        default: return "TILT";
    }
}

void GameOptionButtons::clickButton(int id) {
    if (id != 1 && id != 2) return;
    SoundScript::Play(kliks);
    if (id == 1) {
        // auto -> low -> medium -> high -> auto
        const int q = GameOptions::GraphicsQuality();
        // Adding 1 needs the quality constants to be consecutive with high as the last, so high is
        // the one value that wraps.
        GameOptions::SetGraphicsQuality(q == GameOptions::kQualityHigh ? GameOptions::kQualityAuto : q + 1);
    } else {
        GameOptions::SetRacingLineEverywhere(!GameOptions::RacingLineEverywhere());
    }
    Refresh();
}

void GameOptionButtons::Refresh() {
    SetText(qualityText, QualityName(GameOptions::GraphicsQuality()));
    SetText(racingLineText, GameOptions::RacingLineEverywhere() ? "EVERY TRACK" : "FIRST TRACK");
    SetText(steeringText, SteeringName(MainVariables::accSteering));
    // The index doubles as the scheme number: accSteering 2 shows schemeMarks[2] and hides the
    // other two.
    for (int scheme = 0; scheme < 3; ++scheme) SetShown(schemeMarks[scheme], MainVariables::accSteering == scheme);
}

}  // namespace game
