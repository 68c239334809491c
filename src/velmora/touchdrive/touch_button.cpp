/*
 * Links the button to the TouchDriveManager on its direct parent; without a parent the reference
 * is null.
 */
#include "velmora/touchdrive/touch_button.hpp"

#include "engine/core/game_object.hpp"
#include "velmora/touchdrive/touch_drive_manager.hpp"

namespace Velmora {

void TouchButton::Start() {
    engine::Transform* parent = transform().parent();
    touchDriveManager = parent ? parent->gameObject().GetComponent<TouchDriveManager>() : nullptr;
}

}  // namespace Velmora
