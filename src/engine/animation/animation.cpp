/*
 * Plays named clips on an object and writes their blended pose. Play, CrossFade, Blend and Stop
 * change state fields and leave the pose alone; it follows when Advance runs its steps in order:
 * move each playhead and fire the events it passed, move the fades, erase the states marked
 * removed, then write the pose. Event handlers may call back into the same component in the middle
 * of this, so each state carries a revision counter that tells the loop it was changed, and
 * advancing_ holds back erasure until both loops are done.
 */
#include "engine/animation/animation.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine {

using animation_detail::EventsPassed;
using animation_detail::FireEvent;
using animation_detail::WrapTime;

// --- AnimationState ---

void AnimationState::SetTime(float seconds) {
    time_ = seconds;
    // Counts the new position as not yet passed, while the revision bump makes a running Advance
    // drop the events left over from the old one.
    inclusiveStart_ = true;
    ++revision_;
}

float AnimationState::normalizedTime() const {
    const float len = length();
    // A clip of no length gives 0 instead of a division by zero. Loops go past 1: time 5 in a 2 s
    // clip gives 2.5.
    return len > 0 ? static_cast<float>(time_ / len) : 0.0f;
}

void AnimationState::SetNormalizedTime(float fraction) { SetTime(fraction * length()); }

// --- clips ---

AnimationState* Animation::Find(const std::string& name) const {
    for (const auto& s : states_)
        if (!s->removed_ && s->name_ == name) return s.get();
    return nullptr;
}

AnimationState* Animation::AddClip(std::shared_ptr<const AnimationClip> newClip, const std::string& name) {
    if (!newClip) {
        Log::Warning("Animation on \"" + this->name() + "\": AddClip without a clip");
        return nullptr;
    }
    const std::string stateName = name.empty() ? newClip->name : name;
    if (AnimationState* s = Find(stateName)) {
        // Keeps the state object, so pointers handed out earlier stay valid and time, weight and
        // speed carry over.
        s->clip_ = std::move(newClip);
        return s;
    }
    states_.push_back(std::make_unique<AnimationState>(stateName, std::move(newClip)));
    return states_.back().get();
}

void Animation::RemoveClip(const std::string& name) {
    AnimationState* s = Find(name);
    if (!s) return;
    s->removed_ = true;
    s->enabled_ = false;
    // An event handler can get here while Advance stands on a state, so the state is then just
    // marked and erased later; Find already skips it.
    if (!advancing_) std::erase_if(states_, [](const auto& st) { return st->removed_; });
}

AnimationState* Animation::GetState(const std::string& name) { return Find(name); }

int Animation::GetClipCount() const {
    return static_cast<int>(std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->removed_; }));
}

std::vector<std::string> Animation::ClipNames() const {
    std::vector<std::string> names;
    for (const auto& s : states_)
        if (!s->removed_) names.push_back(s->name_);
    return names;
}

// --- playback control ---

AnimationWrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    if (s.wrapMode != AnimationWrapMode::Default) return s.wrapMode;
    if (s.clip_->wrapMode != AnimationWrapMode::Default) return s.clip_->wrapMode;
    if (wrapMode != AnimationWrapMode::Default) return wrapMode;
    return AnimationWrapMode::Once;
}

void Animation::StopState(AnimationState& s) {
    s.enabled_ = false;
    s.time_ = 0;
    s.inclusiveStart_ = true;
    s.fading_ = false;
    ++s.revision_;
}

void Animation::StartState(AnimationState& s) {
    // A running state is left alone, so playing it again neither rewinds it nor re-arms the event
    // at its playhead.
    if (s.enabled_) return;
    s.enabled_ = true;
    s.inclusiveStart_ = true;
    // Drops a last pose saved earlier this frame, since the state is sampled from its live time
    // again.
    s.finalSample_ = false;
    ++s.revision_;
}

bool Animation::InScope(const AnimationState& other, const AnimationState& target, PlayMode mode) const {
    return &other != &target && !other.removed_ && (mode == PlayMode::StopAll || other.layer == target.layer);
}

bool Animation::Play(PlayMode mode) {
    if (!clip) {
        Log::Warning("Animation on \"" + name() + "\": Play without a default clip");
        return false;
    }
    if (!Find(clip->name)) AddClip(clip);
    return Play(clip->name, mode);
}

bool Animation::Play(const std::string& clipName, PlayMode mode) {
    AnimationState* s = Find(clipName);
    if (!s) {
        Log::Warning("Animation on \"" + name() + "\": no clip \"" + clipName + "\" to play");
        return false;
    }
    for (auto& other : states_)
        if (InScope(*other, *s, mode) && (other->enabled_ || other->fading_)) StopState(*other);
    StartState(*s);
    s->weight = 1;
    s->fading_ = false;
    return true;
}

bool Animation::CrossFade(const std::string& clipName, float fadeSeconds, PlayMode mode) {
    if (fadeSeconds <= 0) return Play(clipName, mode);
    AnimationState* s = Find(clipName);
    if (!s) {
        Log::Warning("Animation on \"" + name() + "\": no clip \"" + clipName + "\" to cross-fade to");
        return false;
    }
    // Weight per second for a full swing between 0 and 1. With 0.25 s the rate is 4, so a state at
    // weight 0.5 is faded out after 0.125 s.
    const float rate = 1.0f / fadeSeconds;
    for (auto& other : states_)
        if (InScope(*other, *s, mode) && other->enabled_) {
            other->fading_ = true;
            other->fadeTarget_ = 0;
            other->fadeRate_ = rate;
            other->stopWhenFaded_ = true;
        }
    // A state that already plays, perhaps on its way out, fades up from its present weight instead
    // of dropping to 0 first.
    if (!s->enabled_) {
        StartState(*s);
        s->weight = 0;
    }
    s->fading_ = true;
    s->fadeTarget_ = 1;
    s->fadeRate_ = rate;
    s->stopWhenFaded_ = false;
    return true;
}

bool Animation::Blend(const std::string& clipName, float targetWeight, float fadeSeconds) {
    AnimationState* s = Find(clipName);
    if (!s) {
        Log::Warning("Animation on \"" + name() + "\": no clip \"" + clipName + "\" to blend");
        return false;
    }
    if (!s->enabled_) {
        StartState(*s);
        s->weight = 0;
    }
    if (fadeSeconds <= 0) {
        s->weight = targetWeight;
        s->fading_ = false;
    } else {
        s->fading_ = true;
        s->fadeTarget_ = targetWeight;
        // Scaled by the distance, so the fade takes the whole time asked for: 0.2 to 0.8 over 0.3
        // s gives 2 per second.
        s->fadeRate_ = std::abs(targetWeight - s->weight) / fadeSeconds;
        // Cancels the stop an earlier CrossFade may have set. A blend down to 0 therefore leaves
        // the state running, with its events still firing.
        s->stopWhenFaded_ = false;
    }
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) StopState(*s);
}

void Animation::Stop(const std::string& clipName) {
    if (AnimationState* s = Find(clipName)) StopState(*s);
}

void Animation::Rewind() {
    for (auto& s : states_) s->SetTime(0);
}

void Animation::Rewind(const std::string& clipName) {
    if (AnimationState* s = Find(clipName)) s->SetTime(0);
}

bool Animation::IsPlaying(const std::string& clipName) const {
    const AnimationState* s = Find(clipName);
    return s && s->enabled_;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_ && !s->removed_; });
}

void Animation::Start() {
    if (clip && !Find(clip->name)) AddClip(clip);
    if (playAutomatically && clip) Play(clip->name);
}

// --- the frame ---

void Animation::Advance(float seconds) {
    advancing_ = true;
    // Goes by index because a handler may add a clip and make the vector reallocate; the reference
    // to the state survives that, as each is held by unique_ptr.
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (!s.enabled_ || s.removed_) continue;
        const double delta = static_cast<double>(seconds) * s.speed;
        if (delta == 0) continue;  // paused: nothing passes, and an event at the playhead still waits
        const AnimationWrapMode mode = EffectiveWrap(s);
        const double length = s.length();
        const double from = s.time_;
        double to = from + delta;
        bool ended = false;
        if (mode == AnimationWrapMode::Once) {
            // Clamping keeps events beyond the end from passing: in a 2 s clip, 1.9 plus 0.25
            // becomes 2. Running backwards from time 0 ends at once, so set the time first.
            if (delta > 0 && to >= length) to = length, ended = true;
            if (delta < 0 && to <= 0) to = 0, ended = true;
        }
        s.time_ = to;
        EventsPassed(s.clip(), mode, from, to, s.inclusiveStart_, passed_);
        s.inclusiveStart_ = false;
        const unsigned revision = s.revision_;
        for (const auto& p : passed_) {
            FireEvent(gameObject(), s.clip(), *p.event, warned_);
            if (s.revision_ != revision) {
                // The event stopped or re-timed this clip: what follows it is not played.
                if (!s.enabled_) {
                    // StopState has already set time_ to 0, so the pose is taken from the event's
                    // own moment.
                    s.finalSample_ = true;
                    s.finalClipTime_ = static_cast<float>(WrapTime(p.localTime, length, mode));
                    s.finalWeight_ = s.weight;
                }
                break;
            }
        }
        // If an event stopped or re-timed the state, that change stands and reaching the end no
        // longer counts.
        if (ended && s.revision_ == revision) {
            s.finalSample_ = true;
            s.finalClipTime_ = static_cast<float>(to);
            s.finalWeight_ = s.weight;
            StopState(s);
        }
    }
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (!s.fading_) continue;
        // Fades use the frame's seconds without the state's speed, so a paused clip fades too. The
        // equality test below relies on landing exactly on the target.
        s.weight = MoveTowards(s.weight, s.fadeTarget_, s.fadeRate_ * seconds);
        if (s.weight == s.fadeTarget_) {
            s.fading_ = false;
            if (s.stopWhenFaded_ && s.weight <= 0) StopState(s);
        }
    }
    advancing_ = false;
    // Comes before WritePose so that a clip removed by a handler adds no last pose.
    std::erase_if(states_, [](const auto& st) { return st->removed_; });
    WritePose();
}

void Animation::Sample() { WritePose(); }

void Animation::WritePose() {
    blender_.Begin();
    bool any = false;
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        // Read and cleared together, so a saved last pose is considered for a single write.
        const bool final = s.finalSample_;
        s.finalSample_ = false;
        float clipTime, weight;
        if (s.enabled_) {
            clipTime = static_cast<float>(WrapTime(s.time_, s.length(), EffectiveWrap(s)));
            weight = s.weight;
        } else if (final) {
            // The last pose of a clip that stopped this frame, unless its layer plays on.
            const bool layerPlays = std::any_of(states_.begin(), states_.end(), [&](const auto& o) {
                return o->enabled_ && o->layer == s.layer && o->weight > 0;
            });
            // When a handler in one clip plays another on the same layer, the new one has weight 1
            // and the old pose must not mix into it.
            if (layerPlays) continue;
            clipTime = s.finalClipTime_;
            weight = s.finalWeight_;
        } else {
            continue;
        }
        if (weight <= 0) continue;
        blender_.Add(blender_.Tracks(s.clip_), *s.clip_, clipTime, weight, s.layer);
        any = true;
    }
    // With no state contributing, nothing is applied and the objects keep the pose they have.
    if (any) blender_.Apply(gameObject());
}

}  // namespace engine
