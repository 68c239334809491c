#pragma once
// The settings window of the screens outside the main menu (the garage): the
// sound switch, the steering choice, the way back to the main menu, quitting.
//
// clickButton ids (set in the scene), each playing the click first:
//   1 open the window             5 close it
//   2 load the main menu          6 close it and open the steering choice
//   3 switch the sound on or off  7 open the steering choice
//   4 quit
// Other ids do nothing.

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace game {

class SettingsScreen : public engine::Component {
public:
    /// This instance prepares the window when it starts (hides it, shows the sound button's face).
    bool mainPoga = false;
    engine::Ref<engine::GameObject> logs;          ///< the settings window
    engine::Ref<engine::GameObject> controlsLogs;  ///< the steering-scheme window
    engine::Ref<engine::GameObject> volumeOn;      ///< the sound button's face while the sound is on
    engine::Ref<engine::GameObject> volumeOff;     ///< ... and while it is off
    engine::AudioClipPtr kliks;

    void Start() override;
    void clickButton(int id);
};

}  // namespace game
