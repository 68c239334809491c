#pragma once
// One node of a racing line: a marker below the racing-line manager's object
// (or below the waypoint container it reads), named by its place in the row
// ("0", "1", ...).

#include "engine/core/math.hpp"
#include "velmora/markers/item_base.hpp"

namespace Velmora {

class RacingLineItem : public ItemBase {
public:
    /// The authoring view shows the icon "icon_racingline.tif" at the node.
    bool ShowIconGizmo = true;
    /// Colour of the node in the authoring view (RGBA).
    engine::Vec4 GizmoColor{0, 1, 0, 1};
};

}  // namespace Velmora
