#pragma once
// The race's sound: countdown beat, start, checkpoint, win and loss jingles on
// one effects player, and the background music on another. Both players hang
// under the race camera's object so the sound follows the camera.
//
// The race manager calls InitAudio when it sets up the race and the Play
// operations at the race's moments; the progress tracker plays the checkpoint
// sound. Each physics step keeps the music going (next track when one ends)
// and re-applies the volumes and the mute flag.

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora {

class Race_Audio : public engine::Component {
public:
    /// The race camera's object, parent of the two players; found as "_GameCamera" when empty.
    engine::Ref<engine::GameObject> GameCamera;
    engine::AudioClipPtr RaceCountDown;
    engine::AudioClipPtr RaceCheckpoint;
    engine::AudioClipPtr RaceStart;
    engine::AudioClipPtr RaceWon;
    engine::AudioClipPtr RaceLost;
    /// Music tracks, played one after another while the music is on.
    std::vector<engine::AudioClipPtr> BackgroundMusic;
    /// Pick each next track at random from the whole list (the last one may repeat).
    bool RandomBackground = true;
    /// In order mode, start again at the first track after the last.
    bool LoopBackground = true;
    /// Music volume 0..1 (used clamped). Default 0.7.
    float BackgroundMusicVolume = 0.7f;
    /// Effects volume 0..1 (used clamped). Default 0.7.
    float EffectsSoundVolume = 0.7f;
    /// Mutes both players; the "Mute" button flips it.
    bool MuteAllSounds = false;
    /// The music player, created by InitAudio.
    engine::Ref<engine::AudioSource> BackgroundMusicPlayer;
    /// The effects player, created by InitAudio.
    engine::Ref<engine::AudioSource> RaceSoundsPlayer;
    /// The music is switched on.
    bool IsBackgroundMusicStarted = false;
    /// Next track in order mode.
    int LastPlayedIndex = 0;
    /// False when InitAudio found no camera object: no players, no sound.
    bool IsAudioEnabled = true;

    /// Asks whether the mute button went down this frame; when not set, the
    /// input button named "Mute" is read.
    std::function<bool()> MuteButtonDown;

    /// Finds the camera object and creates the two players below it.
    void InitAudio();
    /// A new object "audiosource_<AudioSourceName>" below `Parent` (local origin,
    /// no rotation) with a started, non-looping, silent sound player.
    engine::AudioSource* CreateAudioSource(engine::Transform* Parent, const std::string& AudioSourceName);

    void PlayCountDownAudio() { PlayEffect(RaceCountDown); }
    void PlayStartAudio() { PlayEffect(RaceStart); }
    void PlayCheckPointAudio() { PlayEffect(RaceCheckpoint); }
    void PlayRaceWon() { PlayEffect(RaceWon); }
    void PlayRaceLost() { PlayEffect(RaceLost); }
    /// Music on or off (a track that plays is not stopped; no next one starts).
    void PlayBackgroundMusic(bool Play) { IsBackgroundMusicStarted = Play; }

    void FixedUpdate() override;

private:
    /// Plays `clip` on the effects player, cutting off the effect still playing.
    void PlayEffect(const engine::AudioClipPtr& clip);
    void StartNextTrack();
    int lastMuteToggleFrame_ = -1;
};

}  // namespace Velmora
