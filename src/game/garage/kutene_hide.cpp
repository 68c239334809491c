/*
 * Runs a cage's two animations: the idle one loops until hide() plays the other, whose closing
 * event calls animationComplete by its registered name and so reaches carBought.
 */
#include "game/garage/kutene_hide.hpp"

#include "engine/animation/animation.hpp"
#include "game/garage/choose_car.hpp"

namespace game {

void KuteneHide::Awake() { RegisterOperation("animationComplete", [this] { animationComplete(); }); }

void KuteneHide::Start() {
    auto* anim = GetComponent<engine::Animation>();
    if (!anim) return;
    anim->Stop(hide_);
    if (engine::AnimationState* idle = anim->GetState(idle_)) idle->wrapMode = engine::AnimationWrapMode::Loop;
}

void KuteneHide::hide() {
    auto* anim = GetComponent<engine::Animation>();
    if (!anim) return;
    if (engine::AnimationState* s = anim->GetState(hide_)) {
        // The separate layer lets the idle animation keep running, and ClampForever holds the last
        // frame instead of rewinding the cage.
        s->layer = 1;
        s->wrapMode = engine::AnimationWrapMode::ClampForever;
    }
    anim->Play(hide_);
}

void KuteneHide::animationComplete() {
    if (ChooseCar* car = mainScript.Get()) car->carBought();
}

}  // namespace game
