#pragma once
// Enumerations of the spline interpolator.

namespace Velmora::Helpers {

/// How a path's two ends are treated.
enum class eEndPointsMode : int {
    AUTO = 0,        ///< each end node is doubled: the path starts and ends at them
    AUTOCLOSED = 1,  ///< closed loop back to the first node (SetAutoCloseMode)
    EXPLICIT = 2,    ///< the caller's first and last nodes are tangent guides only
};

/// What the running clock does at the end of the path.
enum class eWrapMode : int {
    ONCE = 0,
    LOOP = 1,
};

}  // namespace Velmora::Helpers
