#pragma once
// Icons of the race screen's buttons, drawn in code like the other UI
// pictures: white symbols on a dark translucent disc (128 x 128), so they
// read over any track.
//
// Texture names: "ui_icon_pause", "ui_icon_camera", "ui_icon_mirror",
// "ui_icon_reset", "ui_icon_gear_up", "ui_icon_gear_down", "ui_icon_sound_on",
// "ui_icon_sound_off", "ui_icon_tilt", "ui_icon_buttons", "ui_icon_wheel",
// "ui_icon_auto_throttle".

#include <functional>

#include "content/procedural/texture_data.hpp"

namespace content {

/// Hands every icon's name and maker to `add` (the procedural asset registry).
void ForEachControlIcon(const std::function<void(const char* name, std::function<TextureData()> make)>& add);

}  // namespace content
