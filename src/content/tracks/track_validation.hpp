#pragma once
// Checks that a built TrackLayout can be raced: the road closes without
// crossing itself, the markers are where the race logic needs them, and the
// computer cars' data is sane. Used by the track tests and by TrackBuilder,
// which logs what it finds.

#include <string>
#include <vector>

#include "content/tracks/road_supports.hpp"
#include "content/tracks/track_layout.hpp"

namespace content {

/// One line per fault found ("waypoint 12: LeftWide 1.4 m is not above 2 m"); empty when sound.
/// Includes CheckRoadSupports on the track's own terrain and support plan.
std::vector<std::string> ValidateLayout(const TrackLayout& layout);

/// Faults where the road stands higher above the ground below it than what holds
/// it up reaches: along each side of every span between two rows, the bottom of
/// its support (the skirt's foot, an embankment's toe, a wall's base) must be in
/// the drawn ground.
std::vector<std::string> CheckRoadSupports(const TrackLayout& layout, const std::vector<RoadRow>& rows,
                                           const TerrainField& terrain, const SupportPlan& plan);

/// True when the closed polyline `a` crosses itself (segments that share a point excepted).
bool LoopCrossesItself(const std::vector<engine::Vec3>& a);
/// True when closed polylines `a` and `b` cross each other anywhere.
bool LoopsCross(const std::vector<engine::Vec3>& a, const std::vector<engine::Vec3>& b);

}  // namespace content
