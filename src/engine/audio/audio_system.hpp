#pragma once
// The audio subsystem and the game-wide audio switches.
//
// As a world subsystem it runs at the end of every frame: it moves the
// listener to the active AudioListener, advances every voice by the frame's
// real time, reclaims finished one-shots and applies changed source fields.
// Sources and listeners add it to their world on their own.
//
// The statics are the global pause (the game's "sound off": everything falls
// silent and holds its place; sources keep their state, so isPlaying stays
// true and Play still starts a clip that is heard once the pause ends) and the
// global volume.

#include "engine/core/world.hpp"

namespace engine {

class AudioSystem : public Subsystem {
public:
    explicit AudioSystem(World& world);

    void FrameEnd(World& world) override;

    /// Global pause on or off.
    static void SetPaused(bool paused);
    static bool IsPaused();
    /// Global volume 0..1 (used clamped), on top of every source's own volume.
    static void SetVolume(float volume);
    static float Volume();

    /// Advances playback by `realSeconds` without a world (tools and tests; FrameEnd does this).
    static void Advance(double realSeconds);

    /// Voices alive (each playing clip and one-shot, audible or not).
    static int VoiceCount();
    /// One-shot voices alive (including clips played at a point).
    static int OneShotCount();
    /// Voices that hold an OpenAL source (at most AudioDevice::kMaxSources).
    static int AudibleVoiceCount();
};

}  // namespace engine
