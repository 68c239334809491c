/*
 * Keeps the list of voices and pushes its state one way into OpenAL. Starting a voice goes through
 * Add, which gives it an id and tries Bind for a source. Advance moves the clocks and drops
 * finished or ownerless voices, then offers free sources to voices without one and sends changed
 * settings. Apply and ApplyPlayState return at once for a voice without a source, so the callers
 * treat heard and virtual voices alike. Voices live in a vector, so a pointer from Find holds only
 * until voices are added or removed; keep the id instead.
 */
#include "engine/audio/voice_mixer.hpp"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {

constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;
/// Fastest motion towards or away from the listener the Doppler effect takes, m/s
/// (faster is a jump: a car put back, a camera cut).
constexpr float kMaxDopplerSpeed = 90.0f;

// NaN and infinities become 0, so a broken volume is silent and never reaches OpenAL; 1.7 becomes
// 1.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

VoiceMixer& VoiceMixer::Instance() {
    // The device state is made first so that it outlives the mixer at exit.
    AudioDevice::generation();
    static VoiceMixer mixer;
    return mixer;
}

VoiceMixer::VoiceMixer() = default;

VoiceMixer::~VoiceMixer() {
    for (Voice& v : voices_) Release(v);
}

// --- starting and stopping ---

VoiceMixer::VoiceId VoiceMixer::StartOwned(const AudioClipPtr& clip, AudioSource& owner, bool oneShot, bool loop,
                                           float volumeScale) {
    if (!clip) return 0;
    Voice v;
    v.clip = clip;
    v.owner = Ref<AudioSource>(&owner);
    v.owned = true;
    v.oneShot = oneShot;
    // A looping voice never reaches its end in Advance, so a one-shot ignores `loop`.
    v.loop = loop && !oneShot;
    // There is no upper limit here: a scale of 2 on a source with volume 0.4 gives gain 0.8, and
    // Apply clamps the product to 1.
    v.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    return Add(std::move(v));
}

VoiceMixer::VoiceId VoiceMixer::StartAt(const AudioClipPtr& clip, const Vec3& position, float volume,
                                        float spatialBlend) {
    if (!clip) return 0;
    Voice v;
    v.clip = clip;
    // `owned` stays false, so the voice uses its own placement fields, runs at pitch 1 and gets no
    // Doppler effect.
    v.oneShot = true;
    v.volumeScale = Unit(volume);
    v.position = position;
    v.spatialBlend = Unit(spatialBlend);
    return Add(std::move(v));
}

VoiceMixer::VoiceId VoiceMixer::Add(Voice voice) {
    AudioDevice::EnsureOpen();
    voice.id = nextId_++;
    // Id 0 means "no voice" to Find, so the 32-bit counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    // Age is kept apart from the id: after ids wrap, a lower id no longer means an older voice.
    voice.order = nextOrder_++;
    voices_.push_back(std::move(voice));
    Voice& v = voices_.back();
    VoiceId id = v.id;
    const AudioClipPtr clip = v.clip;  // `v` may move while a source is taken from another voice
    // Bind also fails without a device or when the clip gets no buffer; the pool test limits the
    // warning to a full pool.
    if (!Bind(v, true) && AudioDevice::generation() && AudioDevice::sourcesInUse() >= AudioDevice::kMaxSources &&
        exhaustedWarned_ != AudioDevice::generation()) {
        // No source, nothing to steal. A one-shot that cannot be heard now would be
        // heard late or never: it still runs its time silently like any virtual voice.
        exhaustedWarned_ = AudioDevice::generation();
        Log::Warning("Audio: all " + std::to_string(AudioDevice::kMaxSources) + " sources are playing; \"" +
                     clip->name() + "\" plays silently until one is free (said once per device)");
    }
    return id;
}

VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) {
    if (!id) return nullptr;
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) const {
    return const_cast<VoiceMixer*>(this)->Find(id);
}

void VoiceMixer::Stop(VoiceId id) {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].id == id) {
            // Voice has no destructor that returns its lease, so erasing it first would leave the
            // source taken.
            Release(voices_[i]);
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void VoiceMixer::StopAllOf(const AudioSource* owner) {
    std::erase_if(voices_, [&](Voice& v) {
        if (!v.owned || v.owner.Get() != owner) return false;
        Release(v);
        return true;
    });
}

void VoiceMixer::SetPausedOf(const AudioSource* owner, bool paused) {
    for (Voice& v : voices_)
        if (v.owned && v.owner.Get() == owner) {
            v.paused = paused;
            Apply(v);
            ApplyPlayState(v);
        }
}

void VoiceMixer::SetTime(VoiceId id, double seconds) {
    Voice* v = Find(id);
    if (!v) return;
    double length = v->clip->length();
    // 12 seconds on a 10-second clip becomes 10, which ends a non-looping voice at the next
    // Advance that counts its time. A virtual voice just stores the time, and ApplyPlayState seeks
    // to it once a source is bound.
    v->time = std::isfinite(seconds) ? std::clamp(seconds, 0.0, length) : 0.0;
    if (v->source) alSourcef(v->source, AL_SEC_OFFSET, static_cast<float>(std::min(v->time, length)));
}

void VoiceMixer::RefreshOf(const AudioSource* owner) {
    for (Voice& v : voices_)
        if (v.owned && v.owner.Get() == owner) Apply(v);
}

int VoiceMixer::oneShotCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; }));
}

int VoiceMixer::OneShotsOf(const AudioSource* owner) const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
        return v.oneShot && v.owned && v.owner.Get() == owner;
    }));
}

int VoiceMixer::audibleVoiceCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.source != 0; }));
}

// --- the frame clock ---

double VoiceMixer::Pitch(const Voice& v) const {
    float p = 1.0f;
    if (v.owned)
        if (AudioSource* o = v.owner.Get()) p = o->pitch;
    // The floor keeps time moving forward even when the source's pitch is 0 or negative. Advance
    // and AL_PITCH both use this value, so the clock runs at the rate that is heard.
    return std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.0;
}

void VoiceMixer::Advance(double realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds < 0.0) realSeconds = 0.0;
    std::erase_if(voices_, [&](Voice& v) {
        // Tested before the pause, so voices of a destroyed source go away even while everything
        // is paused.
        if (v.owned && !v.owner) {  // its source is gone
            Release(v);
            return true;
        }
        // Returning before `fresh` is cleared means that a voice started during a pause still
        // skips its first unpaused frame.
        if (globalPaused_ || v.paused) return false;
        if (v.fresh) {
            v.fresh = false;
            return false;
        }
        double length = v.clip->length();
        v.time += realSeconds * Pitch(v);
        if (v.loop) {
            // A long frame can pass the end more than once: time 2.5 on a 1-second clip becomes
            // 0.5. The length test keeps fmod from dividing by zero and turning the time into NaN.
            if (length > 0.0 && v.time >= length) v.time = std::fmod(v.time, length);
            return false;
        }
        if (v.time >= length) {
            Release(v);
            return true;
        }
        return false;
    });
    // A second pass, so that sources released above can be leased in the same frame, to the
    // longest-waiting voices first. Bind must not steal here: that would erase from the vector
    // being walked.
    for (Voice& v : voices_) {
        if (!v.source) Bind(v, false);  // a source freed up since
        Apply(v, realSeconds);
    }
}

// Nothing goes to OpenAL here; a voice moves at its next Apply.
void VoiceMixer::SetListener(const Vec3& position, const Quat& rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

void VoiceMixer::SetGlobalPaused(bool paused) {
    if (paused == globalPaused_) return;
    globalPaused_ = paused;
    // `v.paused` is left alone, so lifting the global pause does not resume voices that their own
    // source has paused.
    for (Voice& v : voices_) ApplyPlayState(v);
}

void VoiceMixer::SetGlobalVolume(float volume) {
    globalVolume_ = Unit(volume);
    // Without a device the value is just stored, and DeviceOpened sends it later.
    if (AudioDevice::generation()) alListenerf(AL_GAIN, globalVolume_);
}

// --- OpenAL ---

bool VoiceMixer::Bind(Voice& v, bool mayStealOneShot) {
    if (!AudioDevice::generation()) return false;
    // The voice must not hold a source already, because the new lease overwrites `v.source`.
    unsigned source = AudioDevice::AcquireSource();
    if (!source && mayStealOneShot) {
        Voice* oldest = nullptr;
        // Picks the lowest `order` among one-shots that hold a source: of 4, 7 and 9 it takes 4.
        // Virtual one-shots have nothing to give.
        for (Voice& o : voices_)
            if (o.oneShot && o.source && o.id != v.id && (!oldest || o.order < oldest->order)) oldest = &o;
        if (oldest) {
            VoiceId stolen = oldest->id;
            Stop(stolen);  // may move `v` in the vector: find it again
            Voice* again = Find(v.id);
            if (!again) return false;
            return Bind(*again, false);
        }
    }
    if (!source) return false;
    unsigned buffer = AudioDevice::BufferFor(*v.clip);
    if (!buffer) {
        // Without this, a clip that gets no buffer would use up another source at each Advance.
        AudioDevice::ReleaseSource(source);
        return false;
    }
    v.source = source;
    v.alPlaying = false;
    // Values that Apply never computes, so its comparisons all fail and the newly leased source
    // receives gain, pitch, distances and position.
    v.appliedGain = v.appliedPitch = v.appliedMin = v.appliedMax = -1.0f;
    v.appliedPosition = Vec3(1e30f);
    v.appliedVelocity = Vec3(0.0f);
    // Without an earlier position there is no motion to measure, so the next Advance sets no
    // Doppler velocity.
    v.hasRelative = false;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    Apply(v);
    // Comes last because it can start the sound: buffer, looping, gain and position are then
    // already in place.
    ApplyPlayState(v);
    return true;
}

// Gives back the source but leaves the voice in the list; a second call does nothing, as `source`
// is 0 by then.
void VoiceMixer::Release(Voice& v) {
    if (v.source) AudioDevice::ReleaseSource(v.source);
    v.source = 0;
    v.alPlaying = false;
}

void VoiceMixer::Apply(Voice& v, double realSeconds) {
    if (!v.source) return;
    float gain = v.volumeScale;
    float doppler = 0.0f;
    float blend = v.spatialBlend;
    float minDistance = v.minDistance;
    float maxDistance = v.maxDistance;
    Vec3 world = v.position;
    if (v.owned) {
        AudioSource* o = v.owner.Get();
        if (!o) return;
        // Mute just sets the gain to 0: the voice keeps its source and its clock, so unmuting
        // continues at the right place.
        gain = o->mute ? 0.0f : Unit(o->volume) * v.volumeScale;
        blend = Unit(o->spatialBlend);
        minDistance = o->minDistance;
        maxDistance = o->maxDistance;
        world = o->transform().position();
        doppler = std::isfinite(o->dopplerLevel) ? std::max(o->dopplerLevel, 0.0f) : 0.0f;
    }
    gain = std::clamp(gain, 0.0f, 1.0f);
    if (!std::isfinite(minDistance) || minDistance < 0.01f) minDistance = 0.01f;
    if (!std::isfinite(maxDistance) || maxDistance < minDistance) maxDistance = minDistance;
    // Placed relative to the listener; a partly 3D source sits proportionally nearer.
    Vec3 local = glm::inverse(listenerRotation_) * (world - listenerPosition_) * blend;
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z)) local = Vec3(0.0f);
    // With blend 0.5, a source at z 10 in listener space has local z 5 and is sent as -5. With
    // blend 0 it sits on the listener, whatever its world position.
    Vec3 al(local.x, local.y, -local.z);  // OpenAL looks down -z
    float pitch = static_cast<float>(Pitch(v));
    if (gain != v.appliedGain) alSourcef(v.source, AL_GAIN, v.appliedGain = gain);
    if (pitch != v.appliedPitch) alSourcef(v.source, AL_PITCH, v.appliedPitch = pitch);
    if (minDistance != v.appliedMin) alSourcef(v.source, AL_REFERENCE_DISTANCE, v.appliedMin = minDistance);
    if (maxDistance != v.appliedMax) alSourcef(v.source, AL_MAX_DISTANCE, v.appliedMax = maxDistance);
    if (al != v.appliedPosition) {
        v.appliedPosition = al;
        alSource3f(v.source, AL_POSITION, al.x, al.y, al.z);
    }
    // RefreshOf and SetPausedOf call with 0 and skip this. Storing `lastRelative` in mid-frame
    // would cut off part of the motion and make the speed come out too low.
    if (realSeconds > 0.0) {
        // Velocity relative to the listener, from the frame's motion: turning the
        // camera moves a source sideways only, which bends no pitch.
        Vec3 velocity(0.0f);
        if (v.hasRelative && doppler > 0.0f) {
            // 0.5 m in 0.02 s gives 25 m/s at doppler level 1. 2 m in the same time gives 100,
            // above the limit, and counts as no motion.
            velocity = (al - v.lastRelative) * static_cast<float>(doppler / realSeconds);
            if (engine::Magnitude(velocity) > kMaxDopplerSpeed || !std::isfinite(velocity.x + velocity.y + velocity.z))
                velocity = Vec3(0.0f);
        }
        // Stored even while the doppler level is 0, so that raising it later starts from a recent
        // position.
        v.lastRelative = al;
        v.hasRelative = true;
        if (velocity != v.appliedVelocity) {
            v.appliedVelocity = velocity;
            alSource3f(v.source, AL_VELOCITY, velocity.x, velocity.y, velocity.z);
        }
    }
}

void VoiceMixer::ApplyPlayState(Voice& v) {
    if (!v.source) return;
    bool shouldPlay = !globalPaused_ && !v.paused;
    // alSourcePlay on a source that is already playing restarts it, so only a change of state goes
    // through.
    if (shouldPlay == v.alPlaying) return;
    if (shouldPlay) {
        double length = v.clip->length();
        // Seeks to the mixer's own clock: a voice that gets its source 3 seconds in is heard from
        // 3 seconds, not from the start.
        double offset = length > 0.0 ? std::min(v.time, length) : 0.0;
        alSourcef(v.source, AL_SEC_OFFSET, static_cast<float>(offset));
        alSourcePlay(v.source);
    } else {
        alSourcePause(v.source);
    }
    v.alPlaying = shouldPlay;
}

void VoiceMixer::DeviceOpened() {
    // A new device has no settings yet. Voices that find no free source stay virtual.
    alListenerf(AL_GAIN, globalVolume_);
    for (Voice& v : voices_) Bind(v, false);
}

void VoiceMixer::DeviceClosing() {
    // Clears the handles without Release, and leaves time and pause state alone so that
    // DeviceOpened can bind the voices again where their clocks stand.
    for (Voice& v : voices_) {
        v.source = 0;  // the device deletes its sources
        v.alPlaying = false;
    }
}

}  // namespace engine
