/*
 * Stores a clip as one curve per single number, keyed by path, property, component and material
 * property, plus a list of events sorted by time. The vector and rotation setters split their keys
 * into components and all end in SetCurve, which keeps each key unique by replacing a curve that
 * is already there.
 */
#include "engine/animation/animation_clip.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

int ComponentCount(AnimatedProperty property) {
    switch (property) {
    case AnimatedProperty::LocalPosition:
    case AnimatedProperty::LocalEuler:
    case AnimatedProperty::LocalScale: return 3;
    case AnimatedProperty::LocalRotation:
    case AnimatedProperty::Color:
    case AnimatedProperty::MaterialColor: return 4;
    case AnimatedProperty::AnchoredPosition:
    case AnimatedProperty::SizeDelta: return 2;
    case AnimatedProperty::Active:
    case AnimatedProperty::GroupAlpha:
    case AnimatedProperty::MaterialFloat: return 1;
    }
    return 1;
}

float AnimationClip::length() const {
    // A length of 0 or more counts as set by hand. Otherwise the latest curve end or event
    // decides: a curve ending at 1.5 and an event at 2 give 2, and an empty clip gives 0.
    if (length_ >= 0) return length_;
    float end = 0;
    for (const auto& c : curves_) end = std::max(end, c.curve.endTime());
    for (const auto& e : events_) end = std::max(end, e.time);
    return end;
}

void AnimationClip::SetCurve(const std::string& path, AnimatedProperty property, int component,
                             AnimationCurve curve, const std::string& materialProperty) {
    assert(component >= 0 && component < ComponentCount(property) &&
           "a curve's component must be within its property (0..2 for a position, 0..3 for a colour)");
    for (auto& c : curves_)
        if (c.path == path && c.property == property && c.component == component &&
            c.materialProperty == materialProperty) {
            c.curve = std::move(curve);
            return;
        }
    curves_.push_back({path, property, component, materialProperty, std::move(curve)});
}

void AnimationClip::SetVectorKeys(const std::string& path, AnimatedProperty property,
                                  const std::vector<VectorKey>& keys, TangentMode mode,
                                  const std::string& materialProperty) {
    for (int c = 0; c < ComponentCount(property); ++c) {
        std::vector<std::pair<float, float>> points;
        for (const auto& k : keys) points.emplace_back(k.time, k.value[c]);
        SetCurve(path, property, c, AnimationCurve::FromPoints(points, mode), materialProperty);
    }
}

void AnimationClip::SetRotationKeys(const std::string& path, const std::vector<RotationKey>& keys, TangentMode mode) {
    std::vector<VectorKey> v;
    Quat previous{1, 0, 0, 0};
    for (size_t i = 0; i < keys.size(); ++i) {
        Quat q = glm::normalize(keys[i].value);
        // q and -q are the same rotation, but the components are interpolated one by one. Without
        // the flip, a key with w = 1 followed by one with w = -1 would sweep through zero. The
        // comparison uses the previous key as already flipped, so the whole chain stays on one
        // side.
        if (i > 0 && glm::dot(q, previous) < 0) q = -q;
        previous = q;
        // Component 3 is w, although the Quat constructor above takes w first.
        v.push_back({keys[i].time, Vec4(q.x, q.y, q.z, q.w)});
    }
    SetVectorKeys(path, AnimatedProperty::LocalRotation, v, mode);
}

const CurveBinding* AnimationClip::FindCurve(const std::string& path, AnimatedProperty property, int component,
                                             const std::string& materialProperty) const {
    for (const auto& c : curves_)
        if (c.path == path && c.property == property && c.component == component &&
            c.materialProperty == materialProperty)
            return &c;
    return nullptr;
}

void AnimationClip::AddEvent(float time, std::string functionName) {
    AnimationEvent e{time, std::move(functionName)};
    // Inserts after events of equal time, so those keep the order they were added in.
    auto it = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& ev) { return t < ev.time; });
    events_.insert(it, std::move(e));
}

}  // namespace engine
