/*
 * Keeps the list of enabled players and advances the active ones on each Animate call, by scaled
 * or unscaled time. Players join in OnEnable and leave in OnDisable; the list holds plain
 * pointers, so a player has to leave before it is destroyed. Advancing a player can enable or
 * disable others, so the list may change while it is being walked.
 */
#include "engine/animation/animation_system.hpp"

#include <algorithm>

namespace engine {

void AnimationPlayer::OnEnable() { world().GetSubsystem<AnimationSystem>().Add(*this); }

void AnimationPlayer::OnDisable() {
    if (auto* system = world().FindSubsystem<AnimationSystem>()) system->Remove(*this);
}

AnimationSystem::AnimationSystem(World&) {}

void AnimationSystem::Add(AnimationPlayer& player) {
    if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

void AnimationSystem::Remove(AnimationPlayer& player) {
    auto it = std::find(players_.begin(), players_.end(), &player);
    if (it == players_.end()) return;
    // Erasing here would shift later players down one place and the running loop would skip one,
    // so the hole stays until Animate ends.
    if (inPass_) {
        *it = nullptr;
        hasHoles_ = true;
    } else {
        players_.erase(it);
    }
}

size_t AnimationSystem::PlayerCount() const {
    return static_cast<size_t>(std::count_if(players_.begin(), players_.end(), [](auto* p) { return p; }));
}

void AnimationSystem::Animate(World& world) {
    const float scaled = world.time.deltaTime;
    const float unscaled = world.time.unscaledDeltaTime;
    inPass_ = true;
    // Index by position: an event may enable another player (appended) or
    // disable one (its place is cleared).
    for (size_t i = 0; i < players_.size(); ++i) {
        AnimationPlayer* p = players_[i];
        if (!p || !p->isActiveAndEnabled()) continue;
        p->Advance(p->unscaledTime ? unscaled : scaled);
    }
    inPass_ = false;
    if (hasHoles_) {
        std::erase(players_, nullptr);
        hasHoles_ = false;
    }
}

}  // namespace engine
