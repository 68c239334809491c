#pragma once
// A race-screen control as an item of the touch drive kit: the pedal, gear,
// steering or reset button it sits on reports its press into the item's
// pressed state, which the player's input adapter reads through the kit's
// item list. The same state follows the desktop's named input (the "Brake"
// axis for the brake pedal, the "ShiftUp" button for the gear-up button ...),
// so a key and a finger work side by side.
//
// A held item is pressed while a finger (or the key) holds it; a one-shot
// item only in the frame of the press, so a gear button steps one gear per
// press however long it is held.
//
// The kit's own TouchButton detects no presses: the race screen puts these
// into the manager's item references instead.

#include <functional>
#include <string>

#include "engine/ui/pointer_event_data.hpp"
#include "velmora/touchdrive/touch_item_base.hpp"

namespace game {

class TouchControlItem : public Velmora::TouchItemBase,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IPointerUpHandler {
public:
    /// Pressed only in the frame of a press (gear and reset buttons).
    bool oneShot = false;
    /// Named axis that also presses the item (above half way), or empty.
    std::string axisName;
    /// Named button that also presses the item, or empty.
    std::string buttonName;
    /// Called with true on a finger's press and false on its release (Main's setters).
    std::function<void(bool)> onPress;

    /// Fingers holding the item now.
    int fingers() const { return fingers_; }

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnDisable() override;
    /// Refreshes the pressed state in the frame's first fixed step, just
    /// before the car's input request of the frame.
    void FixedUpdate() override;
    /// Shows the press: the control's picture darkens while it is held.
    void Update() override;

private:
    int fingers_ = 0;
    bool pressSinceRequest_ = false;
    int refreshedFrame_ = -1;
};

}  // namespace game
