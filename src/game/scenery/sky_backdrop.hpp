#pragma once
// SkyBackdrop: keeps its object round the main camera, so what it carries
// (the far hills all round, the sun) stays at the same distance wherever the
// camera goes: in the ground plane only (the backdrop keeps its height, so
// climbing a mountain lowers the horizon's hills), or in all three
// directions with `followHeight` (the sun).

#include "engine/core/component.hpp"

namespace game {

class SkyBackdrop : public engine::Component {
public:
    bool followHeight = false;

    void LateUpdate() override;
};

}  // namespace game
