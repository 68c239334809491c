#pragma once
// The buttons that choose the steering scheme (1 wheel, 2 tilt, 3 buttons):
// stored in MainVariables::accSteering and saved. An instance in the race's
// pause window (pauseWindow) also switches the player's car to the scheme at
// once; outside a race the pause screen applies it when the next race starts.

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"

namespace game {

class ControlsPogas : public engine::Component {
public:
    /// This instance sits in the race's pause window.
    bool pauseWindow = false;
    engine::AudioClipPtr kliks;
    /// The control-choice window.
    engine::Ref<engine::GameObject> logs;
    /// The pause window.
    engine::Ref<engine::GameObject> pauseLogs;
    /// The last car found.
    engine::Ref<engine::GameObject> playerCar;

    /// id 1 wheel, 2 tilt, 3 buttons; other ids do nothing.
    void clickButton(int id);
};

}  // namespace game
