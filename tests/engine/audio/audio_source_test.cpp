// Audio sources heard through the loopback device: what plays is in the mix,
// the global pause silences and holds, volume, mute and pitch shape the mix,
// and the playing state follows the clip's length on the mixer's own clock.

#include <algorithm>
#include <string>

#include "audio_test_support.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace engine::testing {
namespace {

using AudioSourceTest = AudioTest;

TEST_F(AudioSourceTest, PlayingClipIsHeardAndGlobalPauseSilencesAndHoldsIt) {
    AudioSource* s = MakeSource(Sine(440.0f, 2.0f), true);
    s->Play();
    // A sine of amplitude 0.5 has an RMS near 0.35, so 0.1 is clearly audible without tying the
    // test to exact gain.
    EXPECT_GT(Rms(Run(0.2f)), 0.1f);

    AudioSystem::SetPaused(true);
    EXPECT_TRUE(AudioSystem::IsPaused());
    Run(0.05f);  // let the pause settle in the mix
    // Read after the settling frames, so the comparison below covers only time spent fully paused.
    float heldAt = s->time();
    EXPECT_LT(Rms(Run(0.3f)), 1e-4f);
    EXPECT_TRUE(s->isPlaying()) << "the global pause keeps each source's state";
    EXPECT_FLOAT_EQ(s->time(), heldAt) << "time holds while paused";

    AudioSystem::SetPaused(false);
    EXPECT_GT(Rms(Run(0.2f)), 0.1f);
    EXPECT_GT(s->time(), heldAt);
}

TEST_F(AudioSourceTest, ClipStartedDuringGlobalPauseIsHeardOnceThePauseEnds) {
    AudioSystem::SetPaused(true);
    AudioSource* menu = MakeSource(Sine(440.0f, 3.0f), true);
    AudioSource* race = MakeSource(Sine(660.0f, 3.0f), true);
    // Starting and then stopping this source within the pause checks that no remnant of it
    // surfaces when sound returns.
    menu->Play();
    // Switching music while the sound is off: the other source becomes the playing one.
    menu->Stop();
    race->Play();
    EXPECT_LT(Rms(Run(0.2f)), 1e-4f);
    EXPECT_TRUE(race->isPlaying());
    EXPECT_FALSE(menu->isPlaying());
    // Twelve frames have passed, but a source started under the global pause must not advance
    // until the pause ends.
    EXPECT_FLOAT_EQ(race->time(), 0.0f);

    AudioSystem::SetPaused(false);
    std::vector<float> mix = Run(0.5f);
    EXPECT_GT(Rms(mix), 0.1f);
    // 660 Hz over 0.5 s crosses zero about 660 times; 440 Hz would give about 440.
    EXPECT_NEAR(ZeroCrossings(mix), 660, 40);
}

TEST_F(AudioSourceTest, NonLoopingClipStopsAfterItsLength) {
    AudioSource* s = MakeSource(Sine(300.0f, 0.5f));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // 0.4 s is 24 frames, still short of the 0.5 s clip.
    std::vector<float> first = Run(0.4f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(Rms(first), 0.1f);
    EXPECT_NEAR(s->time(), 0.4f - kFrame, 0.01f) << "time counts from the frame after Play";
    // Nine more frames make 0.55 s in total, which is past the end even with the one-frame lag in
    // the source's time.
    Run(0.15f);
    EXPECT_FALSE(s->isPlaying());
    // Running out on its own rewinds the source to zero and, as checked below, gives its voice
    // back.
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_LT(Rms(Run(0.2f)), 1e-4f);
    EXPECT_EQ(AudioSystem::VoiceCount(), 0);
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndWrapsItsTime) {
    AudioSource* s = MakeSource(Sine(300.0f, 0.25f), true);
    s->Play();
    // Four times the clip's length, so the position must have wrapped for the check on time to
    // pass.
    Run(1.0f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_LT(s->time(), 0.25f);
    EXPECT_GT(Rms(Run(0.3f)), 0.1f);
}

TEST_F(AudioSourceTest, PlayRestartsAndStopSilences) {
    AudioSource* s = MakeSource(Sine(300.0f, 2.0f), true);
    s->Play();
    Run(0.5f);
    // Without a position well past zero, the restart check below would prove nothing.
    ASSERT_GT(s->time(), 0.4f);
    s->Play();
    // The rewind shows at once, before another frame runs.
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_EQ(AudioSystem::VoiceCount(), 1) << "Play cuts off the clip it was playing";
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    Run(0.05f);
    EXPECT_LT(Rms(Run(0.2f)), 1e-4f);
}

TEST_F(AudioSourceTest, PlayWithoutClipDoesNothing) {
    AudioSource* s = MakeSource(nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    // A null clip is ignored by one-shots as well, so no voice is created by either call.
    s->PlayOneShot(nullptr);
    EXPECT_EQ(AudioSystem::VoiceCount(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsTheSourceAndUnPauseResumesIt) {
    AudioSource* s = MakeSource(Sine(300.0f, 1.0f));
    s->Play();
    Run(0.3f);
    s->Pause();
    // Unlike the global pause, pausing the source itself makes isPlaying false; isPaused tells it
    // apart from a stopped one.
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    float at = s->time();
    Run(0.05f);
    // The pause outlasts the 0.7 s left in the clip, so a clock that kept running would have ended
    // it.
    EXPECT_LT(Rms(Run(1.0f)), 1e-4f);
    EXPECT_FLOAT_EQ(s->time(), at) << "a paused clip does not run out";
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(Rms(Run(0.2f)), 0.1f);
}

TEST_F(AudioSourceTest, VolumeScalesTheMix) {
    struct Case {
        float volume;
        float globalVolume;
        float expectedRatio;
    };
    // Source volume and global volume multiply. Source volumes outside 0 to 1 are clamped: 1.5
    // sounds like 1 and -0.2 is silent.
    const Case cases[] = {{0.5f, 1.0f, 0.5f}, {0.25f, 1.0f, 0.25f}, {1.0f, 0.5f, 0.5f}, {1.5f, 1.0f, 1.0f},
                          {-0.2f, 1.0f, 0.0f}};
    AudioSource* s = MakeSource(Sine(440.0f, 2.0f), true);
    s->Play();
    Run(0.05f);
    // The loudness that later measurements are divided by. The assertion after it keeps a silent
    // baseline from making the ratios meaningless.
    float full = Rms(Run(0.3f));
    ASSERT_GT(full, 0.1f);
    for (const Case& c : cases) {
        s->volume = c.volume;
        AudioSystem::SetVolume(c.globalVolume);
        Run(0.05f);  // settle the gain ramp
        EXPECT_NEAR(Rms(Run(0.3f)) / full, c.expectedRatio, 0.03f)
            << "volume " << c.volume << ", global volume " << c.globalVolume;
    }
}

TEST_F(AudioSourceTest, MuteSilencesButKeepsPlaying) {
    AudioSource* s = MakeSource(Sine(440.0f, 0.5f));
    s->mute = true;
    s->Play();
    EXPECT_LT(Rms(Run(0.3f)), 1e-4f);
    EXPECT_TRUE(s->isPlaying());
    // Together with the frames above this is 0.6 s, longer than the 0.5 s clip.
    Run(0.3f);
    EXPECT_FALSE(s->isPlaying()) << "a muted clip still runs to its end";
}

TEST_F(AudioSourceTest, PitchChangesFrequencyAndPlaybackSpeed) {
    AudioSource* s = MakeSource(Sine(400.0f, 1.0f));
    s->Play();
    Run(0.05f);
    // A tone crosses zero twice per cycle, so 400 Hz over 0.3 s gives about 240 crossings, and
    // about 480 at double pitch.
    int base = ZeroCrossings(Run(0.3f));
    s->Stop();
    s->pitch = 2.0f;
    s->Play();
    Run(0.05f);
    int doubled = ZeroCrossings(Run(0.3f));
    EXPECT_NEAR(static_cast<float>(doubled) / base, 2.0f, 0.1f);
    // 0.05 + 0.3 + 0.2 s since the restart is 0.55 s, which at double speed covers 1.1 s of a 1 s
    // clip.
    Run(0.2f);
    EXPECT_FALSE(s->isPlaying()) << "at pitch 2 a 1 s clip lasts 0.5 s";
}

TEST_F(AudioSourceTest, OneShotsLayerOnTopAndEnd) {
    AudioClipPtr blip = Sine(800.0f, 0.2f);
    AudioSource* s = MakeSource(Sine(200.0f, 2.0f), true);
    s->Play();
    s->PlayOneShot(blip, 0.5f);
    s->PlayOneShot(blip, 0.5f);
    // Both copies of the same clip count separately, and they count before any frame has run.
    EXPECT_EQ(s->oneShotsPlaying(), 2);
    EXPECT_EQ(AudioSystem::OneShotCount(), 2);
    EXPECT_GT(Rms(Run(0.1f)), 0.1f);
    // Brings the total to 0.3 s, past the 0.2 s blips but well inside the looping clip.
    Run(0.2f);
    EXPECT_EQ(s->oneShotsPlaying(), 0);
    EXPECT_EQ(AudioSystem::OneShotCount(), 0);
    EXPECT_TRUE(s->isPlaying()) << "one-shots ending leave the clip playing";

    // A one-shot alone does not make the source "playing".
    AudioSource* quiet = MakeSource(nullptr);
    quiet->PlayOneShot(blip);
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_EQ(quiet->oneShotsPlaying(), 1);
    quiet->Stop();
    EXPECT_EQ(quiet->oneShotsPlaying(), 0) << "Stop also ends the one-shots";
}

TEST_F(AudioSourceTest, ClipPlayedAtAPointEnds) {
    // The test gets no source to ask about, so the sound is followed through the system's counters
    // and the mix.
    AudioSource::PlayClipAtPoint(Sine(500.0f, 0.2f), Vec3(0.0f), 1.0f, 0.0f);
    EXPECT_EQ(AudioSystem::OneShotCount(), 1);
    EXPECT_GT(Rms(Run(0.1f)), 0.1f);
    Run(0.2f);
    EXPECT_EQ(AudioSystem::VoiceCount(), 0);
}

TEST_F(AudioSourceTest, ThreeDimensionalSourcesFadeWithDistanceFromTheListener) {
    GameObject* ears = world().CreateGameObject("camera");
    ears->AddComponent<AudioListener>();
    // Placed away from the origin so that distance has to be measured from the listener: a source
    // one unit from it is about 100 from the origin.
    ears->transform().SetPosition(Vec3(100.0f, 0.0f, 0.0f));
    AudioSource* s = MakeSource(Sine(440.0f, 5.0f), true);
    s->spatialBlend = 1.0f;
    s->minDistance = 1.0f;
    s->transform().SetPosition(Vec3(100.0f, 0.0f, 1.0f));
    s->Play();
    Run(0.05f);
    float near = Rms(Run(0.3f));
    // Ten times minDistance away, so the gain should drop to 1/10.
    s->transform().SetPosition(Vec3(100.0f, 0.0f, 10.0f));
    Run(0.05f);
    float far = Rms(Run(0.3f));
    EXPECT_GT(near, 0.1f);
    EXPECT_NEAR(far / near, 0.1f, 0.02f) << "inverse distance beyond minDistance";

    // The same source as 2D is heard in full wherever it is.
    s->spatialBlend = 0.0f;
    Run(0.05f);
    // The near measurement was taken at minDistance, where there is no attenuation, so it serves
    // as the full level.
    EXPECT_NEAR(Rms(Run(0.3f)), near, 0.02f);
}

TEST_F(AudioSourceTest, ASourceComingCloserSoundsHigherAndGoingAwayLower) {
    GameObject* ears = world().CreateGameObject("camera");
    ears->AddComponent<AudioListener>();
    AudioSource* s = MakeSource(Sine(1000.0f, 4.0f, 0.5f), true);
    s->spatialBlend = 1.0f;
    s->minDistance = 50.0f;  // no fall-off over the pass, only pitch
    const float speed = 30.0f;  // m/s
    // Moves the source a little before each frame, so its speed has to be derived from successive
    // positions, and counts crossings in the mix. The first 3 of 27 frames are dropped because the
    // jump to startZ and the pitch change settle there; the other 24 give 0.4 s, or about 800
    // crossings at 1000 Hz.
    auto crossingsMovingBy = [&](float velocity, float startZ) {
        s->transform().SetPosition({0, 0, startZ});
        float z = startZ;
        std::vector<float> mix;
        for (int i = 0; i < 27; ++i) {  // 0.45 s
            z += velocity * kFrame;
            s->transform().SetPosition({0, 0, z});
            world().Frame(kFrame);
            std::vector<float> chunk = AudioDevice::RenderLoopback(static_cast<int>(kRate * kFrame));
            if (i >= 3) mix.insert(mix.end(), chunk.begin(), chunk.end());
        }
        return static_cast<float>(ZeroCrossings(mix));
    };
    s->Play();
    Run(0.05f);
    // Measured with the same span and the same discarded frames, so the ratios below depend on
    // pitch alone.
    const float still = crossingsMovingBy(0.0f, 20.0f);
    // In 0.45 s the source covers 13.5 m, from 20 to 6.5, so it never passes the listener at the
    // origin, which would flip the shift.
    const float coming = crossingsMovingBy(-speed, 20.0f);
    const float going = crossingsMovingBy(speed, 5.0f);
    // f' = f c / (c -+ v) with c = 343.3 m/s.
    EXPECT_NEAR(coming / still, 343.3f / (343.3f - speed), 0.02f);
    // The expected ratios are about 1.096 when approaching and 0.920 when receding.
    EXPECT_NEAR(going / still, 343.3f / (343.3f + speed), 0.02f);
    // Without the effect the pitch stays.
    s->dopplerLevel = 0.0f;
    EXPECT_NEAR(crossingsMovingBy(-speed, 20.0f) / still, 1.0f, 0.01f);
    // A jump (a car put back on the track) bends nothing.
    s->dopplerLevel = 1.0f;
    // From 6.5 to 400 within one frame would mean a speed of over 23000 m/s if taken as real
    // motion.
    s->transform().SetPosition({0, 0, 400});
    world().Frame(kFrame);
    AudioDevice::RenderLoopback(static_cast<int>(kRate * kFrame));
    EXPECT_NEAR(crossingsMovingBy(0.0f, 20.0f) / still, 1.0f, 0.02f);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsAndEnablingPlaysOnAwake) {
    GameObject* go = world().CreateGameObject("radio");
    // The object stays inactive while the source is set up, so clip and loop are in place when
    // activation triggers playOnAwake.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Sine(440.0f, 2.0f);
    s->loop = true;
    EXPECT_TRUE(s->playOnAwake);
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->PlayOneShot(Sine(900.0f, 1.0f));
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // The count is zero only if the one-shot ended together with the clip.
    EXPECT_EQ(AudioSystem::VoiceCount(), 0);
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    world().Destroy(go);
    // The source went with its object, so from here on only the system's counters and the mix are
    // checked.
    Run(0.1f);
    EXPECT_EQ(AudioSystem::VoiceCount(), 0);
    EXPECT_LT(Rms(Run(0.2f)), 1e-4f);
}

TEST(AudioDeviceTest, LoopbackDeviceIsLoggedAndMixesOnlyWhenOpen) {
    std::vector<std::string> lines;
    // The sink has to be in place before the device opens, because opening writes the line
    // searched for at the end.
    int sink = Log::AddSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    Log::SetQuiet(true);
    ASSERT_TRUE(AudioDevice::OpenLoopback(22050, 2));
    EXPECT_EQ(AudioDevice::kind(), AudioDeviceKind::Loopback);
    EXPECT_EQ(AudioDevice::sampleRate(), 22050);
    EXPECT_EQ(AudioDevice::RenderLoopback(100).size(), 200u) << "stereo interleaved";
    AudioDevice::Close();
    EXPECT_EQ(AudioDevice::kind(), AudioDeviceKind::None);
    EXPECT_TRUE(AudioDevice::RenderLoopback(100).empty());
    // The sink writes into a local vector by reference, so it must be removed before that vector
    // goes away.
    Log::RemoveSink(sink);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("loopback device") != std::string::npos; }));
}

TEST(AudioDeviceTest, HeadlessRunsOpenTheLoopbackDeviceOnFirstUse) {
    Log::SetQuiet(true);
    // Closes whatever device is open, so the one found below can only come from the subsystem's
    // first use.
    AudioDevice::Close();
    bool wasHeadless = Application::isHeadless();
    Application::SetHeadless(true);
    {
        // The inner scope destroys the world before the device is closed, the same order as the
        // fixture's TearDown.
        World world;
        world.GetSubsystem<AudioSystem>();
        EXPECT_EQ(AudioDevice::kind(), AudioDeviceKind::Loopback);
    }
    AudioDevice::Close();
    Application::SetHeadless(wasHeadless);
}

}  // namespace
}  // namespace engine::testing
