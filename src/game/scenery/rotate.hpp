#pragma once
// Rotate: turns its object steadily about the object's own backward axis
// (0, 0, -1) — windmill sails, turbine rotors, a turning sign, a big wheel.

#include "engine/core/component.hpp"

namespace game {

class Rotate : public engine::Component {
public:
    /// Degrees per second of game time.
    float turnSpeed = 40;

    void Update() override;
};

}  // namespace game
