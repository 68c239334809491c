#pragma once
// The touch drive manager's item list and driving options, each property
// reading or writing its field.

#include "engine/core/component.hpp"
#include "velmora/touchdrive/ivelmora_tdm.hpp"
#include "velmora/touchdrive/touch_drive_enums.hpp"

namespace Velmora {

class TouchItemBase;

class TouchDriveManagerBase : public engine::Component, public iVelmoraTDM {
public:
    TouchDriveManagerBase() { _TouchItems.reserve(kTouchItemCount); }

    std::vector<TouchItemRef> _TouchItems;
    bool _EnableDrivingOptions = false;
    bool _EnableAutoThrottle = false;
    bool _EnableAutoBrake = false;
    bool _EnableAutoGear = false;
    bool _EnableTiltSteer = false;
    bool _EnableTouchWheelSteer = false;
    bool _EnableButtonSteer = false;
    bool _UseXAxis = false;
    bool _InvertAxis = false;
    float _SteerSensitivity = 1;

    /// The list entry of `name` (Misc2Button: index 12); the Wheel entry for a
    /// value outside the enumeration. Null for an empty entry or a short list.
    TouchItemBase* GetTouchItem(TouchItemName name) const;

    const std::vector<TouchItemRef>& TouchItems() const override { return _TouchItems; }
    void SetTouchItems(const std::vector<TouchItemRef>& items) override { _TouchItems = items; }
    bool EnableDrivingOptions() const override { return _EnableDrivingOptions; }
    bool EnableAutoThrottle() const override { return _EnableAutoThrottle; }
    bool EnableAutoBrake() const override { return _EnableAutoBrake; }
    bool EnableAutoGear() const override { return _EnableAutoGear; }
    bool EnableTiltSteer() const override { return _EnableTiltSteer; }
    bool EnableButtonSteer() const override { return _EnableButtonSteer; }
    bool EnableTouchWheelSteer() const override { return _EnableTouchWheelSteer; }
    bool UseXAxis() const override { return _UseXAxis; }
    void SetUseXAxis(bool value) override { _UseXAxis = value; }
    bool InvertAxis() const override { return _InvertAxis; }
    void SetInvertAxis(bool value) override { _InvertAxis = value; }
    float SteeringSensitivity() const override { return _SteerSensitivity; }
    void SetSteeringSensitivity(float value) override { _SteerSensitivity = value; }
};

/// List index of an item name (Misc2Button 12), or -1 for a value outside the enumeration.
int TouchItemIndex(TouchItemName name);

}  // namespace Velmora
