/*
 * Fills a track card once, at start, from the stored finishes, points and unlock thresholds.
 */
#include "game/garage/track_info.hpp"

#include <string>

#include "game/menus/scene_objects.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

const char* trackInfo::PlaceSuffix(int position) {
    switch (position) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

void trackInfo::Start() {
    const int t = track;
    SetText(numberText, std::to_string(t));
    if (t < 1 || t > MainVariables::kTrackCount) return;  // a card outside the nine tracks shows only its number
    const int best = MainVariables::positionArray[t - 1];
    // -1 marks a track with no recorded finish. Any other value returns early, so the lock test
    // below is reached only by unraced tracks.
    if (best != -1) {
        SetText(positionText, "BEST RACE: " + std::to_string(best) + PlaceSuffix(best));
        SetText(pointsText, std::to_string(MainVariables::pointArray[t - 1]) + "pts");
        return;
    }
    SetText(positionText, "BEST RACE: ---");
    SetText(pointsText, "---");
    const int total = MainVariables::SaturatingSum(MainVariables::pointArray);
    // Same rule as ChooseTrack::changeTrack: with a threshold of 12, a total of 11 shows the lock
    // and 12 does not.
    if (total < MainVariables::unlockArray[t - 1]) {
        SetShown(lockScreen, true);
        SetText(requiredText, std::to_string(MainVariables::unlockArray[t - 1]) + " POINTS REQUIRED TO UNLOCK THE TRACK!");
    }
}

}  // namespace game
