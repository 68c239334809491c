#pragma once
// The voices behind the audio sources: one per playing clip (a source's own
// clip, each of its one-shots, each clip played at a point).
//
// Design note: the playback state (playing, paused, time, ended) is kept here
// on our own clock, advanced once a frame by real (unscaled) time, and never
// read back from OpenAL. OpenAL only renders what this state says. That keeps
// isPlaying and time exact with the loopback or a silent device, in headless
// runs that go faster than real time, and when a voice has no OpenAL source
// because all of them are leased ("virtual" voices: still timed, not heard).
// A voice counts its time from the frame after the one it started in, since a
// frame's delta was measured before the frame's own Play calls.
//
// Sources are leased from AudioDevice's bounded pool. A new voice that finds
// the pool empty takes the source of the oldest one-shot (which ends); a
// source's own clip that cannot get one plays virtually and picks one up as
// soon as one is free.
//
// Private to the audio module.

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {

class AudioSource;

class VoiceMixer {
public:
    using VoiceId = uint32_t;

    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        Ref<AudioSource> owner;  // empty for clips played at a point
        bool owned = false;
        bool oneShot = false;
        bool loop = false;
        bool paused = false;  // paused by its source (not the global pause)
        bool fresh = true;    // started this frame: its time starts counting next frame
        float volumeScale = 1.0f;
        // Placement of voices without an owner.
        Vec3 position{0.0f};
        float spatialBlend = 0.0f;
        float minDistance = 1.0f;
        float maxDistance = 500.0f;
        double time = 0.0;  // seconds into the clip
        uint64_t order = 0;
        unsigned source = 0;  // 0: virtual
        bool alPlaying = false;
        // Last values handed to OpenAL.
        float appliedGain = -1.0f;
        float appliedPitch = -1.0f;
        Vec3 appliedPosition{1e30f};
        float appliedMin = -1.0f;
        float appliedMax = -1.0f;
        // Motion relative to the listener, for the Doppler effect.
        Vec3 lastRelative{0.0f};
        bool hasRelative = false;
        Vec3 appliedVelocity{0.0f};
    };

    static VoiceMixer& Instance();
    ~VoiceMixer();

    /// Starts a voice for `owner`'s clip or one-shot. Returns 0 when `clip` is empty.
    VoiceId StartOwned(const AudioClipPtr& clip, AudioSource& owner, bool oneShot, bool loop, float volumeScale);
    /// Starts a voice at a fixed world position.
    VoiceId StartAt(const AudioClipPtr& clip, const Vec3& position, float volume, float spatialBlend);

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void Stop(VoiceId id);
    /// Stops every voice of `owner` (its clip and its one-shots).
    void StopAllOf(const AudioSource* owner);
    /// Pauses or resumes every voice of `owner`.
    void SetPausedOf(const AudioSource* owner, bool paused);
    void SetTime(VoiceId id, double seconds);
    /// Re-applies an owner's volume, pitch, mute and placement to its voices now.
    void RefreshOf(const AudioSource* owner);

    /// Advances every voice by `realSeconds`, ends finished ones, re-applies settings.
    void Advance(double realSeconds);
    void SetListener(const Vec3& position, const Quat& rotation);

    void SetGlobalPaused(bool paused);
    bool globalPaused() const { return globalPaused_; }
    void SetGlobalVolume(float volume);
    float globalVolume() const { return globalVolume_; }

    int voiceCount() const { return static_cast<int>(voices_.size()); }
    int oneShotCount() const;
    int OneShotsOf(const AudioSource* owner) const;
    int audibleVoiceCount() const;

    // --- from AudioDevice ---
    void DeviceOpened();
    void DeviceClosing();

private:
    VoiceMixer();
    VoiceId Add(Voice voice);
    bool Bind(Voice& v, bool mayStealOneShot);
    void Release(Voice& v);
    /// Hands the voice's settings to OpenAL; with `realSeconds` > 0 (once a frame)
    /// also its velocity relative to the listener.
    void Apply(Voice& v, double realSeconds = 0.0);
    void ApplyPlayState(Voice& v);
    double Pitch(const Voice& v) const;

    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    uint64_t nextOrder_ = 1;
    bool globalPaused_ = false;
    float globalVolume_ = 1.0f;
    uint64_t exhaustedWarned_ = 0;  // the device for which running out of sources was logged
    Vec3 listenerPosition_{0.0f};
    Quat listenerRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
