#pragma once
// A Catmull-Rom path through timed nodes, sampled by time.
//
// Use: Reset, AddPoint for each node in ascending time, optionally
// SetExplicitMode or SetAutoCloseMode, then StartInterpolation; after that
// GetHermiteAtTime gives the path's point at any time. Misuse (adding nodes or
// changing the mode after the start, starting twice, too few nodes) throws
// std::runtime_error with a fixed text; the caller sees it.
//
// Design note: each segment is a cubic Hermite curve between two nodes whose
// tangents come from the neighbours (half the difference of the nodes either
// side), so the path needs one guide node beyond each end. AUTO doubles the
// end nodes for that, EXPLICIT takes the caller's outer nodes as guides, and
// AUTOCLOSED adds a joining node back at the start plus two guides that carry
// the loop's direction across the join. Sampling clamps to the first and last
// real node outside their times.
//
// The component also runs a clock (Update): it steps mCurrentIdx through the
// segments, at most one per frame, and in once mode stops at the end, puts its
// object on the last node and calls mOnEndCallback.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "velmora/helpers/spline_enums.hpp"

namespace Velmora::Helpers {

class SplineInterpolator : public engine::Component {
public:
    /// A control node of the path.
    struct SplineNode {
        engine::Vec3 Point{0, 0, 0};
        engine::Quat Rot{1, 0, 0, 0};
        float Time = 0;                 ///< spline time of the node, seconds
        engine::Vec2 EaseIO{0, 1};      ///< ease-in, ease-out of the segment starting here

        SplineNode(const engine::Vec3& p, const engine::Quat& q, float t, const engine::Vec2& io)
            : Point(p), Rot(q), Time(t), EaseIO(io) {}
        SplineNode(const SplineNode& o) = default;
        SplineNode& operator=(const SplineNode& o) = default;
    };
    using OnEndCallback = std::function<void()>;

    eEndPointsMode mEndPointsMode = eEndPointsMode::AUTO;
    std::vector<SplineNode> mNodes;
    /// "Reset", "Once", "Loop" or "Stopped"; "" before the first Reset.
    std::string mState;
    bool mRotations = false;
    OnEndCallback mOnEndCallback;
    float mCurrentTime = 0;   ///< running clock, seconds
    int mCurrentIdx = 1;      ///< node that starts the current segment

    void Awake() override { Reset(); }
    /// Advances the running clock by the frame time (see the design note).
    void Update() override;

    /// Empties the path and returns to state "Reset" (mode AUTO, no rotations).
    void Reset();
    /// Appends a node; only in state "Reset".
    void AddPoint(const engine::Vec3& pos, const engine::Quat& quat, float timeInSeconds,
                  const engine::Vec2& easeInOut);
    /// The first and last nodes become tangent guides; only in state "Reset".
    void SetExplicitMode();
    /// Closes the path back to its first node at `joiningPointTime`; call after
    /// the last AddPoint, only in state "Reset", with at least one node.
    void SetAutoCloseMode(float joiningPointTime);
    /// Starts the path ("Once" for ONCE, "Loop" otherwise) and prepares its
    /// nodes. Needs 2 nodes, 4 in EXPLICIT mode. A failed start leaves the
    /// interpolator in "Reset" with its nodes as they were.
    void StartInterpolation(OnEndCallback endCallback, bool bRotations, eWrapMode mode);

    /// The point at spline time `timeParam`; the first real node before its
    /// time, the last real node from its time on. Valid once started.
    engine::Vec3 GetHermiteAtTime(float timeParam) const;
    /// The point at t (0..1) of the segment from node `idxFirstPoint` to the
    /// next; needs a node on either side of the segment (1 <= idx <= count - 3).
    engine::Vec3 GetHermiteInternal(int idxFirstPoint, float t) const;

private:
    void RequireReset(const char* error) const;
};

}  // namespace Velmora::Helpers
