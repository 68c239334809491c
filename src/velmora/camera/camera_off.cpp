/*
 * Polls a global flag each frame; nothing here switches the object on again.
 */
#include "velmora/camera/camera_off.hpp"

#include "engine/core/game_object.hpp"
#include "game/progress/main_variables.hpp"

namespace Velmora {

void CameraOff::Update() {
    if (game::MainVariables::raceFinished) gameObject().SetActive(false);
}

}  // namespace Velmora
