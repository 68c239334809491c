#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.hpp"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm, int frequency)
    : name_(std::move(name)), pcm_(std::move(pcm)), frequency_(std::max(frequency, 1)) {}

AudioClip::~AudioClip() { AudioDevice::ReleaseBuffer(buffer_, bufferDevice_); }

AudioClipPtr AudioClip::Create(std::string name, const std::vector<float>& samples, int frequency) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // NaN fails both comparisons and becomes silence; the rest is clamped
        // and rounded half away from zero without a library call per sample.
        float s = samples[i];
        s = s > -1.0f ? (s < 1.0f ? s : 1.0f) : (s <= -1.0f ? -1.0f : 0.0f);
        float scaled = s * 32767.0f;
        pcm[i] = static_cast<int16_t>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
    }
    return CreatePcm16(std::move(name), std::move(pcm), frequency);
}

AudioClipPtr AudioClip::CreatePcm16(std::string name, std::vector<int16_t> samples, int frequency) {
    return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), frequency));
}

}  // namespace engine
