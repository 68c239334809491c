#include "game/pause/screen_fade.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/image.hpp"

namespace game {

void ScreenFade::OnEnable() { elapsed_ = 0; }

void ScreenFade::Update() {
    elapsed_ += engine::Time::unscaledDeltaTime();
    const float alpha = seconds > 0 ? 1 - elapsed_ / seconds : 0;
    if (auto* image = GetComponentInChildren<engine::ui::Image>()) image->color.a = std::max(alpha, 0.0f);
    if (alpha <= 0) gameObject().SetActive(false);
}

}  // namespace game
