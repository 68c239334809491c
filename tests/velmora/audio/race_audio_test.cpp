// Race audio: the music order, random and loop modes, volume clamping, the
// mute button and the effects player.

#include <set>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "velmora/audio/race_audio.hpp"

namespace {

using Velmora::Race_Audio;

// Makes a mono-rate test tone of constant level: with the default length, 44100 x 0.05 gives 2205
// samples, about three 1/60 s frames of sound. Tracks this short let a test run through a whole
// playlist in a second.
engine::AudioClipPtr Clip(const std::string& name, float seconds = 0.05f) {
    return engine::AudioClip::Create(name, std::vector<float>(static_cast<size_t>(44100 * seconds), 0.2f), 44100);
}

// Each test gets a fresh world with one Race_Audio and three short tracks, but InitAudio is left
// to the test, because the modes, effect clips and camera have to be settled before it runs. After
// that the tests drive frames with Step and read the result back from the two player sources.
class RaceAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        ASSERT_TRUE(engine::AudioDevice::OpenLoopback(44100, 1));
        // The pause state is reached through a static call and is not part of the world, so a
        // pause left by another test would otherwise carry over into this one.
        engine::AudioSystem::SetPaused(false);
        world = std::make_unique<engine::World>();
        // With this scale a 0.05 s frame covers 0.075 s of game time, which sets how many physics
        // steps the mute tests get out of one frame.
        world->time.timeScale = 1.5f;
        camera = world->CreateGameObject("_GameCamera");
        audio = world->CreateGameObject("_RaceManager")->AddComponent<Race_Audio>();
        music = {Clip("m0"), Clip("m1"), Clip("m2")};
        audio->BackgroundMusic = music;
    }
    void TearDown() override {
        // The world goes first, so its audio components are destroyed while the device is still
        // open.
        world.reset();
        engine::AudioDevice::Close();
        engine::Log::SetQuiet(false);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Frame(1.0 / 60.0);
    }
    /// Index of the music player's clip in `music`, -1 for none.
    int Playing() const {
        // The player is empty until InitAudio has run, and stays empty when audio is disabled;
        // both count as silence.
        engine::AudioSource* player = audio->BackgroundMusicPlayer.Get();
        if (!player || !player->isPlaying()) return -1;
        // Clips are matched by pointer, so the three tracks are told apart although their samples
        // are identical.
        for (size_t i = 0; i < music.size(); ++i)
            if (player->clip == music[i]) return static_cast<int>(i);
        return -1;
    }
    /// The tracks that start during `frames` frames, in order (each new clip counted once).
    std::vector<int> TracksOver(int frames) {
        std::vector<int> order;
        // Neither a track index nor the -1 of silence, so the first track heard is always
        // recorded.
        int last = -2;
        for (int i = 0; i < frames; ++i) {
            Step();
            const int now = Playing();
            // Silent frames leave `last` alone, so a gap inside the music does not count a track
            // twice. It also means that a track picked twice in a row appears once.
            if (now >= 0 && now != last) order.push_back(now);
            if (now >= 0) last = now;
        }
        return order;
    }

    std::unique_ptr<engine::World> world;
    engine::GameObject* camera = nullptr;
    Race_Audio* audio = nullptr;
    std::vector<engine::AudioClipPtr> music;
};

TEST_F(RaceAudioTest, InitCreatesTwoSilentPlayersUnderTheCamera) {
    audio->InitAudio();
    ASSERT_TRUE(audio->BackgroundMusicPlayer);
    ASSERT_TRUE(audio->RaceSoundsPlayer);
    EXPECT_EQ(audio->BackgroundMusicPlayer->gameObject().name, "audiosource_background");
    EXPECT_EQ(audio->RaceSoundsPlayer->gameObject().name, "audiosource_effects");
    EXPECT_EQ(audio->BackgroundMusicPlayer->transform().parent(), &camera->transform());
    EXPECT_FALSE(audio->RaceSoundsPlayer->loop);
    EXPECT_FALSE(audio->RaceSoundsPlayer->clip);
    // No music before it is switched on.
    Step(30);
    EXPECT_EQ(Playing(), -1);
}

TEST_F(RaceAudioTest, OrderModeWithLoopPlaysTheTracksRoundAndRound) {
    audio->RandomBackground = false;
    audio->LoopBackground = true;
    audio->InitAudio();
    audio->PlayBackgroundMusic(true);
    // One second of frames has room for at most twenty 0.05 s tracks. Checking only seven leaves
    // slack for gaps between tracks and still covers the wrap from 2 back to 0 twice.
    const std::vector<int> order = TracksOver(60);
    ASSERT_GE(order.size(), 7u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 7), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST_F(RaceAudioTest, OrderModeWithoutLoopPlaysEachTrackOnceThenSilence) {
    audio->RandomBackground = false;
    audio->LoopBackground = false;
    audio->InitAudio();
    audio->PlayBackgroundMusic(true);
    EXPECT_EQ(TracksOver(60), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Playing(), -1);
    // The index has moved one past the last of the three tracks (0, 1, 2), and without looping it
    // stays there.
    EXPECT_EQ(audio->LastPlayedIndex, 3);
}

TEST_F(RaceAudioTest, RandomModePicksFromTheWholeList) {
    // A fixed seed makes the picks the same on every run.
    engine::Random::InitState(7);
    audio->InitAudio();
    audio->PlayBackgroundMusic(true);
    const std::vector<int> order = TracksOver(400);
    ASSERT_GE(order.size(), 5u);
    EXPECT_GE(std::set<int>(order.begin(), order.end()).size(), 2u);
    EXPECT_EQ(audio->LastPlayedIndex, 0) << "the order index is not used";
}

TEST_F(RaceAudioTest, SwitchingTheMusicOffLetsTheTrackEndAndStartsNoOther) {
    audio->RandomBackground = false;
    audio->InitAudio();
    audio->PlayBackgroundMusic(true);
    Step();
    // Track 0 must really be running before the switch-off, or the silence checked below would
    // prove nothing.
    ASSERT_EQ(Playing(), 0);
    audio->PlayBackgroundMusic(false);
    // Half a second is ten times the track's length, so track 0 has run out.
    Step(30);
    EXPECT_EQ(Playing(), -1);
}

struct VolumeCase {
    float set;
    float used;
};

class RaceAudioVolume : public RaceAudioTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(RaceAudioVolume, IsClampedToZeroToOne) {
    audio->InitAudio();
    audio->BackgroundMusicVolume = GetParam().set;
    audio->EffectsSoundVolume = GetParam().set;
    // The volumes are plain fields, so the clamped values reach the players only when frames run.
    Step(2);
    EXPECT_FLOAT_EQ(audio->BackgroundMusicPlayer->volume, GetParam().used);
    EXPECT_FLOAT_EQ(audio->RaceSoundsPlayer->volume, GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(Values, RaceAudioVolume,
                         ::testing::Values(VolumeCase{1.5f, 1.0f}, VolumeCase{-0.2f, 0.0f}, VolumeCase{0.4f, 0.4f},
                                           VolumeCase{0.7f, 0.7f}));

TEST_F(RaceAudioTest, MuteButtonFlipsOncePerPressEvenOverSeveralPhysicsSteps) {
    audio->InitAudio();
    int pressedInFrame = -1;
    // Reports the button as down for the whole of one chosen frame, however often it is asked.
    // That is how a press looks to code polling from several physics steps.
    audio->MuteButtonDown = [&] { return world->time.frameCount == pressedInFrame; };
    Step();
    // A long frame with three or four physics steps, the button down throughout.
    pressedInFrame = world->time.frameCount + 1;
    world->Frame(0.05);
    // One flip per physics step would undo itself whenever the number of steps is even.
    EXPECT_TRUE(audio->MuteAllSounds);
    EXPECT_TRUE(audio->BackgroundMusicPlayer->mute);
    EXPECT_TRUE(audio->RaceSoundsPlayer->mute);
    Step(3);
    EXPECT_TRUE(audio->MuteAllSounds);
    pressedInFrame = world->time.frameCount + 1;
    world->Frame(0.05);
    EXPECT_FALSE(audio->MuteAllSounds);
    EXPECT_FALSE(audio->RaceSoundsPlayer->mute);
}

TEST_F(RaceAudioTest, TheMuteKeyFlipsTheSound) {
    audio->InitAudio();
    Step();
    // The first press mutes and the second unmutes. The key is released in between, so that the
    // second round is a new press and not a held key.
    for (bool expected : {true, false}) {
        engine::Input::BeginFrame();
        engine::Input::OnKey("M", true);
        world->Frame(0.05);
        EXPECT_EQ(audio->MuteAllSounds, expected);
        engine::Input::BeginFrame();
        engine::Input::OnKey("M", false);
        Step();
    }
    // Input state is static and would outlive this test's world.
    engine::Input::Reset();
}

TEST_F(RaceAudioTest, EachEffectCutsTheOneBeforeAndMissingClipsPlayNothing) {
    // One-second clips are still sounding after the single frames stepped here, so the second
    // effect really interrupts the first.
    audio->RaceCountDown = Clip("beat", 1.0f);
    audio->RaceStart = Clip("go", 1.0f);
    audio->InitAudio();
    audio->PlayCountDownAudio();
    Step();
    audio->PlayStartAudio();
    Step();
    EXPECT_EQ(audio->RaceSoundsPlayer->clip, audio->RaceStart);
    EXPECT_TRUE(audio->RaceSoundsPlayer->isPlaying());
    // The effect plays as the source's own clip and not as an overlaid one-shot, which is why
    // starting another replaces it.
    EXPECT_EQ(audio->RaceSoundsPlayer->oneShotsPlaying(), 0);
    // An effect without a clip leaves the source untouched, so the start sound keeps playing.
    audio->PlayRaceWon();  // no clip set
    EXPECT_EQ(audio->RaceSoundsPlayer->clip, audio->RaceStart);
    EXPECT_TRUE(audio->RaceSoundsPlayer->isPlaying());
}

TEST_F(RaceAudioTest, WithoutACameraObjectAudioIsDisabled) {
    std::vector<std::string> warnings;
    // The sink captures the local list by reference, so it has to be removed before the test
    // returns.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Warning) warnings.push_back(text);
    });
    // The camera must be gone before InitAudio, which is where the players are created beneath it.
    world->DestroyImmediate(camera);
    // With a real clip set, the missing player can only come from the missing camera.
    audio->RaceStart = Clip("go");
    audio->InitAudio();
    audio->PlayStartAudio();
    audio->PlayBackgroundMusic(true);
    Step(5);
    engine::Log::RemoveSink(sink);
    EXPECT_FALSE(audio->IsAudioEnabled);
    EXPECT_FALSE(audio->RaceSoundsPlayer);
    EXPECT_FALSE(audio->BackgroundMusicPlayer);
    // Comparing the whole list also checks that the warning comes once, although two play calls
    // and five frames follow InitAudio.
    EXPECT_EQ(warnings, std::vector<std::string>{"VELMORA WARNING\r\nGameCamera not attached to Game Audio script. "
                                                 "Please be sure _GameCamera object created or attached. Game Audio "
                                                 "Disabled."});
}

}  // namespace
