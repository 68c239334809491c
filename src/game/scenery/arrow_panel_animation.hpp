#pragma once
// ArrowPanelAnimation: the chevrons of a track-side arrow panel scroll. Each
// physics step while StartAnimation is set, the horizontal texture offset of
// the panel's material follows the engine time, so every panel scrolls at a
// constant rate from the start of the scene. The panel's renderer must have a
// material of its own (a shared one would scroll every panel drawn with it).

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class MeshRenderer;
}

namespace game {

class ArrowPanelAnimation : public engine::Component {
public:
    /// The panel scrolls only when the scene sets this.
    bool StartAnimation = false;
    /// Texture widths per second.
    float AnimationSpeed = 1;
    /// Scroll toward -u (the chevrons point left) instead of +u.
    bool ToLeft = false;
    /// The current texture offset.
    float offset = 0;

    void FixedUpdate() override;

private:
    engine::Ref<engine::MeshRenderer> renderer_;  ///< the panel's renderer, found at the first step
};

}  // namespace game
