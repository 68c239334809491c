/*
 * Builds a timed curve through nodes and samples it. Nodes and end mode are set while mState is
 * "Reset"; StartInterpolation then locks them, leaving mNodes with a guide at each end and the
 * real nodes at 1 to count - 2, the layout that sampling and Update rely on. Sampling uses the
 * time it is given, not the running clock, and Update moves the object only when a "Once" path
 * ends.
 */
#include "velmora/helpers/spline_interpolator.hpp"

#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "velmora/helpers/math_utils.hpp"

namespace Velmora::Helpers {

using engine::Vec3;

void SplineInterpolator::RequireReset(const char* error) const {
    // The empty initial state fails this test too, so Reset has to run before the first AddPoint.
    if (mState != "Reset") throw std::runtime_error(error);
}

void SplineInterpolator::Reset() {
    mNodes.clear();
    mRotations = false;
    mCurrentTime = 0;
    mCurrentIdx = 1;
    mState = "Reset";
    mEndPointsMode = eEndPointsMode::AUTO;
}

void SplineInterpolator::AddPoint(const Vec3& pos, const engine::Quat& quat, float timeInSeconds,
                                  const engine::Vec2& easeInOut) {
    RequireReset("Cannot add points after start");
    mNodes.emplace_back(pos, quat, timeInSeconds, easeInOut);
}

void SplineInterpolator::SetExplicitMode() {
    RequireReset("Cannot change mode after start");
    mEndPointsMode = eEndPointsMode::EXPLICIT;
}

void SplineInterpolator::SetAutoCloseMode(float joiningPointTime) {
    RequireReset("Cannot change mode after start");
    // There is no first node to return to on an empty path.
    if (mNodes.empty()) throw std::runtime_error("Invalid number of points");
    mEndPointsMode = eEndPointsMode::AUTOCLOSED;

    SplineNode joining = mNodes.front();
    joining.Time = joiningPointTime;
    mNodes.push_back(joining);

    const size_t m = mNodes.size() - 1;
    const Vec3 p0 = mNodes[0].Point;
    const Vec3 p1 = mNodes[1].Point;
    const Vec3 pm = mNodes[m].Point;
    const Vec3 pmPrev = mNodes[m - 1].Point;
    const Vec3 d0 = engine::Normalized(p1 - p0);
    const Vec3 dm = engine::Normalized(pmPrev - pm);

    // Each guide lies along the other side of the join, so the tangents at the start and end point
    // the same way. With nodes A (0,0,0), B (4,0,0) and C (0,0,2) the guides are (0,0,4) and
    // (2,0,0), which gives tangents (2,0,-2) and (1,0,-1).
    SplineNode before = mNodes.front();
    before.Point = p0 + dm * engine::Magnitude(p1 - p0);
    SplineNode after = mNodes.back();
    after.Point = p0 + d0 * engine::Magnitude(pmPrev - pm);
    mNodes.insert(mNodes.begin(), before);
    mNodes.push_back(after);
}

void SplineInterpolator::StartInterpolation(OnEndCallback endCallback, bool bRotations, eWrapMode mode) {
    RequireReset("First reset, add points and then call here");
    const size_t n = mNodes.size();
    if (n <= 1 || (mEndPointsMode == eEndPointsMode::EXPLICIT && n <= 3))
        throw std::runtime_error("Invalid number of points");

    mRotations = bRotations;
    mOnEndCallback = std::move(endCallback);
    mState = mode == eWrapMode::ONCE ? "Once" : "Loop";

    // Consecutive rotations take the short way round.
    if (mRotations)
        for (size_t i = 1; i < n; ++i)
            if (glm::dot(mNodes[i].Rot, mNodes[i - 1].Rot) < 0) mNodes[i].Rot = -mNodes[i].Rot;

    // The other modes already hold their guides. Copying after the sign pass gives these guides
    // the adjusted rotations.
    if (mEndPointsMode == eEndPointsMode::AUTO) {
        SplineNode first = mNodes.front();
        SplineNode last = mNodes.back();
        mNodes.insert(mNodes.begin(), first);
        mNodes.push_back(last);
    }
}

Vec3 SplineInterpolator::GetHermiteAtTime(float timeParam) const {
    const int count = static_cast<int>(mNodes.size());
    // Not started (too few nodes for a segment with its guides).
    if (count < 4) return count == 0 ? Vec3(0) : mNodes.front().Point;

    const SplineNode& lastReal = mNodes[count - 2];
    if (timeParam >= lastReal.Time) return lastReal.Point;
    // Before the first real node there is no segment with a guide behind it.
    if (timeParam < mNodes[1].Time) return mNodes[1].Point;

    // The segment whose end node is the first one later than timeParam; the
    // last segment (ending at the last real node) when there is none.
    int c = 1;
    while (c < count - 2 && !(mNodes[c].Time > timeParam)) ++c;
    const int idx = c - 1;
    // The early returns above keep idx at 1 or more and the divisor above zero. With node times 0,
    // 0, 1, 3, 3 and timeParam 2, c stops at 3, idx is 2 and u is (2 - 1) / (3 - 1) = 0.5 before
    // easing.
    float u = (timeParam - mNodes[idx].Time) / (mNodes[c].Time - mNodes[idx].Time);
    u = MathUtils::Ease(u, mNodes[idx].EaseIO.x, mNodes[idx].EaseIO.y);
    return GetHermiteInternal(idx, u);
}

Vec3 SplineInterpolator::GetHermiteInternal(int idxFirstPoint, float t) const {
    const int count = static_cast<int>(mNodes.size());
    if (idxFirstPoint < 1 || idxFirstPoint + 2 >= count)
        throw std::out_of_range("GetHermiteInternal: segment " + std::to_string(idxFirstPoint) +
                                " needs a node on either side (nodes: " + std::to_string(count) + ")");
    const Vec3& pPrev = mNodes[idxFirstPoint - 1].Point;
    const Vec3& p0 = mNodes[idxFirstPoint].Point;
    const Vec3& p1 = mNodes[idxFirstPoint + 1].Point;
    const Vec3& pNext = mNodes[idxFirstPoint + 2].Point;
    const Vec3 t1 = 0.5f * (p1 - pPrev);
    const Vec3 t2 = 0.5f * (pNext - p0);
    const float t2s = t * t, t3 = t2s * t;
    // At t = 0 only h00 is non-zero, which gives p0; at t = 1 only h01 is, which gives p1.
    const float h00 = 2 * t3 - 3 * t2s + 1;
    const float h01 = -2 * t3 + 3 * t2s;
    const float h10 = t3 - 2 * t2s + t;
    const float h11 = t3 - t2s;
    return h00 * p0 + h01 * p1 + h10 * t1 + h11 * t2;
}

void SplineInterpolator::Update() {
    if (mState == "Reset" || mState == "Stopped" || mNodes.size() < 4) return;
    const int count = static_cast<int>(mNodes.size());
    mCurrentTime += world().time.deltaTime;
    if (mCurrentTime < mNodes[mCurrentIdx + 1].Time) return;

    // The last segment starts at count - 3, so with 5 nodes the index runs from 1 to 2. A frame
    // that spans several segments is caught up over the following frames.
    if (mCurrentIdx < count - 3) {
        ++mCurrentIdx;  // one segment per frame at most
    } else if (mState == "Once") {
        // State and pose are set before the callback, so it sees a stopped path, and the nodes are
        // not read after it returns.
        mState = "Stopped";
        const SplineNode& last = mNodes[count - 2];
        transform().SetPosition(last.Point);
        if (mRotations) transform().SetRotation(last.Rot);
        if (mOnEndCallback) mOnEndCallback();
    } else {
        // Time past the end is dropped, not carried into the next round.
        mCurrentTime = 0;
        mCurrentIdx = 1;
    }
}

}  // namespace Velmora::Helpers
