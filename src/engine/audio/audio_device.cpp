/*
 * Holds the single OpenAL device and context, with the pools of sources and buffers made on it, in
 * one lazily built state object that every static method goes through. Opening closes the previous
 * device, creates a context, stamps it with a new generation number and tells the voice mixer;
 * closing tells the mixer first, then deletes everything. Clips keep their buffer id with the
 * generation it was made under, so an id from a closed device is recognised as stale. Al calls
 * need the context to be current, so the methods return early when no device is open.
 */
#include "engine/audio/audio_device.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/voice_mixer.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// False once the device state has been torn down at exit (clips kept in statics
// may be freed after it).
bool gStateAlive = false;

struct DeviceState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    AudioDeviceKind kind = AudioDeviceKind::None;
    std::string name;
    int sampleRate = 0;
    int loopbackChannels = 0;
    uint64_t generation = 0;
    // Counts up from 1 and is not reset on close, so no two opened devices share a number and 0
    // can stand for no device.
    uint64_t nextGeneration = 1;
    // Sources already generated but idle. A source id is in this list or in leasedSources, not in
    // both.
    std::vector<ALuint> freeSources;
    std::unordered_set<ALuint> leasedSources;
    std::unordered_set<ALuint> buffers;
    // Latched by EnsureOpen after a failure, so that later calls do not retry and log again; a
    // context made successfully clears it.
    bool triedAndFailed = false;
    bool exiting = false;

    DeviceState() { gStateAlive = true; }
    ~DeviceState() {
        exiting = true;  // the mixer (made after this) is already gone
        CloseNow();
        gStateAlive = false;
    }

    void CloseNow() {
        if (!device) return;
        // The mixer is told while the context is still current, so it can still hand its sources
        // back through ReleaseSource.
        if (!exiting) VoiceMixer::Instance().DeviceClosing();
        // Sources still leased are deleted along with the idle ones, and before the buffers,
        // because OpenAL refuses to delete a buffer that is attached to a source.
        for (ALuint s : leasedSources) freeSources.push_back(s);
        if (!freeSources.empty()) alDeleteSources(static_cast<ALsizei>(freeSources.size()), freeSources.data());
        for (ALuint b : buffers) alDeleteBuffers(1, &b);
        freeSources.clear();
        leasedSources.clear();
        buffers.clear();
        // A context should not be current when it is destroyed, and a device cannot be closed
        // while it still has a context, which fixes the order of these three steps.
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        device = nullptr;
        context = nullptr;
        kind = AudioDeviceKind::None;
        name.clear();
        sampleRate = 0;
        loopbackChannels = 0;
        generation = 0;
    }
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

/// A context on `s.device` with the device's own attributes (a loopback's
/// format) and those every output shares: the output limiter, so a loud moment
/// (eight engines, a crash) never clips; no effect sends (the game uses none;
/// each voice's send buffers cost memory); and only the sources the game
/// leases, all mono (every clip is mono). OpenAL Soft before 1.20 still makes
/// its 256 voices whatever is asked.
bool MakeContext(DeviceState& s, std::initializer_list<ALCint> deviceAttributes = {}) {
    std::vector<ALCint> attributes(deviceAttributes);
    // The list is made of key and value pairs, and the final 0 ends it. The device's own pairs
    // therefore have to come first and must not carry a terminator.
    attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, ALC_MAX_AUXILIARY_SENDS, 0, ALC_MONO_SOURCES,
                                         AudioDevice::kMaxSources, ALC_STEREO_SOURCES, 0, 0});
    s.context = alcCreateContext(s.device, attributes.data());
    // On failure the device is closed as well and both pointers are nulled, so callers see the
    // same state as if nothing had been opened.
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        if (s.context) alcDestroyContext(s.context);
        s.context = nullptr;
        alcCloseDevice(s.device);
        s.device = nullptr;
        return false;
    }
    // Positions and velocities are given relative to the listener by the mixer;
    // the Doppler effect follows the sources' motion towards or away from it.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(1.0f);
    // Set before the mixer is told, so a clip uploaded during DeviceOpened is stamped with the new
    // device. Kind and sample rate are filled in by the caller only after this function returns.
    s.generation = s.nextGeneration++;
    s.triedAndFailed = false;
    VoiceMixer::Instance().DeviceOpened();
    return true;
}

}  // namespace

bool AudioDevice::EnsureOpen() {
    DeviceState& s = state();
    if (s.device) return true;
    // After a failure only a direct call to OpenDefault or OpenLoopback tries again.
    if (s.triedAndFailed) return false;
    bool ok = Application::isHeadless() ? OpenLoopback(22050, 1) : OpenDefault();
    if (!ok) s.triedAndFailed = true;
    return ok;
}

bool AudioDevice::OpenDefault() {
    DeviceState& s = state();
    s.CloseNow();
    s.device = alcOpenDevice(nullptr);
    if (s.device) {
        const ALCchar* spec = alcGetString(s.device, ALC_ALL_DEVICES_SPECIFIER);
        // The first query needs an ALC extension and may give nothing; the older specifier is the
        // fallback.
        if (!spec || !*spec) spec = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
        s.name = spec ? spec : "default";
        if (MakeContext(s)) {
            s.kind = AudioDeviceKind::Default;
            ALCint rate = 0;
            alcGetIntegerv(s.device, ALC_FREQUENCY, 1, &rate);
            s.sampleRate = rate;
            Log::Message("Audio: opened device \"" + s.name + "\"");
            return true;
        }
    }
    // Reached when the device did not open or when its context failed. In the second case
    // MakeContext has already closed it.
    Log::Warning("Audio: no output device could be opened; sound is mixed silently (loopback device)");
    return OpenLoopback(22050, 1);
}

bool AudioDevice::OpenLoopback(int sampleRate, int channels) {
    DeviceState& s = state();
    s.CloseNow();
    // Any count is forced to mono or stereo: 0 becomes 1 and 6 becomes 2.
    channels = channels >= 2 ? 2 : 1;
    sampleRate = std::clamp(sampleRate, 8000, 192000);
    // The loopback functions are an OpenAL Soft extension, so they are looked up at run time and
    // may be null.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!openLoopback || !(s.device = openLoopback(nullptr))) {
        Log::Error("Audio: the loopback device is not available; audio state is tracked without output");
        return false;
    }
    if (!MakeContext(s, {ALC_FORMAT_CHANNELS_SOFT, channels == 2 ? ALC_STEREO_SOFT : ALC_MONO_SOFT,
                         ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE})) {
        Log::Error("Audio: the loopback device refused its format; audio state is tracked without output");
        return false;
    }
    s.kind = AudioDeviceKind::Loopback;
    s.name = "loopback";
    s.sampleRate = sampleRate;
    s.loopbackChannels = channels;
    Log::Message("Audio: opened the loopback device (" + std::to_string(sampleRate) + " Hz, " +
                 std::to_string(channels) + " channel" + (channels == 2 ? "s" : "") + ", no output)");
    return true;
}

void AudioDevice::Close() { state().CloseNow(); }

AudioDeviceKind AudioDevice::kind() { return state().kind; }
std::string AudioDevice::name() { return state().name; }
int AudioDevice::sampleRate() { return state().sampleRate; }
int AudioDevice::loopbackChannels() { return state().loopbackChannels; }
uint64_t AudioDevice::generation() { return state().generation; }

std::vector<float> AudioDevice::RenderLoopback(int frames) {
    DeviceState& s = state();
    if (s.kind != AudioDeviceKind::Loopback || frames <= 0) return {};
    static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // Sized in samples, not frames: 512 frames in stereo give 1024 floats. They start at zero, so
    // the result is silence if the render function is not found.
    std::vector<float> out(static_cast<size_t>(frames) * s.loopbackChannels, 0.0f);
    if (render) render(s.device, out.data(), frames);
    return out;
}

unsigned AudioDevice::BufferFor(const AudioClip& clip) {
    DeviceState& s = state();
    if (!s.device) return 0;
    // A buffer from an earlier generation is ignored without being deleted, since CloseNow already
    // freed it with its device.
    if (clip.buffer_ && clip.bufferDevice_ == s.generation) return clip.buffer_;
    ALuint buffer = 0;
    // Clears any error left by an earlier call, which the check below would otherwise blame on
    // this one.
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: could not create a buffer for clip \"" + clip.name() + "\"");
        return 0;
    }
    const std::vector<int16_t>& pcm = clip.pcm();
    // An empty buffer still needs one sample for OpenAL to accept it.
    static const int16_t silence = 0;
    // The size is in bytes: 22050 samples give 44100, and an empty clip gives 2 for the single
    // silent sample.
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.empty() ? &silence : pcm.data(),
                 static_cast<ALsizei>(std::max<size_t>(pcm.size(), 1) * sizeof(int16_t)), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Error("Audio: could not upload clip \"" + clip.name() + "\"");
        return 0;
    }
    s.buffers.insert(buffer);
    clip.buffer_ = buffer;
    clip.bufferDevice_ = s.generation;
    return buffer;
}

void AudioDevice::ReleaseBuffer(unsigned buffer, uint64_t device) {
    // Tested before state() is called, because a clip freed late in program exit would otherwise
    // reach a destroyed object.
    if (!gStateAlive) return;
    DeviceState& s = state();
    // Ids can be reused by a later device, so deleting one from an old generation could take away
    // another clip's buffer.
    if (!buffer || !s.device || device != s.generation) return;
    if (s.buffers.erase(buffer)) alDeleteBuffers(1, &buffer);
}

unsigned AudioDevice::AcquireSource() {
    DeviceState& s = state();
    if (!s.device) return 0;
    ALuint source = 0;
    if (!s.freeSources.empty()) {
        source = s.freeSources.back();
        s.freeSources.pop_back();
    } else if (static_cast<int>(s.leasedSources.size()) < kMaxSources) {
        // A new source is generated only when none is idle, so leased and idle ones together stay
        // within kMaxSources.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;
    } else {
        return 0;
    }
    s.leasedSources.insert(source);
    // Every source is placed relative to the listener by the mixer.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    return source;
}

void AudioDevice::ReleaseSource(unsigned source) {
    if (!gStateAlive) return;
    DeviceState& s = state();
    // Erasing doubles as the ownership test. A source released twice, or already deleted with its
    // device, is ignored; otherwise it could enter the pool twice and be leased to two voices.
    if (!source || !s.leasedSources.erase(source)) return;
    alSourceStop(source);
    // Detaching lets the clip's buffer be deleted later. The resets after it matter because
    // AcquireSource hands out pooled sources without restoring these settings.
    alSourcei(source, AL_BUFFER, 0);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcef(source, AL_GAIN, 1.0f);
    alSourcef(source, AL_PITCH, 1.0f);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    s.freeSources.push_back(source);
}

int AudioDevice::sourcesInUse() { return static_cast<int>(state().leasedSources.size()); }

}  // namespace engine
