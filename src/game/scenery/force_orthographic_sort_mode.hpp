#pragma once
// ForceOrthographicSortMode: the camera on its object sorts transparent
// objects by their distance along the view direction rather than from the
// camera position, so a row of them beside the road keeps its order while
// the camera turns.

#include "engine/core/component.hpp"

namespace game {

class ForceOrthographicSortMode : public engine::Component {
public:
    void Start() override;
};

}  // namespace game
