#pragma once
// A mounted camera view on a car: one per child of the car's "_CameraLocations".
// The race camera collects them in hierarchy order; the one marked
// BackCamera is the rear view.

#include "engine/core/component.hpp"

namespace Velmora {

class Velmora_CameraPositionHelper : public engine::Component {
public:
    /// Field of view at this position, degrees.
    float FieldOfValue = 45.0f;
    /// This is the rear view.
    bool BackCamera = false;
    /// Kept for the views' authors; the camera does not read it.
    bool AllowLookSides = false;
};

}  // namespace Velmora
