#pragma once
// On the race camera: keeps the sound off after the application comes back
// from the background when the player has switched the sound off (the
// platform may resume the audio on its own).

#include "engine/core/component.hpp"

namespace game {

class CameraTouchScript : public engine::Component {
public:
    void OnApplicationPause(bool paused) override;
};

}  // namespace game
