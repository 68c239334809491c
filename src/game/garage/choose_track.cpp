/*
 * Uses the saved progress to show or hide the race button, reveal a cup for a stored finish, and
 * start a race through the loading scene.
 */
#include "game/garage/choose_track.hpp"

#include "engine/core/world.hpp"
#include "game/audio/sound_script.hpp"
#include "game/menus/scene_objects.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

namespace {
constexpr int kLoadingScene = 12;
}

void ChooseTrack::changeTrack() {
    const int total = MainVariables::SaturatingSum(MainVariables::pointArray);
    const int track = MainVariables::selectedTrack;
    // The range tests come first so that && stops track - 1 from indexing outside unlockArray. A
    // total equal to the threshold already opens the track.
    const bool open = track >= 1 && track <= MainVariables::kTrackCount && total >= MainVariables::unlockArray[track - 1];
    SetShown(pogaRace, open);
}

void ChooseTrack::race() {
    SoundScript::Play(kliks);
    world().LoadScene(kLoadingScene);
    MainVariables::writeMemory();
}

// This only switches a cup on and hides none.
void ChooseTrack::showResults(int currentTrack) {
    if (currentTrack < 1 || currentTrack > MainVariables::kTrackCount) return;
    switch (MainVariables::positionArray[currentTrack - 1]) {
        case 1: SetShown(goldCup, true); break;
        case 2: SetShown(silverCup, true); break;
        case 3: SetShown(bronzCup, true); break;
        default: break;
    }
}

}  // namespace game
