/*
 * Maintains a single surviving music player behind the static _instance and switches it between
 * two sources. Either instance() or Awake may claim the slot first, and both keep the player's
 * whole root object across scene loads. A switch made while the global pause is on lifts the pause
 * briefly and restores it.
 */
#include "game/audio/sound_script.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

engine::Ref<SoundScript> SoundScript::_instance;

void SoundScript::Play(const engine::AudioClipPtr& sound) {
    if (sound) engine::AudioSource::PlayClipAtPoint(sound, engine::Vec3(0), 1.0f, 0.0f);
}

SoundScript* SoundScript::instance() {
    if (!_instance) {
        engine::World* world = engine::World::CurrentOrNull();
        SoundScript* found = world ? world->FindObjectOfType<SoundScript>() : nullptr;
        if (found) {
            _instance = found;
            world->DontDestroyOnLoad(&found->transform().root()->gameObject());
        }
    }
    return _instance.Get();
}

void SoundScript::Awake() {
    // instance() may have claimed this very object before its Awake ran. Without the second test
    // the player would then treat itself as a later copy and be destroyed.
    if (!_instance || _instance.Get() == this) {
        _instance = this;
        world().DontDestroyOnLoad(&transform().root()->gameObject());
        if (engine::AudioSource* race = fonaMuzons.Get()) race->Stop();
        return;
    }
    // A later copy: silent until the end of the frame removes it.
    for (engine::AudioSource* source : gameObject().GetComponentsInChildren<engine::AudioSource>(true)) {
        source->Stop();
        source->SetEnabled(false);
    }
    world().Destroy(&gameObject());
}

// Only the menu source decides the direction: when neither is playing, the menu music starts.
void SoundScript::DoSwitch() {
    engine::AudioSource* menu = sakumaMuzons.Get();
    engine::AudioSource* race = fonaMuzons.Get();
    if (menu && menu->isPlaying()) {
        menu->Stop();
        if (race) race->Play();
    } else {
        if (menu) menu->Play();
        if (race) race->Stop();
    }
}

void SoundScript::switchBackgroundSound() {
    if (!engine::AudioSystem::IsPaused()) {
        DoSwitch();
        return;
    }
    engine::AudioSystem::SetPaused(false);
    engine::AudioSystem::SetVolume(0.0f);
    DoSwitch();
    // The pause must return before the volume does, or the newly started music would be heard.
    engine::AudioSystem::SetPaused(true);
    engine::AudioSystem::SetVolume(1.0f);
}

void SoundScript::OnApplicationPause(bool /*paused*/) {
    if (!MainVariables::skana) engine::AudioSystem::SetPaused(true);
}

}  // namespace game
