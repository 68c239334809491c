#pragma once
// Checks that a built TrackLayout can be raced: the road closes without
// crossing itself, the markers are where the race logic needs them, and the
// computer cars' data is sane. Used by the track tests and by TrackBuilder,
// which logs what it finds.

#include <string>
#include <vector>

#include "content/tracks/track_layout.hpp"

namespace content {

/// One line per fault found ("waypoint 12: LeftWide 1.4 m is not above 2 m"); empty when sound.
std::vector<std::string> ValidateLayout(const TrackLayout& layout);

/// True when the closed polyline `a` crosses itself (segments that share a point excepted).
bool LoopCrossesItself(const std::vector<engine::Vec3>& a);
/// True when closed polylines `a` and `b` cross each other anywhere.
bool LoopsCross(const std::vector<engine::Vec3>& a, const std::vector<engine::Vec3>& b);

}  // namespace content
