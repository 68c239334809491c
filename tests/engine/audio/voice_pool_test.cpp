// The bounded pool of OpenAL sources: one-shots give way oldest first, a
// source's own clip waits silently for a free source, and a device closed
// under playing voices leaves their state intact.

#include "audio_test_support.hpp"
#include "engine/core/game_object.hpp"

namespace engine::testing {
namespace {

using VoicePoolTest = AudioTest;

TEST_F(VoicePoolTest, NewOneShotsTakeTheOldestOneShotsSource) {
    AudioSource* s = MakeSource(nullptr);
    AudioClipPtr longBlip = Sine(500.0f, 5.0f, 0.01f);
    const int extra = 6;
    for (int i = 0; i < AudioDevice::kMaxSources + extra; ++i) {
        s->PlayOneShot(longBlip);
        if (i == 0) Run(0.1f);  // the first one is older than the rest
    }
    EXPECT_EQ(AudioDevice::sourcesInUse(), AudioDevice::kMaxSources);
    EXPECT_EQ(AudioSystem::AudibleVoiceCount(), AudioDevice::kMaxSources);
    EXPECT_EQ(AudioSystem::OneShotCount(), AudioDevice::kMaxSources) << "stolen one-shots end";
    EXPECT_EQ(s->oneShotsPlaying(), AudioDevice::kMaxSources);
    // The source's own clip also gets a source by taking a one-shot's.
    s->clip = Sine(300.0f, 1.0f);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioSystem::AudibleVoiceCount(), AudioDevice::kMaxSources);
    EXPECT_EQ(AudioSystem::OneShotCount(), AudioDevice::kMaxSources - 1);
}

TEST_F(VoicePoolTest, ClipWithoutFreeSourcePlaysSilentlyAndIsHeardOnceOneFrees) {
    AudioClipPtr hum = Sine(100.0f, 5.0f, 0.001f);
    std::vector<AudioSource*> crowd;
    for (int i = 0; i < AudioDevice::kMaxSources; ++i) {
        crowd.push_back(MakeSource(hum, true));
        crowd.back()->Play();
    }
    std::vector<std::string> warnings;
    const int sink = Log::AddSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) warnings.push_back(line);
    });
    AudioSource* late = MakeSource(Sine(440.0f, 5.0f), true);
    late->Play();
    MakeSource(hum, true)->Play();  // a second one waiting is not said again
    Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 1u) << "running out of sources is said, once";
    EXPECT_NE(warnings[0].find("all " + std::to_string(AudioDevice::kMaxSources) + " sources"), std::string::npos);
    EXPECT_NE(warnings[0].find("\"sine\""), std::string::npos) << "naming the clip that waits";
    EXPECT_TRUE(late->isPlaying());
    EXPECT_EQ(AudioSystem::VoiceCount(), AudioDevice::kMaxSources + 2);
    EXPECT_EQ(AudioSystem::AudibleVoiceCount(), AudioDevice::kMaxSources);
    Run(0.1f);
    EXPECT_GT(late->time(), 0.05f) << "a virtual voice still keeps time";
    float quiet = Rms(Run(0.2f));

    crowd[0]->Stop();
    Run(0.1f);
    EXPECT_EQ(AudioSystem::AudibleVoiceCount(), AudioDevice::kMaxSources);
    EXPECT_GT(Rms(Run(0.2f)), quiet + 0.1f) << "the late clip took the freed source";
}

TEST_F(VoicePoolTest, ClosingAndReopeningTheDeviceKeepsPlaybackState) {
    AudioSource* s = MakeSource(Sine(440.0f, 3.0f), true);
    s->Play();
    Run(0.2f);
    AudioDevice::Close();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioSystem::AudibleVoiceCount(), 0);
    for (int i = 0; i < 6; ++i) world().Frame(kFrame);
    EXPECT_GT(s->time(), 0.25f);
    ASSERT_TRUE(AudioDevice::OpenLoopback(kRate, 1));
    EXPECT_EQ(AudioSystem::AudibleVoiceCount(), 1);
    EXPECT_GT(Rms(Run(0.2f)), 0.1f);
}

}  // namespace
}  // namespace engine::testing
