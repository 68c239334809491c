#pragma once
// On the garage camera: when the garage opens, plays the camera animation
// from the shown car's moment, so the animation's event for that car lays out
// the car choice at once (select or price and buy, arrows, figures)
// exactly as when the camera arrives there.

#include "engine/core/component.hpp"

namespace game {

class GarageOpening : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
