/*
 * Ramps the alpha of the CanvasGroup on its object from the time since the last enable, so
 * switching the object off and on again restarts the fade.
 */
#include "game/results/fade_to_black.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/ui/canvas_group.hpp"

namespace game {

void FadeToBlack::OnEnable() {
    elapsed_ = 0;
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->alpha = 0;
}

void FadeToBlack::Update() {
    auto* group = GetComponent<engine::ui::CanvasGroup>();
    if (!group) return;
    elapsed_ += world().time.deltaTime;
    // At 0.8 s, 0.2 s elapsed gives 0.25; a duration of 0 or less skips the division and is opaque
    // at once.
    group->alpha = fadeSeconds > 0 ? std::min(1.0f, elapsed_ / fadeSeconds) : 1.0f;
}

}  // namespace game
