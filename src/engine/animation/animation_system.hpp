#pragma once
// Runs every enabled Animation and Animator once a frame, after Update and
// the due invokes and before LateUpdate (docs/frame_order.md), so LateUpdate
// (cameras following an animated object) sees this frame's pose. Playback
// advances by the frame's game time, so a paused game (time scale 0) holds
// every animation where it is; a player with `unscaledTime` uses real time.
//
// Players add themselves when enabled and leave when disabled; the world
// makes this subsystem on first use.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/world.hpp"

namespace engine {

/// What the animation subsystem drives: Animation and Animator.
class AnimationPlayer : public Component {
public:
    /// Play by real time instead of game time (menus that move while the game is paused).
    bool unscaledTime = false;

    /// Advances playback by `seconds`, fires the events passed and writes the pose.
    virtual void Advance(float seconds) = 0;

    void OnEnable() override;
    void OnDisable() override;
};

class AnimationSystem : public Subsystem {
public:
    explicit AnimationSystem(World& world);
    void Animate(World& world) override;

    void Add(AnimationPlayer& player);
    void Remove(AnimationPlayer& player);
    /// Players driven each frame (for tests and profiling).
    size_t PlayerCount() const;

private:
    std::vector<AnimationPlayer*> players_;  // null once removed during a pass
    bool inPass_ = false;
    bool hasHoles_ = false;
};

}  // namespace engine
