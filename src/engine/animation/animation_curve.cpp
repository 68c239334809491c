/*
 * Keeps keyframes in time order, gives them slopes and evaluates the cubic segment that a time
 * falls in. The constructors and FromPoints sort, and AddKey inserts at the sorted place, because
 * the binary searches and the neighbour lookups in SetTangents depend on that order. Slopes are
 * stored in the keys when set, so Evaluate only reads them.
 */
#include "engine/animation/animation_curve.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Evaluate looks for this value before it blends, so infinity never enters the polynomial, where 0
// * infinity would give NaN.
constexpr float kStep = std::numeric_limits<float>::infinity();

// Keys at the same time give slope 0 instead of a division by zero.
float Slope(const Keyframe& a, const Keyframe& b) {
    const float dt = b.time - a.time;
    return dt > 0 ? (b.value - a.value) / dt : 0.0f;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Sort(); }
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

void AnimationCurve::Sort() {
    // Stable, so keys at equal times keep the order they were given in. Between other keys such a
    // pair makes a jump, and Evaluate gives the later one's value at that time.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::FromPoints(const std::vector<std::pair<float, float>>& points, TangentMode mode) {
    AnimationCurve c;
    for (const auto& [t, v] : points) c.keys_.push_back({t, v, 0, 0});
    c.Sort();
    c.SetTangents(mode);
    return c;
}

AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
    return FromPoints({{time0, value0}, {time1, value1}}, TangentMode::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float time0, float value0, float time1, float value1) {
    return AnimationCurve({{time0, value0, 0, 0}, {time1, value1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0, value, 0, 0}}); }

int AnimationCurve::AddKey(float time, float value, TangentMode mode) {
    const int index = AddKey(Keyframe{time, value, 0, 0});
    // This overwrites hand-set tangents on the other keys too. It doesn't move keys, so the index
    // stays right.
    SetTangents(mode);
    return index;
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) *it = key;
    else it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::SetTangents(TangentMode mode) {
    const size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
        Keyframe& k = keys_[i];
        switch (mode) {
        case TangentMode::Constant:
            k.inTangent = k.outTangent = kStep;
            break;
        case TangentMode::Linear:
            // An end key borrows the slope of its one segment and a lone key gets 0. For keys (0,
            // 0), (1, 2), (3, 2) the middle key arrives with 2 and leaves with 0.
            k.inTangent = i > 0 ? Slope(keys_[i - 1], k) : (i + 1 < n ? Slope(k, keys_[i + 1]) : 0.0f);
            k.outTangent = i + 1 < n ? Slope(k, keys_[i + 1]) : k.inTangent;
            break;
        case TangentMode::Smooth: {
            float slope = 0;
            if (i > 0 && i + 1 < n) {
                const Keyframe& a = keys_[i - 1];
                const Keyframe& b = keys_[i + 1];
                // The product of the two rises is positive only when the values keep going the
                // same way. Values 0, 1, 4 at times 0, 1, 2 give 1 * 3 > 0 and slope 4 / 2 = 2;
                // values 0, 3, 1 give 3 * -2 < 0 and slope 0.
                const bool extremum = (k.value - a.value) * (b.value - k.value) <= 0;
                if (!extremum && b.time > a.time) slope = (b.value - a.value) / (b.time - a.time);
            }
            k.inTangent = k.outTangent = slope;
            break;
        }
        }
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    // With the check above, this guarantees a key on both sides of `time`, so `it` and `it - 1`
    // below are valid.
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after `time`; the segment starts one before it.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    // Tangents are per second, so they are scaled by dt to fit s, which runs from 0 to 1. Flat
    // keys (0, 0) and (2, 10) at time 0.5 give s = 0.25, h01 = 0.15625 and the value 1.5625.
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
