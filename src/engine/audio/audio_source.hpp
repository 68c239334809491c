#pragma once
// A sound player on a game object: one clip of its own (Play / Stop / Pause),
// any number of one-shots on top (PlayOneShot), volume, pitch, mute, and 2D or
// 3D placement. Playback follows real time, not the game's time scale (the
// pause screen's time scale 0 does not stop the music); the global pause
// (AudioSystem::SetPaused) holds everything.
//
// Fields are plain data; changes reach the mix at the end of the frame (and at
// once on Play, PlayOneShot and UnPause).

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    /// The clip Play plays (shared with the content registry).
    AudioClipPtr clip;
    /// Start again at the beginning when the clip ends.
    bool loop = false;
    /// Play the clip when the component is enabled (wakes, or is re-enabled).
    bool playOnAwake = true;
    /// 0..1 (used clamped); also scales this source's one-shots.
    float volume = 1.0f;
    /// Playback speed and frequency factor, 1 = as recorded (used clamped to 0.01..8).
    float pitch = 1.0f;
    /// Silences the source; it keeps playing (time runs).
    bool mute = false;
    /// 0 = 2D (heard at full volume wherever it is), 1 = 3D (placed and attenuated by distance).
    float spatialBlend = 0.0f;
    /// 3D: full volume inside minDistance metres, then falling as minDistance / distance.
    float minDistance = 1.0f;
    /// 3D: no further attenuation beyond maxDistance metres.
    float maxDistance = 500.0f;
    /// 3D: how much the source's motion towards or away from the listener bends
    /// its pitch (the Doppler effect), 0 none .. 1 as in air. The motion is
    /// measured from frame to frame; jumps (a car put back) are capped.
    float dopplerLevel = 1.0f;

    /// Plays `clip` from its start, cutting off what this source's clip was playing.
    /// Does nothing without a clip.
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// Holds the clip and the one-shots where they are; isPlaying turns false.
    void Pause();
    /// Resumes after Pause.
    void UnPause();
    /// True from Play until Stop, Pause or (without loop) the end of the clip.
    /// The global pause does not change it. One-shots do not count.
    bool isPlaying() const;
    /// True while Pause holds the clip.
    bool isPaused() const;
    /// Plays `oneShot` once on top of whatever plays, at volume × volumeScale;
    /// it follows this source's position, pitch and mute.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    /// One-shots of this source still sounding.
    int oneShotsPlaying() const;

    /// Seconds into the clip (0 when not playing).
    float time() const;
    /// Moves the playing clip to `seconds` (clamped to its length).
    void SetTime(float seconds);

    /// Plays `clip` once at `position`, with no source object. spatialBlend 1 places
    /// it in the world like a 3D source; 0 plays it at full volume anywhere.
    static void PlayClipAtPoint(const AudioClipPtr& clip, const Vec3& position, float volume = 1.0f,
                                float spatialBlend = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    uint32_t voice_ = 0;
};

}  // namespace engine
