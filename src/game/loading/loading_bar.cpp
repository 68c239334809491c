/*
 * Advances the bar and the label's dots from one shared clock of game time.
 */
#include "game/loading/loading_bar.hpp"

#include <algorithm>
#include <string>

#include "engine/core/world.hpp"

namespace game {

void LoadingBar::Update() {
    elapsed_ += world().time.deltaTime;
    // A duration of zero or less shows a full bar and avoids the division.
    if (engine::ui::Image* f = fill.Get()) f->fillAmount = seconds > 0 ? std::clamp(elapsed_ / seconds, 0.0f, 1.0f) : 1.0f;
    if (engine::ui::Text* t = label.Get()) {
        // Each step lasts 0.4 s, cycling through 0 to 3 dots; at 1 s, 2.5 truncates to two.
        const int dots = static_cast<int>(elapsed_ * 2.5f) % 4;
        t->text = "LOADING" + std::string(static_cast<size_t>(dots), '.');
    }
}

}  // namespace game
