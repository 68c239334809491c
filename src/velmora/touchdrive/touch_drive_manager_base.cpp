/*
 * Turns an item name into its list entry, with TouchItemIndex choosing the position and
 * GetTouchItem doing the bounds-checked lookup.
 */
#include "velmora/touchdrive/touch_drive_manager_base.hpp"

#include "velmora/touchdrive/touch_item_base.hpp"

namespace Velmora {

int TouchItemIndex(TouchItemName name) {
    const int value = static_cast<int>(name);
    if (value >= 0 && value <= static_cast<int>(TouchItemName::Misc1Button)) return value;
    if (name == TouchItemName::Misc2Button) return kTouchItemCount - 1;
    return -1;
}

TouchItemBase* TouchDriveManagerBase::GetTouchItem(TouchItemName name) const {
    int index = TouchItemIndex(name);
    if (index < 0) index = static_cast<int>(TouchItemName::Wheel);
    // The constructor only reserves capacity, so until the list is filled even Wheel gives null.
    if (index >= static_cast<int>(_TouchItems.size())) return nullptr;
    return dynamic_cast<TouchItemBase*>(_TouchItems[static_cast<size_t>(index)].Get());
}

}  // namespace Velmora
