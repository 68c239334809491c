/*
 * Tracks fingers in a fixed bank of slots and builds the ordered item list. Awake must run first,
 * since it sizes the bank that Update searches. Update then matches touches to slots by finger ID,
 * and its closing sweep resets the slots left unmarked.
 */
#include "velmora/touchdrive/touch_drive_manager.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "velmora/touchdrive/touch_item_base.hpp"

namespace Velmora {

TouchItemData* TouchDriveManager::GetTouchItem(int FID) {
    for (TouchItemData& slot : TouchBank)
        if (slot.ID == FID) return &slot;
    return nullptr;
}

void TouchDriveManager::Awake() {
    // A negative BankSize is clamped before the cast, which would otherwise turn it into a huge
    // size.
    TouchBank.assign(static_cast<size_t>(std::max(0, BankSize)), TouchItemData{});
    engine::Input::multiTouchEnabled = true;
    // Empty references stay in the list as empty entries, so indices never shift.
    _TouchItems.clear();
    for (const engine::Ref<TouchItemBase>* item :
         {&Wheel, &Throttle, &Brake, &SteerLeft, &SteerRight, &ShiftUp, &ShiftDown, &CameraButton, &MirrorButton,
          &ResetButton, &PauseButton, &Misc1Button, &Misc2Button})
        _TouchItems.emplace_back(item->Get());
}

void TouchDriveManager::Update() {
    using engine::Input;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const engine::Touch touch = Input::GetTouch(i);
        // ID -1 marks a free slot, so a finger numbered -1 must not count as a match here.
        if (TouchItemData* slot = GetTouchItem(touch.fingerId); slot && touch.fingerId != -1) {
            slot->Checked = true;
            // The delta needs the old Position, so it comes first: x from 100 to 130 gives 30.
            slot->PositionDelta = touch.position - slot->Position;
            slot->Position = touch.position;
            slot->Phase = touch.phase;
        } else if (TouchItemData* free = GetTouchItem(-1)) {
            free->Set(touch);
        }
        // No free slot: the touch is ignored.
    }
    if (EnableMouseEmulation && Input::GetMouseButton(0) && !TouchBank.empty()) {
        TouchItemData& last = TouchBank.back();
        const engine::Vec2 mouse = Input::mousePosition();
        last.Phase = engine::TouchPhase::Stationary;
        last.PositionDelta = mouse - last.Position;
        last.Position = mouse;
        last.Checked = true;
    }
    for (TouchItemData& slot : TouchBank) {
        // Clearing the mark makes each slot earn it again next frame.
        if (slot.Checked) slot.Checked = false;
        else slot.ResetState();
    }
}

}  // namespace Velmora
