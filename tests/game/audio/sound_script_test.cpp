// The music player across scene changes, the music switch with the sound on
// and off, the click sound, and the pause handling of the music player and
// the race camera's CameraTouchScript.

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/audio/camera_touch_script.hpp"
#include "game/audio/sound_script.hpp"
#include "game/progress/main_variables.hpp"

namespace {

using engine::AudioSource;
using engine::AudioSystem;
using game::SoundScript;

// Drives the music player through scene changes, the music switch and application pauses, on a
// loopback audio device. Scenes 1 to 3 each build their own SoundManager, so a scene change brings
// a second player that has to give way to the first. Tests load scene 1 and fetch the player
// through SoundScript::instance(), except the camera script's test, which runs without one. Pause
// state, volume and MainVariables are static and outlive a test, so the fixture resets the audio
// state at both ends and the variables at the start.
engine::AudioClipPtr Tune(const std::string& name) {
    return engine::AudioClip::Create(name, std::vector<float>(44100, 0.2f), 44100);
}

class SoundScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        // A failed ASSERT here makes googletest skip the test body, so no test runs with a null
        // world.
        ASSERT_TRUE(engine::AudioDevice::OpenLoopback(44100, 1));
        AudioSystem::SetPaused(false);
        AudioSystem::SetVolume(1.0f);
        game::MainVariables::ResetForTests();
        world = std::make_unique<engine::World>();
        world->time.timeScale = 1.5f;
        // Every scene has its own copy of the music player, as the scenes are built.
        for (int scene : {1, 2, 3}) world->RegisterScene(scene, [this, scene](engine::World& w) {
            // A uniquely named object for each scene lets a test tell that the scene was really
            // built, which a surviving music player alone would not show.
            w.CreateGameObject("Scene" + std::to_string(scene) + "Thing");
            BuildMusicPlayer(w);
        });
    }
    void TearDown() override {
        // The world goes before the device closes, so its audio sources are destroyed while the
        // device is still open.
        world.reset();
        AudioSystem::SetPaused(false);
        AudioSystem::SetVolume(1.0f);
        engine::AudioDevice::Close();
        engine::Log::SetQuiet(false);
    }

    SoundScript* BuildMusicPlayer(engine::World& w) {
        engine::GameObject* object = w.CreateGameObject("SoundManager");
        auto* menu = object->AddComponent<AudioSource>();
        menu->clip = menuTune;
        menu->loop = true;
        auto* race = object->AddComponent<AudioSource>();
        // Each tune lasts one second (44100 samples at 44100 a second); looping keeps a source
        // playing past that.
        race->clip = raceTune;
        race->loop = true;
        auto* player = object->AddComponent<SoundScript>();
        player->sakumaMuzons = menu;
        player->fonaMuzons = race;
        return player;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Frame(1.0 / 60.0);
    }
    /// Music sources playing anywhere in the world.
    int MusicPlaying() const {
        int n = 0;
        // Sources are recognised by clip. All copies of the player share the fixture's two clip
        // objects, so a newcomer's music is counted along with the survivor's.
        for (AudioSource* s : world->FindObjectsOfType<AudioSource>(true))
            if ((s->clip == menuTune || s->clip == raceTune) && s->isPlaying()) ++n;
        return n;
    }

    std::unique_ptr<engine::World> world;
    engine::AudioClipPtr menuTune = Tune("menu"), raceTune = Tune("race");
};

TEST_F(SoundScriptTest, TwoMusicPlayersNeverPlayAtOnceAcrossSceneChanges) {
    world->LoadSceneNow(1);
    EXPECT_EQ(MusicPlaying(), 1);
    SoundScript* first = SoundScript::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->sakumaMuzons->isPlaying()) << "the menu music plays from the first scene on";
    EXPECT_FALSE(first->fonaMuzons->isPlaying());
    Step(3);
    // The round ends back in scene 1, so the copy rebuilt there also meets the player that came
    // from that scene's first load.
    for (int scene : {2, 3, 1}) {
        world->LoadScene(scene);
        Step();
        // The new scene's copy has woken and is silent until the end of the next frame removes it.
        EXPECT_LE(MusicPlaying(), 1) << "scene " << scene;
        Step();
        EXPECT_EQ(world->FindObjectsOfType<SoundScript>(true).size(), 1u) << "scene " << scene;
        // One player left is not enough: it must be the first one, so that the music runs on
        // instead of starting again with each scene.
        EXPECT_EQ(SoundScript::instance(), first);
        EXPECT_EQ(MusicPlaying(), 1) << "scene " << scene;
        EXPECT_NE(world->Find("Scene" + std::to_string(scene) + "Thing"), nullptr);
    }
}

TEST_F(SoundScriptTest, SwitchGoesBetweenMenuAndRaceMusic) {
    world->LoadSceneNow(1);
    SoundScript* player = SoundScript::instance();
    // The switch is a toggle: this call goes from menu to race music, and the second one below
    // goes back.
    player->switchBackgroundSound();
    Step();
    EXPECT_FALSE(player->sakumaMuzons->isPlaying());
    EXPECT_TRUE(player->fonaMuzons->isPlaying());
    // A restart of the race keeps the race music: the next scene's copy does not change it.
    world->LoadScene(2);
    Step(2);
    EXPECT_TRUE(player->fonaMuzons->isPlaying());
    EXPECT_EQ(MusicPlaying(), 1);
    player->switchBackgroundSound();
    Step();
    EXPECT_TRUE(player->sakumaMuzons->isPlaying());
    EXPECT_FALSE(player->fonaMuzons->isPlaying());
}

TEST_F(SoundScriptTest, SwitchWithTheSoundOffPreparesTheOtherMusicAndStaysPaused) {
    world->LoadSceneNow(1);
    SoundScript* player = SoundScript::instance();
    game::MainVariables::skana = false;
    AudioSystem::SetPaused(true);
    player->switchBackgroundSound();
    Step();
    EXPECT_TRUE(AudioSystem::IsPaused());
    EXPECT_FLOAT_EQ(AudioSystem::Volume(), 1.0f);
    // A source still reports isPlaying while the whole system is paused, so the choice of music
    // can be checked in silence.
    EXPECT_TRUE(player->fonaMuzons->isPlaying()) << "the race music plays once the sound is on";
    EXPECT_FALSE(player->sakumaMuzons->isPlaying());
    AudioSystem::SetPaused(false);
    Step();
    EXPECT_EQ(MusicPlaying(), 1);
}

TEST_F(SoundScriptTest, ReturningFromTheBackgroundKeepsTheSoundOff) {
    world->LoadSceneNow(1);  // the music player alone
    Step();
    struct Case {
        bool soundOn;
        bool pausedAfter;
    };
    // With the sound off, returning must pause the audio again; with it on, the audio must stay
    // running. The pause is cleared just before each return, so a pause found afterwards comes
    // from the return itself.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        game::MainVariables::skana = c.soundOn;
        AudioSystem::SetPaused(false);  // the platform resumed the audio on its own
        world->SetApplicationPaused(true);
        AudioSystem::SetPaused(false);
        world->SetApplicationPaused(false);
        EXPECT_EQ(AudioSystem::IsPaused(), c.pausedAfter) << "sound on: " << c.soundOn;
    }
}

TEST_F(SoundScriptTest, CameraTouchScriptAloneKeepsTheSoundOff) {
    // No scene is loaded, so there is no music player here and the pause must come from the
    // camera's script.
    world->CreateGameObject("_GameCamera")->AddComponent<game::CameraTouchScript>();
    Step();
    game::MainVariables::skana = false;
    world->SetApplicationPaused(false);
    EXPECT_TRUE(AudioSystem::IsPaused());
}

TEST_F(SoundScriptTest, PlayPlaysTheClickOnce) {
    world->LoadSceneNow(1);
    // The test compares against the count at the start instead of assuming it is zero.
    const int before = AudioSystem::OneShotCount();
    SoundScript::Play(Tune("click"));
    EXPECT_EQ(AudioSystem::OneShotCount(), before + 1);
    SoundScript::Play(nullptr);
    EXPECT_EQ(AudioSystem::OneShotCount(), before + 1);
}

}  // namespace
