#pragma once
// The Animation component: named clips on an object, each with its own
// playback state, played, stopped, cross-faded and blended by layer.
//
//   auto* anim = camera->AddComponent<engine::Animation>();
//   anim->AddClip(garageCameraClip);             // state "garageCamera"
//   anim->playAutomatically = false;
//   ...
//   AnimationState* s = anim->GetState("garageCamera");
//   s->SetTime(showCar - 1);                     // seconds
//   s->speed = +1;                               // or -1 to run back
//   anim->Play("garageCamera");
//
// Each state has a time (seconds, growing through loops), a speed (negative
// runs backwards), a weight, a layer and a wrap mode. Play starts a stopped
// state where its time stands (Stop rewinds it to 0) and stops the others of
// its layer; CrossFade brings a state in and the others of its layer out over
// a time; a higher layer covers the lower ones by its weight. Events fire
// once each time playback passes them, either way, also several in one
// frame; an event that stops or re-times its own state ends that state's
// events for the frame. Playback runs on game time (see AnimationSystem).

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_system.hpp"
#include "engine/animation/clip_playback.hpp"

namespace engine {

enum class PlayMode {
    StopSameLayer,  ///< the other states of the clip's layer stop (or fade out)
    StopAll,        ///< every other state stops (or fades out)
};

/// Playback of one clip on an Animation. Owned by the Animation; valid until
/// the clip is removed.
class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
        : name_(std::move(name)), clip_(std::move(clip)) {}

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    /// The clip's length in seconds.
    float length() const { return clip_->length(); }

    /// Seconds of playback (past the length in loops; see AnimationWrapMode).
    float time() const { return static_cast<float>(time_); }
    /// Moves the playhead; an event exactly at the new time fires when playback next moves.
    void SetTime(float seconds);
    /// Time as a fraction of the length.
    float normalizedTime() const;
    void SetNormalizedTime(float fraction);

    /// Playback rate: 1 normal, -1 backwards, 0 holds.
    float speed = 1;
    /// Blend weight 0..1 (Play sets 1; CrossFade and Blend move it over time).
    float weight = 0;
    /// Higher layers cover lower ones.
    int layer = 0;
    /// Default: the clip's mode, else the Animation's, else Once.
    AnimationWrapMode wrapMode = AnimationWrapMode::Default;

    /// Playing (started and not stopped).
    bool enabled() const { return enabled_; }

private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    double time_ = 0;
    bool enabled_ = false;
    bool inclusiveStart_ = true;  // an event at the current time has not been passed yet
    unsigned revision_ = 0;       // bumped by whatever re-starts, re-times or stops playback
    bool fading_ = false;
    float fadeTarget_ = 0;
    float fadeRate_ = 0;  // weight per second
    bool stopWhenFaded_ = false;
    bool removed_ = false;
    // A stop during this frame's events or at the end of a Once clip: the
    // pose of that moment is still written this frame.
    bool finalSample_ = false;
    float finalClipTime_ = 0;
    float finalWeight_ = 0;
};

class Animation : public AnimationPlayer {
public:
    /// The default clip (played by Play() and, with playAutomatically, at start).
    std::shared_ptr<const AnimationClip> clip;
    bool playAutomatically = true;
    /// Wrap mode of clips that have none of their own.
    AnimationWrapMode wrapMode = AnimationWrapMode::Default;

    /// Adds a clip under `name` (the clip's own name when empty); a clip
    /// already under that name is replaced and its state kept. The default
    /// clip is added on its own at start.
    AnimationState* AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name = {});
    void RemoveClip(const std::string& name);
    /// The state of a clip, or nullptr.
    AnimationState* GetState(const std::string& name);
    AnimationState* operator[](const std::string& name) { return GetState(name); }
    int GetClipCount() const;
    /// The clips' names in the order they were added.
    std::vector<std::string> ClipNames() const;

    /// Plays the default clip.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    /// Plays a clip at full weight; false (and a warning) when there is none by that name.
    bool Play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);
    /// Fades the clip in and the others out over `fadeSeconds` (of game time).
    bool CrossFade(const std::string& name, float fadeSeconds = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    /// Moves one clip's weight toward `targetWeight` over `fadeSeconds`, leaving the others.
    bool Blend(const std::string& name, float targetWeight = 1.0f, float fadeSeconds = 0.3f);
    /// Stops (and rewinds) every clip, or one.
    void Stop();
    void Stop(const std::string& name);
    /// Back to time 0, playing or not.
    void Rewind();
    void Rewind(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    /// Any clip playing.
    bool isPlaying() const;
    /// Writes the pose of the current times now, without advancing.
    void Sample();
    /// Looks the animated children up again (after they were renamed or rebuilt).
    void Rebind() { blender_.Rebind(); }

    void Start() override;
    void Advance(float seconds) override;

private:
    AnimationState* Find(const std::string& name) const;
    AnimationWrapMode EffectiveWrap(const AnimationState& s) const;
    void StopState(AnimationState& s);
    void StartState(AnimationState& s);
    bool InScope(const AnimationState& other, const AnimationState& target, PlayMode mode) const;
    void WritePose();

    std::vector<std::unique_ptr<AnimationState>> states_;
    animation_detail::PoseBlender blender_;
    std::vector<animation_detail::PassedEvent> passed_;
    std::vector<std::string> warned_;
    bool advancing_ = false;
};

}  // namespace engine
