/*
 * Joins a world's frame to the process-wide VoiceMixer. AudioSystem stores nothing itself, so each
 * world and each static call acts on the same voices, pause and volume. FrameEnd sets the listener
 * before it advances the mixer, because Advance places voices relative to the listener set last.
 */
#include "engine/audio/audio_system.hpp"

#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/voice_mixer.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace engine {

AudioSystem::AudioSystem(World&) { AudioDevice::EnsureOpen(); }

void AudioSystem::FrameEnd(World& world) {
    VoiceMixer& mixer = VoiceMixer::Instance();
    // A listener that belongs to another world does not count; the mixer then hears from the
    // origin, unrotated.
    if (AudioListener* l = AudioListener::active(); l && &l->world() == &world)
        mixer.SetListener(l->transform().position(), l->transform().rotation());
    else
        mixer.SetListener(Vec3(0.0f), IdentityQuat());
    mixer.Advance(world.time.unscaledDeltaTime);
}

void AudioSystem::SetPaused(bool paused) { VoiceMixer::Instance().SetGlobalPaused(paused); }
bool AudioSystem::IsPaused() { return VoiceMixer::Instance().globalPaused(); }
void AudioSystem::SetVolume(float volume) { VoiceMixer::Instance().SetGlobalVolume(volume); }
float AudioSystem::Volume() { return VoiceMixer::Instance().globalVolume(); }
void AudioSystem::Advance(double realSeconds) { VoiceMixer::Instance().Advance(realSeconds); }
int AudioSystem::VoiceCount() { return VoiceMixer::Instance().voiceCount(); }
int AudioSystem::OneShotCount() { return VoiceMixer::Instance().oneShotCount(); }
int AudioSystem::AudibleVoiceCount() { return VoiceMixer::Instance().audibleVoiceCount(); }

}  // namespace engine
