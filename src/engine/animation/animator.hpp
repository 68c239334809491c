#pragma once
// The Animator component: plays a short list of clip states, one at a time,
// for as long as it is enabled. Game code switches it on and off: a car in
// the garage stands still while its animator is disabled and drives off when
// it is enabled; the drive-off clip's last event then tells the game.
//
// It starts in the first state at time 0 each time it is enabled (unless
// keepStateOnDisable). A looping state starts over at its end; a state that
// does not loop either moves on to its `next` state or holds its last frame
// while the animator stays enabled. Events fire as in Animation.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animation_system.hpp"
#include "engine/animation/clip_playback.hpp"

namespace engine {

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    /// Rate of this state on top of the animator's speed.
    float speed = 1;
    bool loop = false;
    /// Entered when this state (not looping) reaches its end; empty holds the last frame.
    std::string next;
};

class Animator : public AnimationPlayer {
public:
    /// The states; the first is where playback starts.
    std::vector<AnimatorState> states;
    /// Playback rate of every state (negative runs backwards).
    float speed = 1;
    /// Disabling keeps the state and time; otherwise enabling starts over.
    bool keepStateOnDisable = false;

    /// Adds a state; returns it for further settings.
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip, bool loop = false,
                            std::string next = {});
    /// Jumps to a state at a fraction of its length; false (and a warning) when there is none.
    bool Play(const std::string& state, float normalizedTime = 0);
    /// The current state's name ("" with no states).
    const std::string& currentStateName() const;
    bool IsInState(const std::string& state) const { return currentStateName() == state; }
    /// Seconds into the current state (growing through loops).
    float stateTime() const { return static_cast<float>(time_); }
    float normalizedTime() const;
    /// The current state reached its end and holds its last frame.
    bool holding() const;
    void Rebind() { blender_.Rebind(); }

    void OnEnable() override;
    void Advance(float seconds) override;

private:
    const AnimatorState* Current() const;
    void Enter(int index, double time);
    void WritePose();

    int current_ = -1;
    double time_ = 0;
    bool inclusiveStart_ = true;
    unsigned revision_ = 0;
    bool everEnabled_ = false;
    animation_detail::PoseBlender blender_;
    std::vector<animation_detail::PassedEvent> passed_;
    std::vector<std::string> warned_;
};

}  // namespace engine
