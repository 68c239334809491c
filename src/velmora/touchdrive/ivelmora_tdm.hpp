#pragma once
// The touch drive manager as the player's input adapter reads it: the item
// list (indexed by TouchItemName) and the driving options.

#include <vector>

#include "engine/core/object.hpp"
#include "velmora/touchdrive/ivelmora_touch_item.hpp"

namespace Velmora {

/// An entry of the item list; empty for an item the scene does not have.
using TouchItemRef = engine::Ref<iVelmoraTouchItem>;

class iVelmoraTDM {
public:
    virtual ~iVelmoraTDM() = default;
    virtual const std::vector<TouchItemRef>& TouchItems() const = 0;
    virtual void SetTouchItems(const std::vector<TouchItemRef>& items) = 0;
    virtual bool EnableDrivingOptions() const = 0;
    virtual bool EnableAutoThrottle() const = 0;
    virtual bool EnableAutoBrake() const = 0;
    virtual bool EnableAutoGear() const = 0;
    virtual bool EnableTiltSteer() const = 0;
    virtual bool EnableButtonSteer() const = 0;
    virtual bool EnableTouchWheelSteer() const = 0;
    virtual bool UseXAxis() const = 0;
    virtual void SetUseXAxis(bool value) = 0;
    virtual bool InvertAxis() const = 0;
    virtual void SetInvertAxis(bool value) = 0;
    virtual float SteeringSensitivity() const = 0;
    virtual void SetSteeringSensitivity(float value) = 0;
};

}  // namespace Velmora
