/*
 * Sets the global audio pause again on every pause event, whichever way it goes, while skana is
 * false.
 */
#include "game/audio/camera_touch_script.hpp"

#include "engine/audio/audio_system.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

void CameraTouchScript::OnApplicationPause(bool /*paused*/) {
    if (!MainVariables::skana) engine::AudioSystem::SetPaused(true);
}

}  // namespace game
