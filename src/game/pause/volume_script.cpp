#include "game/pause/volume_script.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"
#include "game/audio/sound_script.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

void VolumeScript::Show(const std::shared_ptr<engine::render::Texture>& texture) {
    engine::GameObject* button = poga.Get();
    if (auto* image = button ? button->GetComponent<engine::ui::Image>() : nullptr) image->sprite = texture;
}

void VolumeScript::Start() {
    if (engine::AudioSystem::IsPaused() && !MainVariables::skana) Show(texture2);
}

// The button sits in the pause window, where the audio is paused with the
// game: it toggles the stored option (skana), and the audio stays paused
// while the game is, so switching the sound on there is heard on resume.
void VolumeScript::buttonDown() {
    if (!MainVariables::skana) {
        if (engine::Time::timeScale() != 0) engine::AudioSystem::SetPaused(false);
        MainVariables::skana = true;
        SoundScript::Play(kliks);
        Show(texture1);
    } else {
        SoundScript::Play(kliks);
        engine::AudioSystem::SetPaused(true);
        MainVariables::skana = false;
        Show(texture2);
    }
    MainVariables::writeMemory();
}

}  // namespace game
