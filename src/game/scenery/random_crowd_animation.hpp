#pragma once
// RandomCrowdAnimation: spectators switch between their animations at
// random. When it starts it lists the clips of the object's Animation in
// order; with at least one, every RandLow to RandHigh - 1 whole seconds it
// cross-fades (over 0.5 s) to a clip picked at random, the first change in
// its first frame. Without clips (or without an Animation) it stays idle.
//
// The picks come from a generator of its own, seeded from where the crowd
// stands, so spectators never shift the race's random sequence.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/random.hpp"

namespace game {

class RandomCrowdAnimation : public engine::Component {
public:
    /// Seconds between changes: a whole number from RandLow up to, not including, RandHigh.
    int RandLow = 5;
    int RandHigh = 10;
    /// Seconds to the next change.
    float intTimer = 0;
    /// The object's clip names, in the animation's order (filled at Start).
    std::vector<std::string> AnimationNames;
    bool StartRandomizing = false;
    /// The clip changed to last.
    std::string NextAnimName = "idle";

    void Start() override;
    void Update() override;

private:
    engine::Rng rng_;
};

}  // namespace game
