/*
 * Scrolls a panel's texture by deriving the offset from absolute engine time instead of adding
 * steps, so panels of equal speed stay aligned and no rounding error builds up.
 */
#include "game/scenery/arrow_panel_animation.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace game {

void ArrowPanelAnimation::FixedUpdate() {
    if (!StartAnimation) return;
    // At speed 0.5, 3 s gives an offset of 1.5, or -1.5 with ToLeft.
    offset = engine::Time::time() * AnimationSpeed;
    if (ToLeft) offset = -offset;
    if (!renderer_) renderer_ = GetComponent<engine::MeshRenderer>();
    engine::MeshRenderer* renderer = renderer_.Get();
    if (!renderer || !renderer->material()) return;
    engine::render::Material& material = *renderer->material();
    material.mainTextureOffset = {offset, material.mainTextureOffset.y};
}

}  // namespace game
