/*
 * Prepares the waypoints below a container for use as a timed path. GetTransforms supplies the
 * ordered list, which the caller passes on to SetupSplineInterpolator to be spread over Duration.
 * FixedUpdate separately holds the container at the origin.
 */
#include "velmora/markers/way_point_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "velmora/helpers/child_transforms.hpp"
#include "velmora/helpers/spline_interpolator.hpp"
#include "velmora/markers/way_point_item.hpp"

namespace Velmora {

void WayPointManager::Start() { mSplineInterp = GetComponent<Helpers::SplineInterpolator>(); }

void WayPointManager::FixedUpdate() {
    // The limit is a squared length, so offsets below 0.00001 units are left alone.
    if (engine::SqrMagnitude(transform().position()) >= 1e-10f) transform().SetPosition(engine::vec3::zero);
}

std::vector<engine::Transform*> WayPointManager::GetTransforms() {
    auto waypoints = Helpers::GetChildTransforms(&transform());
    SplineSoftnessFactor = 3 * static_cast<int>(waypoints.size());
    return waypoints;
}

void WayPointManager::ShowHideChildIcons(bool ShowIcons) {
    transform().ForEachDescendant([&](engine::Transform& t) {
        for (WayPointItem* item : t.gameObject().GetComponents<WayPointItem>()) item->ShowIconGizmo = ShowIcons;
    });
}

void WayPointManager::SetupSplineInterpolator(Helpers::SplineInterpolator& interp,
                                              const std::vector<engine::Transform*>& trans) {
    interp.Reset();
    const size_t n = trans.size();
    if (n == 0) return;
    // One open waypoint has no span to divide: it sits at time 0 (not 0 x infinity).
    const float step = CloseSpline ? Duration / float(n) : (n > 1 ? Duration / float(n - 1) : 0.0f);
    // With Duration 10 and five waypoints, an open path places them at 0, 2.5, 5, 7.5 and 10; a
    // closed one uses steps of 2, ending at 8.
    for (size_t i = 0; i < n; ++i)
        interp.AddPoint(trans[i]->position(), trans[i]->rotation(), step * float(i), engine::Vec2(0, 1));
    // The extra step is the stretch from the last waypoint back to the first.
    if (CloseSpline) interp.SetAutoCloseMode(step * float(n));
}

}  // namespace Velmora
