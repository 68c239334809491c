#pragma once
// The one OpenAL output the game mixes into.
//
// Which device opens: headless runs and tests use OpenAL Soft's loopback
// device (it mixes only when asked, so nothing reaches a sound card and tests
// can read the mix with RenderLoopback). Windowed runs open the default
// device and fall back to the loopback device when there is no sound card.
// With no OpenAL output at all the device kind is None; every audio API keeps
// working then, only nothing is heard (playback state is kept by the voice
// mixer's own clock, never read back from OpenAL).
//
// The number of OpenAL sources is bounded (kMaxSources); the voice mixer
// leases them.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

enum class AudioDeviceKind {
    None,      ///< no output: state is tracked, nothing is mixed
    Default,   ///< the system's default output device
    Loopback,  ///< mixes only on RenderLoopback (headless runs, tests)
};

class AudioDevice {
public:
    /// OpenAL sources the game may use at once.
    static constexpr int kMaxSources = 64;

    /// Opens an output if none is open: the loopback device when headless, else the
    /// default device, else the loopback device. Returns whether one is open.
    static bool EnsureOpen();
    /// Opens the default device (closing any other); falls back to the loopback device.
    static bool OpenDefault();
    /// Opens the loopback device with `channels` (1 or 2) float channels at `sampleRate` Hz.
    static bool OpenLoopback(int sampleRate = 44100, int channels = 1);
    /// Closes the device: every voice stops and every clip's buffer is freed.
    static void Close();

    static AudioDeviceKind kind();
    /// The name of the open device ("" when none).
    static std::string name();
    /// Output rate of the open device in Hz (0 when none).
    static int sampleRate();
    /// Output channels of the loopback device (0 for other kinds).
    static int loopbackChannels();

    /// Mixes the next `frames` frames of the loopback device (interleaved floats,
    /// frames × channels values). Empty unless the loopback device is open.
    static std::vector<float> RenderLoopback(int frames);

    // --- used by the voice mixer and clips ---
    /// Changes every time a device opens; 0 while none is open.
    static uint64_t generation();
    /// The buffer holding `clip` on the open device, uploading it on first use (0 when none).
    static unsigned BufferFor(const AudioClip& clip);
    /// Frees a clip's buffer if it belongs to the open device.
    static void ReleaseBuffer(unsigned buffer, uint64_t device);
    /// A free OpenAL source, or 0 when all kMaxSources are leased (or no device is open).
    static unsigned AcquireSource();
    /// Returns a source to the pool (stopped, buffer detached, settings reset).
    static void ReleaseSource(unsigned source);
    static int sourcesInUse();
};

}  // namespace engine
