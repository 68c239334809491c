#pragma once
// The race camera as the race manager drives it: which car to follow, which
// cars it may switch to, the start-up animation and the countdown value.
// Implemented by a component on the "_GameCamera" object.

#include <memory>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {
class Transform;
}

namespace Velmora::Interfaces {

/// The cars' camera targets. Shared: the race manager appends to the list
/// the camera holds, so both see the same list object.
using TransformList = std::vector<engine::Ref<engine::Transform>>;
using TransformListPtr = std::shared_ptr<TransformList>;

class IVelmoraCamera {
public:
    virtual ~IVelmoraCamera() = default;

    /// The car (or its "_CameraTarget") to follow.
    virtual void SetTargetVehicle(engine::Transform* target) = 0;
    /// Every car the camera may switch to; empty pointer when none was given yet.
    virtual TransformListPtr TargetObjects() const = 0;
    virtual void SetTargetObjects(TransformListPtr targets) = 0;
    virtual void SetIsStartupAnimationEnabled(bool enabled) = 0;
    /// The countdown value.
    virtual void SetCurrentCount(int count) = 0;
};

}  // namespace Velmora::Interfaces
