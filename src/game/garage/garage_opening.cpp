#include "game/garage/garage_opening.hpp"

#include <algorithm>

#include "engine/animation/animation.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

void GarageOpening::Start() {
    auto* anim = GetComponent<engine::Animation>();
    if (!anim) return;
    engine::AnimationState* state = anim->GetState("garageCamera");
    if (!state) return;
    // A stored car number outside 1..3 (a damaged save) shows the nearest car.
    MainVariables::showCar = std::clamp(MainVariables::showCar, 1, 3);
    state->SetTime(static_cast<float>(MainVariables::showCar - 1));
    state->speed = 1;
    anim->Play("garageCamera");
}

}  // namespace game
