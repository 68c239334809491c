/*
 * Counts down to the next clip change and then draws a new delay and a clip from the component's
 * own generator. Start must run first, since it fills the clip list, sets the flag Update depends
 * on and seeds the generator.
 */
#include "game/scenery/random_crowd_animation.hpp"

#include <cmath>
#include <cstring>

#include "engine/animation/animation.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace game {

void RandomCrowdAnimation::Start() {
    AnimationNames.clear();
    if (auto* animation = GetComponent<engine::Animation>()) AnimationNames = animation->ClipNames();
    StartRandomizing = !AnimationNames.empty();
    // Seeded from the crowd's place: the same show every run, and none of the engine's draws.
    const engine::Vec3 p = transform().position();
    uint64_t seed = 0x6a09e667f3bcc909ull;
    // Mixing the coordinates one after another makes their order count, so swapping x and z
    // generally gives another seed.
    for (float v : {p.x, p.y, p.z}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        seed = (seed ^ bits) * 0x100000001b3ull;
    }
    rng_.Seed(seed);
}

void RandomCrowdAnimation::Update() {
    if (!StartRandomizing) return;
    intTimer -= engine::Time::deltaTime();
    if (intTimer > 0) return;
    // The delay is drawn before the clip; swapping the two draws would change every crowd's
    // sequence.
    intTimer = static_cast<float>(rng_.Range(RandLow, RandHigh));
    NextAnimName = AnimationNames[rng_.Range(0, static_cast<int>(AnimationNames.size()))];
    if (auto* animation = GetComponent<engine::Animation>()) animation->CrossFade(NextAnimName, 0.5f);
}

}  // namespace game
