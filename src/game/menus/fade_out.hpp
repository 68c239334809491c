#pragma once
// The fade from dark when a screen opens: the overlay image starts a little
// past opaque (alpha 1.2) and clears at 2 × speed alpha units a second; below
// -0.5 its object switches itself off, ready to be shown again from 1.2.

#include "engine/core/component.hpp"
#include "engine/ui/image.hpp"

namespace game {

class FadeOut : public engine::Component {
public:
    float myAlpha = 1.2f;
    float speed = 1;
    /// The overlay, the Image on the same object (taken when the component starts).
    engine::Ref<engine::ui::Image> image;

    void Start() override;
    void Update() override;
};

}  // namespace game
