#pragma once
// Clips the object's children to its rectangle, for drawing and for pointer
// hits (a scroll view's viewport). The clip is the rectangle's screen bounds,
// so a rotated mask clips to its axis-aligned box.

#include "engine/core/component.hpp"

namespace engine::ui {

class RectMask2D : public Component {};

}  // namespace engine::ui
