/*
 * Passes each playback request to the shared voice mixer, which holds the playing state. The
 * source keeps only the id of its own clip's voice; one-shots are found through their owner, this
 * object. Starting a sound also fetches the audio system from the world, so that voices get
 * advanced.
 */
#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/audio/voice_mixer.hpp"
#include "engine/core/world.hpp"

namespace engine {

// Voices are started with this object as their owner, so they must end before it does.
AudioSource::~AudioSource() { VoiceMixer::Instance().StopAllOf(this); }

void AudioSource::Play() {
    VoiceMixer& mixer = VoiceMixer::Instance();
    // Stops only the clip's own voice, so one-shots play on, unlike in Stop.
    mixer.Stop(voice_);
    voice_ = 0;
    if (!clip) return;
    world().GetSubsystem<AudioSystem>();  // makes sure someone advances the voices
    voice_ = mixer.StartOwned(clip, *this, false, loop, 1.0f);
}

void AudioSource::Stop() {
    VoiceMixer::Instance().StopAllOf(this);
    voice_ = 0;
}

void AudioSource::Pause() { VoiceMixer::Instance().SetPausedOf(this, true); }

void AudioSource::UnPause() { VoiceMixer::Instance().SetPausedOf(this, false); }

bool AudioSource::isPlaying() const {
    // The id may outlive its voice, so a failed lookup counts as not playing.
    const VoiceMixer::Voice* v = VoiceMixer::Instance().Find(voice_);
    return v && !v->paused;
}

bool AudioSource::isPaused() const {
    const VoiceMixer::Voice* v = VoiceMixer::Instance().Find(voice_);
    return v && v->paused;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    world().GetSubsystem<AudioSystem>();
    VoiceMixer::Instance().StartOwned(oneShot, *this, true, false, volumeScale);
}

int AudioSource::oneShotsPlaying() const {
    return VoiceMixer::Instance().OneShotsOf(this);
}

float AudioSource::time() const {
    const VoiceMixer::Voice* v = VoiceMixer::Instance().Find(voice_);
    return v ? static_cast<float>(v->time) : 0.0f;
}

void AudioSource::SetTime(float seconds) { VoiceMixer::Instance().SetTime(voice_, seconds); }

void AudioSource::PlayClipAtPoint(const AudioClipPtr& clip, const Vec3& position, float volume, float spatialBlend) {
    if (!clip) return;
    // With no current world the sound is still handed to the mixer.
    if (World* w = World::CurrentOrNull()) w->GetSubsystem<AudioSystem>();
    VoiceMixer::Instance().StartAt(clip, position, volume, spatialBlend);
}

void AudioSource::OnEnable() {
    world().GetSubsystem<AudioSystem>();
    // OnDisable stops everything, so enabling again starts the clip from its beginning.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
