/*
 * Handles the settings window's buttons by id, changing windows, scene or sound. The sound switch
 * keeps three things in step: the audio system's pause, the saved skana flag and the two button
 * faces.
 */
#include "game/menus/settings_screen.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "game/audio/sound_script.hpp"
#include "game/menus/scene_objects.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

void SettingsScreen::Start() {
    // Other instances leave the window and the faces untouched, but their clickButton still works.
    if (!mainPoga) return;
    SetShown(logs, false);
    SetShown(volumeOn, MainVariables::skana);
    SetShown(volumeOff, !MainVariables::skana);
}

void SettingsScreen::clickButton(int id) {
    if (id < 1 || id > 7) return;
    SoundScript::Play(kliks);
    switch (id) {
        case 1: SetShown(logs, true); break;
        case 2: world().LoadScene(1); break;
        case 3:
            // Sound off is the global audio pause; skana mirrors it.
            if (engine::AudioSystem::IsPaused()) {
                engine::AudioSystem::SetPaused(false);
                MainVariables::skana = true;
                SetShown(volumeOn, true);
                SetShown(volumeOff, false);
            } else {
                engine::AudioSystem::SetPaused(true);
                MainVariables::skana = false;
                SetShown(volumeOn, false);
                SetShown(volumeOff, true);
            }
            // Saves after either branch, once skana holds its new value.
            MainVariables::writeMemory();
            break;
        case 4: engine::Application::Quit(0); break;
        case 5: SetShown(logs, false); break;
        case 6: SetShown(logs, false); SetShown(controlsLogs, true); break;
        case 7: SetShown(controlsLogs, true); break;
        default: break;
    }
}

}  // namespace game
