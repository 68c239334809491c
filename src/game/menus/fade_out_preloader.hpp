#pragma once
// A fade to black drawn in the immediate-mode GUI over everything (the canvas
// UI included): the alpha grows by 3 × speed a second of game time and, once it
// passes 1.2, the main menu loads. The garage's way home uses it.

#include <memory>

#include "engine/core/component.hpp"
#include "engine/render/texture.hpp"

namespace game {

class FadeOutPreloader : public engine::Component {
public:
    /// Drawn over the whole screen, tinted black; a plain white one when not set.
    std::shared_ptr<engine::render::Texture> aTexture;
    float speed = 1;
    float myAlpha = 0;
    /// Cleared when the fade is complete and the menu loads.
    bool showInterstial = true;

    void Update() override;
    void OnGUI() override;
};

}  // namespace game
