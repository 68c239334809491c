#pragma once
// A keyframed curve of one float over time: cubic Hermite segments between
// keys, each key with the slope it arrives with and the slope it leaves with.
//
// Tangent shapes the builders offer:
//   Linear   straight lines between keys (the slopes of the segments).
//   Smooth   a curve through the keys that never overshoots them: an interior
//            key takes the slope of the line through its neighbours, a key that
//            is a local peak or dip and the first and last keys stay flat, so a
//            two-key smooth curve eases in and out.
//   Constant the value jumps at each key and holds until the next (an infinite
//            slope on either side of a segment makes that segment a step).
// Before the first key the curve holds the first value, after the last key the
// last value. An empty curve is 0 everywhere.

#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;        ///< seconds from the clip's start
    float value = 0;
    float inTangent = 0;   ///< slope (value per second) arriving at the key
    float outTangent = 0;  ///< slope leaving the key
};

enum class TangentMode { Smooth, Linear, Constant };

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys with the tangents given (sorted by time here).
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A curve through (time, value) points with the tangents of `mode`.
    static AnimationCurve FromPoints(const std::vector<std::pair<float, float>>& points,
                                     TangentMode mode = TangentMode::Smooth);
    static AnimationCurve Linear(float time0, float value0, float time1, float value1);
    /// Flat at both ends: starts and stops gently.
    static AnimationCurve EaseInOut(float time0, float value0, float time1, float value1);
    static AnimationCurve Constant(float value);

    /// Inserts a key in time order (a key at the same time is replaced) and
    /// gives the whole curve the tangents of `mode`. Returns the key's index.
    int AddKey(float time, float value, TangentMode mode = TangentMode::Smooth);
    /// Inserts a key with its own tangents; the other keys keep theirs.
    int AddKey(const Keyframe& key);
    /// Recomputes every key's tangents.
    void SetTangents(TangentMode mode);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    /// Time of the last key (0 when empty).
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

}  // namespace engine
