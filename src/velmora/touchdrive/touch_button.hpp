#pragma once
// The kit's button item. It carries no press detection of its own: its
// pressed state stays false (the game's own buttons do the driving), but it
// fills its place in the manager's item list.

#include "engine/core/object.hpp"
#include "velmora/touchdrive/touch_drive_enums.hpp"
#include "velmora/touchdrive/touch_item_base.hpp"
#include "velmora/touchdrive/touch_item_data.hpp"

namespace Velmora {

class TouchDriveManager;

class TouchButton : public TouchItemBase {
public:
    engine::Ref<TouchDriveManager> touchDriveManager;
    bool OneShot = false;
    bool canTouchAgain = true;
    ButtonTouchState ButtonState = ButtonTouchState::Released;
    /// The finger slot of the press (never set: the button detects no press).
    TouchItemData* myTouch = nullptr;

    /// Takes the manager of the parent object.
    void Start() override;
};

}  // namespace Velmora
