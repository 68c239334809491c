#pragma once
// The waypoint container: orders its waypoints, loads them into a spline
// interpolator and keeps itself at the world origin (waypoint positions are
// world positions).

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Transform;
}

namespace Velmora {

namespace Helpers {
class SplineInterpolator;
}

class WayPointManager : public engine::Component {
public:
    /// Editor icons of the waypoints.
    bool ShowHelperIcons = true;
    /// Draw the path through the waypoints while authoring.
    bool ShowHelperSpline = true;
    /// The path is a closed loop.
    bool CloseSpline = false;
    /// Colour of the drawn path (RGBA).
    engine::Vec4 HelperSplineColor{1, 0, 0, 1};
    /// Straight pieces used to draw the path.
    int SplineSoftnessFactor = 10;
    /// The interpolator on this object, taken at Start.
    engine::Ref<Helpers::SplineInterpolator> mSplineInterp;
    /// Spline time from the first to the last waypoint (closed: back to the first), seconds.
    float Duration = 10;

    void Start() override;
    /// Puts the container back at the origin when it has moved.
    void FixedUpdate() override;

    /// The waypoints in name order; SplineSoftnessFactor := 3 x their count.
    std::vector<engine::Transform*> GetTransforms();
    /// Sets ShowIconGizmo of every waypoint below the container.
    void ShowHideChildIcons(bool ShowIcons);
    /// Resets `interp` and adds `trans` evenly over Duration (ease 0, 1),
    /// closing the path when CloseSpline. Does not start it. With no
    /// waypoints the interpolator is only reset; one open waypoint sits at 0.
    void SetupSplineInterpolator(Helpers::SplineInterpolator& interp, const std::vector<engine::Transform*>& trans);
};

}  // namespace Velmora
