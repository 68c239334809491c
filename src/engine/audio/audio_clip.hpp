#pragma once
// A sound held in memory: mono 16-bit PCM at a sample rate, with a name.
// Clips are shared (AudioClipPtr); sources, one-shot voices and the content
// registry all hold the same clip. The OpenAL buffer behind a clip is made the
// first time it plays on the open device and freed with the clip.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
public:
    /// A clip from float samples in [-1, 1] (values outside are clamped) at `frequency` Hz.
    static AudioClipPtr Create(std::string name, const std::vector<float>& samples, int frequency);
    /// A clip from 16-bit samples at `frequency` Hz.
    static AudioClipPtr CreatePcm16(std::string name, std::vector<int16_t> samples, int frequency);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    /// Sample rate in Hz.
    int frequency() const { return frequency_; }
    /// Always 1: clips are mono.
    int channels() const { return 1; }
    /// Number of sample frames.
    size_t samples() const { return pcm_.size(); }
    /// Length in seconds.
    float length() const { return frequency_ > 0 ? static_cast<float>(pcm_.size()) / frequency_ : 0.0f; }
    /// The 16-bit samples.
    const std::vector<int16_t>& pcm() const { return pcm_; }
    /// One sample as a float in [-1, 1).
    float Sample(size_t index) const { return pcm_[index] / 32768.0f; }

private:
    friend class AudioDevice;
    AudioClip(std::string name, std::vector<int16_t> pcm, int frequency);

    std::string name_;
    std::vector<int16_t> pcm_;
    int frequency_ = 0;
    // The buffer on the device that was open when it was made (see AudioDevice::BufferFor).
    mutable unsigned buffer_ = 0;
    mutable uint64_t bufferDevice_ = 0;
};

}  // namespace engine
