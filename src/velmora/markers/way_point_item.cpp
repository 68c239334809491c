/*
 * Brings a waypoint's stored road widths and brake speeds into line, in place.
 */
#include "velmora/markers/way_point_item.hpp"

namespace Velmora {

void WayPointItem::ApplyAuthoringRules() {
    if (!SeperatedWiders) LeftWide = RightWide;
    // With a soft speed of 80, a hard speed of 85 becomes 90.
    if (SoftBrakeSpeed > 0 && HardBrakeSpeed < SoftBrakeSpeed + 10) HardBrakeSpeed = SoftBrakeSpeed + 10;
}

}  // namespace Velmora
