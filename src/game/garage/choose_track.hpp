#pragma once
// The race button under the track carousel and what goes with it: the button
// shows only while the card's track is open (the points total reaches its
// threshold); pressing it saves the game and opens the loading screen. The
// cups show the best finish of a track.

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

class ChooseTrack : public engine::Component {
public:
    engine::Ref<engine::GameObject> pogaRace;  ///< the race button
    engine::Ref<engine::GameObject> goldCup;
    engine::Ref<engine::GameObject> silverCup;
    engine::Ref<engine::GameObject> bronzCup;
    engine::AudioClipPtr kliks;

    /// Shows the race button when MainVariables::selectedTrack is open, hides it otherwise.
    void changeTrack();
    /// The race button: click, open the loading screen, save.
    void race();
    /// Shows the cup of the best finish on `currentTrack` (1st gold, 2nd silver, 3rd bronze; else none).
    void showResults(int currentTrack);
};

}  // namespace game
