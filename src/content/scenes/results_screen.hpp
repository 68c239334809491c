#pragma once
// The results screen of a track scene and the fade-out overlay that covers
// the way out.
//
// "_ResultsScreen" (sortingOrder 50), off until the race HUD switches it on,
// in reference pixels of 1280 × 720:
//   Backdrop                      dims the race, catches every touch
//   Panel                         820 × 590, its top 112 below the screen's (clear of the race buttons)
//     Header/Title, Header/Track  "RACE COMPLETE" and the track's name
//     Place/Zelts|Sudrabs|Bronza  the medal of places 1-3 (off until the award)
//     Place/Position              "POSITION: 1st"
//     Stats/Time|Prize|Points     "time: 01:23:46", "PRIZE: $1000", "POINTS: 10"
//     TrackUnlocked               "NEW TRACK UNLOCKED!" (off; shown after 6 s)
//     Ramitis/RaceAgain, Ramitis/Continue   the buttons (off; shown after 4 s)
// RaceResults and the interstitial (LoadInterestial) sit on the root. A
// button darkens the scene's "_Fade" overlay (sortingOrder 90, built with the
// touch controls) before the next scene.

#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {
class RaceResults;
}

namespace content {

struct ResultsScreen {
    engine::GameObject* root = nullptr;       ///< "_ResultsScreen", inactive
    game::RaceResults* controller = nullptr;  ///< on the root
};

/// Builds "_ResultsScreen" for `trackName`; `raceOverlay` is hidden when the
/// results open (the HUD canvas). Build it after "_Fade" and "_TouchControls".
ResultsScreen BuildResultsScreen(engine::World& world, const std::string& trackName, engine::GameObject* raceOverlay);

}  // namespace content
