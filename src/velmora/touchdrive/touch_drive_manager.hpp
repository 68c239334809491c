#pragma once
// The touch drive manager: follows the fingers on the screen in a small bank
// of slots (the mouse can stand in for one), and holds the 13 control items
// in the fixed order of TouchItemName. The player's input adapter finds it by
// its object's name ("_VelmoraTouchDriveManager") and reads the items' pressed
// state through the list.
//
// A slot is free (ID -1) until a new touch takes it, follows that finger while
// the touch is reported and is freed in the first frame its finger is no
// longer reported. With the default bank of 5 a sixth finger is ignored until
// a slot frees.

#include <vector>

#include "engine/core/object.hpp"
#include "velmora/touchdrive/touch_drive_manager_base.hpp"
#include "velmora/touchdrive/touch_item_data.hpp"

namespace Velmora {

class TouchItemBase;

class TouchDriveManager : public TouchDriveManagerBase {
public:
    std::vector<TouchItemData> TouchBank;
    /// Number of finger slots made at wake-up.
    int BankSize = 5;
    // --- the items (each may be empty) ---
    engine::Ref<TouchItemBase> Throttle;
    engine::Ref<TouchItemBase> Brake;
    engine::Ref<TouchItemBase> SteerLeft;
    engine::Ref<TouchItemBase> SteerRight;
    engine::Ref<TouchItemBase> ShiftUp;
    engine::Ref<TouchItemBase> ShiftDown;
    engine::Ref<TouchItemBase> Wheel;
    engine::Ref<TouchItemBase> CameraButton;
    engine::Ref<TouchItemBase> ResetButton;
    engine::Ref<TouchItemBase> PauseButton;
    engine::Ref<TouchItemBase> MirrorButton;
    engine::Ref<TouchItemBase> Misc1Button;
    engine::Ref<TouchItemBase> Misc2Button;
    /// The held primary mouse button acts as a finger in the last slot.
    bool EnableMouseEmulation = false;

    using TouchDriveManagerBase::GetTouchItem;
    /// The first bank slot following finger `FID`, or nullptr.
    TouchItemData* GetTouchItem(int FID);

    void Awake() override;
    void Update() override;
};

}  // namespace Velmora
