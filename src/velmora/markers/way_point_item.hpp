#pragma once
// A waypoint on the ideal line, read by the computer drivers.

#include "engine/core/math.hpp"
#include "velmora/markers/item_base.hpp"

namespace Velmora {

class WayPointItem : public ItemBase {
public:
    /// Speed (km/h) a computer car should be below on reaching here; 0 = no limit.
    float SoftBrakeSpeed = 0;
    /// Speed (km/h) for hard braking here.
    float HardBrakeSpeed = 0;
    /// Left and right road widths are set separately.
    bool SeperatedWiders = false;
    /// Usable road width left of the waypoint, world units.
    float LeftWide = 2;
    /// Usable road width right of the waypoint, world units.
    float RightWide = 2;
    /// End points of the width lines drawn while authoring.
    engine::Vec3 LeftLine{0, 0, 0};
    engine::Vec3 RightLine{0, 0, 0};
    /// Editor icon shown.
    bool ShowIconGizmo = true;

    /// The rules the authoring view applies whenever it draws the waypoint
    /// (the running game reads the stored values as they are): without
    /// separate widths LeftWide := RightWide; with a soft brake speed,
    /// HardBrakeSpeed is raised to SoftBrakeSpeed + 10 if lower.
    void ApplyAuthoringRules();
};

}  // namespace Velmora
