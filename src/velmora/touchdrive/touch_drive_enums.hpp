#pragma once
// Names of the touch drive kit's control items and button states.

namespace Velmora {

/// An item's index in the manager's item list. Misc2Button is 13 but sits at
/// index 12: no item has the value 12 (see TouchDriveManagerBase::GetTouchItem).
enum class TouchItemName : int {
    Wheel = 0,
    Throttle = 1,
    Brake = 2,
    SteerLeft = 3,
    SteerRight = 4,
    ShiftUp = 5,
    ShiftDown = 6,
    CameraButton = 7,
    MirrorButton = 8,
    ResetButton = 9,
    PauseMenu = 10,
    Misc1Button = 11,
    Misc2Button = 13,
};

/// Number of entries in the manager's item list.
constexpr int kTouchItemCount = 13;

enum class ButtonTouchState : int { Pressed = 1, Released = 2, Disabled = 3 };

}  // namespace Velmora
