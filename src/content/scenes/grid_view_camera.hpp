#pragma once
// GridViewCamera: the track scene's stand-in for the race camera. It sits on
// "_GameCamera" beside the Camera and answers the race manager as a race
// camera would (targets, start-up flag, countdown value), but keeps the view
// the scene builder gave it: behind and above the grid, down the straight.
// The race camera replaces it once it exists.

#include "engine/core/component.hpp"
#include "velmora/interfaces/ivelmora_camera.hpp"

namespace content {

class GridViewCamera : public engine::Component, public Velmora::Interfaces::IVelmoraCamera {
public:
    /// The car the manager asked to follow (the player's, or the last computer car).
    engine::Ref<engine::Transform> targetVehicle;
    /// Every car's camera target, shared with the race manager.
    Velmora::Interfaces::TransformListPtr targets;
    bool startupAnimation = true;
    /// The countdown value last shown.
    int currentCount = 0;

    void SetTargetVehicle(engine::Transform* target) override;
    Velmora::Interfaces::TransformListPtr TargetObjects() const override { return targets; }
    void SetTargetObjects(Velmora::Interfaces::TransformListPtr list) override { targets = std::move(list); }
    void SetIsStartupAnimationEnabled(bool enabled) override { startupAnimation = enabled; }
    void SetCurrentCount(int count) override { currentCount = count; }
};

}  // namespace content
