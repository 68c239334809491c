#pragma once
// An image that only fades in: its alpha grows by 1.3 a second of game time
// from `myAlpha` (0 unless the scene sets it), and nothing else happens.

#include "engine/core/component.hpp"
#include "engine/ui/graphic.hpp"

namespace game {

class JustFadeIn : public engine::Component {
public:
    float myAlpha = 0;
    float speed = 1;
    /// The image (or text) on the same object (taken when the component starts).
    engine::Ref<engine::ui::Graphic> image;

    void Start() override;
    void Update() override;
};

}  // namespace game
