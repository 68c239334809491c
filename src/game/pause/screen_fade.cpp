/*
 * Drives an image's alpha from an unscaled clock that restarts on each enable, so hiding and
 * showing the object replays the fade.
 */
#include "game/pause/screen_fade.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"

namespace game {

void ScreenFade::OnEnable() {
    elapsed_ = 0;
    // The first frame already shows where the fade starts.
    if (auto* image = GetComponentInChildren<engine::ui::Image>()) image->color.a = darken ? 0.0f : 1.0f;
}

void ScreenFade::Update() {
    elapsed_ += engine::Time::unscaledDeltaTime();
    // A duration of zero or less counts as finished at once, which also avoids dividing by zero.
    const float done = seconds > 0 ? std::min(elapsed_ / seconds, 1.0f) : 1.0f;
    const float alpha = darken ? done : 1 - done;
    if (auto* image = GetComponentInChildren<engine::ui::Image>()) image->color.a = alpha;
    if (!darken && alpha <= 0) gameObject().SetActive(false);
}

}  // namespace game
