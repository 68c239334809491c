#pragma once
// A control item of the touch drive kit: plain state behind the item
// interface, plus whether it is drawn faded while not touched.

#include "engine/core/component.hpp"
#include "velmora/touchdrive/ivelmora_touch_item.hpp"

namespace Velmora {

class TouchItemBase : public engine::Component, public iVelmoraTouchItem {
public:
    bool _IsPressed = false;
    bool _IsToggled = false;
    float _CurrentAngle = 0;  ///< degrees
    float _CurrentFloat = 0;  ///< -1..1
    int _CurrentInt = 0;      ///< -1, 0 or 1
    /// Draw the item faded (at AlphaValue) while it is not touched.
    bool EnableAlphaOnPress = true;
    /// Opacity of the faded item.
    float AlphaValue = 0.25f;

    bool IsPressed() const override { return _IsPressed; }
    void SetIsPressed(bool value) override { _IsPressed = value; }
    bool IsToggled() const override { return _IsToggled; }
    void SetIsToggled(bool value) override { _IsToggled = value; }
    float CurrentAngle() const override { return _CurrentAngle; }
    void SetCurrentAngle(float value) override { _CurrentAngle = value; }
    float CurrentFloat() const override { return _CurrentFloat; }
    void SetCurrentFloat(float value) override { _CurrentFloat = value; }
    int CurrentInt() const override { return _CurrentInt; }
    void SetCurrentInt(int value) override { _CurrentInt = value; }
};

}  // namespace Velmora
