#pragma once
// Switches its own object off once the race is over (the results are up).

#include "engine/core/component.hpp"

namespace Velmora {

class CameraOff : public engine::Component {
public:
    void Update() override;
};

}  // namespace Velmora
