#pragma once
// A stand-in that makes a track watchable before the race camera is built:
// the grid camera turns into a chase camera once the race has started. It
// steps aside for the real camera when that comes.

#include "engine/core/component.hpp"

namespace engine {
class World;
}

namespace content {

/// Gives a freshly built track scene the stand-in chase camera on "_GameCamera".
void AddStandInDriving(engine::World& world);

/// Follows the camera target behind and above once the race has started.
class StandInChaseCamera : public engine::Component {
public:
    float distance = 6.5f;  ///< metres behind the target
    float height = 2.3f;    ///< metres above it
    float stiffness = 5.0f; ///< how fast the camera closes in, 1/s

    void LateUpdate() override;

private:
    bool following_ = false;
};

}  // namespace content
