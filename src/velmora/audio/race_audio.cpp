/*
 * Keeps two sound sources, one for effects and one for music, both made by InitAudio. Effects are
 * pushed: a Play call puts its clip on the effects source at once. Music is polled:
 * PlayBackgroundMusic only sets a flag, and each FixedUpdate lets StartNextTrack see whether the
 * music source has gone quiet. Volumes and the mute flag are plain fields copied to the sources in
 * that same step, so a change is heard from the next step on.
 */
#include "velmora/audio/race_audio.hpp"

#include <exception>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"

namespace Velmora {

void Race_Audio::InitAudio() {
    if (!GameCamera) GameCamera = world().Find("_GameCamera");
    if (!GameCamera) {
        engine::Log::Warning(
            "VELMORA WARNING\r\nGameCamera not attached to Game Audio script. Please be sure _GameCamera object "
            "created or attached. Game Audio Disabled.");
        // Both player references stay unset on this path, so PlayEffect returns early and
        // FixedUpdate stops after the mute button.
        IsAudioEnabled = false;
        return;
    }
    BackgroundMusicPlayer = CreateAudioSource(&GameCamera->transform(), "background");
    RaceSoundsPlayer = CreateAudioSource(&GameCamera->transform(), "effects");
}

engine::AudioSource* Race_Audio::CreateAudioSource(engine::Transform* Parent, const std::string& AudioSourceName) {
    engine::GameObject* object = world().CreateGameObject("audiosource_" + AudioSourceName, Parent);
    object->transform().SetLocalPosition(engine::Vec3(0));
    object->transform().SetLocalRotation(engine::IdentityQuat());
    auto* source = object->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    // A track has to end by itself, because StartNextTrack waits for the source to stop playing.
    source->loop = false;
    source->Play();  // no clip yet: silent
    return source;
}

void Race_Audio::PlayEffect(const engine::AudioClipPtr& clip) {
    engine::AudioSource* player = RaceSoundsPlayer.Get();
    // With no clip assigned, an effect that is already playing goes on undisturbed.
    if (!clip || !player) return;
    player->clip = clip;
    player->Play();
}

void Race_Audio::StartNextTrack() {
    engine::AudioSource* music = BackgroundMusicPlayer.Get();
    if (!music || music->isPlaying() || !IsBackgroundMusicStarted || BackgroundMusic.empty()) return;
    const int count = static_cast<int>(BackgroundMusic.size());
    if (RandomBackground) {
        music->clip = BackgroundMusic[engine::Random::Range(0, count)];
        music->Play();
        return;
    }
    // Order mode: without looping, the index runs past the end and the music stays off.
    if (LastPlayedIndex < 0 || LastPlayedIndex >= count) return;
    music->clip = BackgroundMusic[LastPlayedIndex];
    music->Play();
    // With three tracks, playing index 2 moves this to 3; looping then sets it to 0, otherwise the
    // range check above ends the music.
    ++LastPlayedIndex;
    if (LoopBackground && LastPlayedIndex >= count) LastPlayedIndex = 0;
}

void Race_Audio::FixedUpdate() {
    // The button counts once per frame, however many physics steps the frame has.
    const int frame = world().time.frameCount;
    if (frame != lastMuteToggleFrame_ && (MuteButtonDown ? MuteButtonDown() : engine::Input::GetButtonDown("Mute"))) {
        // Flipped before the IsAudioEnabled test, so the field follows the button even without
        // players.
        MuteAllSounds = !MuteAllSounds;
        lastMuteToggleFrame_ = frame;
    }
    if (!IsAudioEnabled) return;
    try {
        StartNextTrack();
        if (engine::AudioSource* music = BackgroundMusicPlayer.Get()) {
            music->volume = engine::Clamp01(BackgroundMusicVolume);
            music->mute = MuteAllSounds;
        }
        if (engine::AudioSource* effects = RaceSoundsPlayer.Get()) {
            effects->volume = engine::Clamp01(EffectsSoundVolume);
            effects->mute = MuteAllSounds;
        }
    } catch (const std::exception&) {
        // A failing step is skipped; the next one runs normally.
    }
}

}  // namespace Velmora
