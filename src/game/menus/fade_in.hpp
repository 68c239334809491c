#pragma once
// The fade to dark after the main menu's play button: the overlay image grows
// opaque (3 alpha units a second of game time) and, once its alpha passes 4,
// the garage loads (about 0.9 s of real time at the game's 1.5 time scale).

#include "engine/core/component.hpp"
#include "engine/ui/image.hpp"

namespace game {

class FadeIn : public engine::Component {
public:
    float myAlpha = 0;
    float speed = 1;
    /// The overlay, the Image on the same object (taken when the component starts).
    engine::Ref<engine::ui::Image> image;

    void Start() override;
    void Update() override;
};

}  // namespace game
