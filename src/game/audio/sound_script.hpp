#pragma once
// The game's one music player. It lives across every scene change and owns
// the two music sources — the menu music and the race music — and switches
// between them; its static Play plays every button click of the game.
//
// A copy of the player is placed in the first scene and again in later ones:
// the first to wake survives all scene loads, every later copy removes itself
// (and stays silent until it is gone), so two players never play at once.
//
// Sound off is the engine's global audio pause (MainVariables::skana mirrors it).

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace game {

class SoundScript : public engine::Component {
public:
    /// The menu music.
    engine::Ref<engine::AudioSource> sakumaMuzons;
    /// The race music.
    engine::Ref<engine::AudioSource> fonaMuzons;

    /// Plays `sound` once at the world origin at full volume (as a 2D sound, so a
    /// click is heard the same wherever the camera is). Does nothing without a clip.
    static void Play(const engine::AudioClipPtr& sound);

    /// The surviving player: when none is set yet, the first one in the current
    /// world is taken and kept across scene changes. Null when there is none.
    static SoundScript* instance();

    /// Menu music playing: stop it and play the race music; otherwise the other
    /// way round. With the sound off, the switch is made audible at volume 0
    /// and paused again, so the right music plays once the sound is on.
    void switchBackgroundSound();

    void Awake() override;
    /// Background or foreground: with the sound off, the global pause goes on again.
    void OnApplicationPause(bool paused) override;

private:
    void DoSwitch();
    static engine::Ref<SoundScript> _instance;
};

}  // namespace game
