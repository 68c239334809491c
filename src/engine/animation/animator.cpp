/*
 * Plays one state's clip at a time: Advance moves the time, fires the events passed, then writes
 * the pose or goes on to the next state. Enter is where the state changes, and it raises revision_
 * so that Advance notices when an event has moved the animator. Events run game code that may edit
 * the states, so Advance copies what it needs before firing them.
 */
#include "engine/animation/animator.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine {

using animation_detail::EventsPassed;
using animation_detail::FireEvent;
using animation_detail::WrapTime;

namespace {
const std::string kNoState;
}

AnimatorState& Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, bool loop,
                                  std::string next) {
    // The reference returned points into the vector, so adding another state can invalidate it.
    states.push_back({std::move(name), std::move(clip), 1.0f, loop, std::move(next)});
    return states.back();
}

const AnimatorState* Animator::Current() const {
    // `states` is public and may shrink, so the index is checked on each use.
    return current_ >= 0 && current_ < static_cast<int>(states.size()) ? &states[current_] : nullptr;
}

const std::string& Animator::currentStateName() const {
    const AnimatorState* s = Current();
    return s ? s->name : kNoState;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = Current();
    const float len = s && s->clip ? s->clip->length() : 0.0f;
    // Not wrapped: a looping 2 second clip at 5 seconds gives 2.5.
    return len > 0 ? static_cast<float>(time_ / len) : 0.0f;
}

bool Animator::holding() const {
    const AnimatorState* s = Current();
    if (!s || !s->clip || s->loop) return false;
    const double len = s->clip->length();
    // The sign of the combined speed decides which end counts; a speed of 0 is treated as forward.
    return speed * s->speed >= 0 ? time_ >= len : time_ <= 0;
}

void Animator::Enter(int index, double time) {
    current_ = index;
    time_ = time;
    // Lets an event exactly at the entry time fire on the next Advance that moves.
    inclusiveStart_ = true;
    ++revision_;
}

bool Animator::Play(const std::string& state, float normalizedTime) {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) {
            const float len = states[i].clip ? states[i].clip->length() : 0.0f;
            // The first state with the name wins. A fraction of 0.5 in a 3 second clip enters at
            // 1.5.
            Enter(static_cast<int>(i), normalizedTime * len);
            return true;
        }
    Log::Warning("Animator on \"" + name() + "\": no state \"" + state + "\"");
    return false;
}

void Animator::OnEnable() {
    AnimationPlayer::OnEnable();
    // The first enabling enters state 0 even with keepStateOnDisable, replacing a state chosen by
    // an earlier Play.
    if (!keepStateOnDisable || !everEnabled_ || !Current()) Enter(states.empty() ? -1 : 0, 0.0);
    everEnabled_ = true;
}

void Animator::Advance(float seconds) {
    const AnimatorState* s = Current();
    if (!s || !s->clip) return;
    const double delta = static_cast<double>(seconds) * speed * s->speed;
    if (delta != 0) {
        // This also keeps the clip alive while passed_ points at its events.
        const std::shared_ptr<const AnimationClip> held = s->clip;  // an event may change the states
        const AnimationClip& clip = *held;
        const bool loop = s->loop;
        const std::string next = s->next;
        const AnimationWrapMode mode = loop ? AnimationWrapMode::Loop : AnimationWrapMode::ClampForever;
        const double length = clip.length();
        const double from = time_;
        double to = from + delta;
        // A held state stays on its last frame instead of running on.
        if (!loop) to = std::clamp(to, 0.0, length);
        // Stored before events fire, so a Play from an event is not overwritten.
        time_ = to;
        EventsPassed(clip, mode, from, to, inclusiveStart_, passed_);
        inclusiveStart_ = false;
        const unsigned revision = revision_;
        for (const auto& p : passed_) {
            FireEvent(gameObject(), clip, *p.event, warned_);
            if (revision_ != revision) break;  // the event moved the animator elsewhere
        }
        // Time past the end is dropped by the clamp: 0.9 + 0.2 in a 1 second clip stops at 1.0,
        // and the next state starts at 0.
        if (revision_ == revision && !loop && !next.empty() && (delta > 0 ? to >= length : to <= 0)) {
            // Show the end of this state this frame, then go on from the next one
            // (a missing next state is warned about, and this one holds).
            blender_.Begin();
            blender_.Add(blender_.Tracks(held), clip, static_cast<float>(WrapTime(to, length, mode)), 1.0f, 0);
            blender_.Apply(gameObject());
            Play(next);
            return;
        }
    }
    // Looks the state up again, so a state entered by an event shows its pose this frame.
    WritePose();
}

void Animator::WritePose() {
    const AnimatorState* s = Current();
    if (!s || !s->clip) return;
    const AnimationWrapMode mode = s->loop ? AnimationWrapMode::Loop : AnimationWrapMode::ClampForever;
    blender_.Begin();
    blender_.Add(blender_.Tracks(s->clip), *s->clip,
                 static_cast<float>(WrapTime(time_, s->clip->length(), mode)), 1.0f, 0);
    blender_.Apply(gameObject());
}

}  // namespace engine
