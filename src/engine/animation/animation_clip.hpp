#pragma once
// An animation clip: a named piece of motion made of keyframe curves on the
// properties of an object and its children, and events at times that call
// an operation by name on the animated object's components.
//
// Clips are data: build one (in code or from content), then hand it to an
// Animation or an Animator. A clip may be shared by many objects; each one
// binds the clip's paths to its own children.
//
// A curve names its target by a path relative to the animated object ("" is
// the object itself, "Body/Door" a descendant), a property and a component of
// it (x, y, z, w or r, g, b, a as 0..3). Rotations are keyed either as Euler
// angles in degrees (Z, then X, then Y, as Transform's Euler angles; a key of
// 720 turns twice) or as quaternion components; when a clip keys both on one
// object, the Euler keys are used.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_curve.hpp"
#include "engine/core/math.hpp"

namespace engine {

/// How a clip's time runs past its end.
enum class AnimationWrapMode {
    Default,       ///< the Animation's own wrap mode (Once when that is Default too)
    Once,          ///< plays to the end, then stops and rewinds
    Loop,          ///< starts over at the end
    PingPong,      ///< runs back and forth
    ClampForever,  ///< holds the last frame and keeps playing
};

enum class AnimatedProperty {
    LocalPosition,     ///< Transform local position, components x y z
    LocalEuler,        ///< Transform local rotation as Euler angles in degrees, x y z
    LocalRotation,     ///< Transform local rotation as a quaternion, x y z w
    LocalScale,        ///< Transform local scale, x y z
    Active,            ///< GameObject active flag (a value above 0.5 is active), component 0
    AnchoredPosition,  ///< ui::RectTransform anchoredPosition, x y
    SizeDelta,         ///< ui::RectTransform sizeDelta, x y
    Color,             ///< the first ui::Graphic's colour (image, text), r g b a (a alone fades it)
    GroupAlpha,        ///< ui::CanvasGroup alpha, component 0
    MaterialFloat,     ///< a named float of the MeshRenderer's first material, component 0
    MaterialColor,     ///< a named colour of that material, r g b a
};

/// Number of components a property has (3 for a position, 4 for a colour).
int ComponentCount(AnimatedProperty property);

struct CurveBinding {
    std::string path;              ///< "" = the animated object; else a descendant's path
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    int component = 0;             ///< 0..ComponentCount-1
    std::string materialProperty;  ///< "_Intensity", "_Color", ... for the material properties
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0;            ///< seconds from the clip's start
    std::string functionName;  ///< operation called on the animated object's components
};

/// A key of several components at once (a position, a colour).
struct VectorKey {
    float time = 0;
    Vec4 value{0};
};

struct RotationKey {
    float time = 0;
    Quat value{1, 0, 0, 0};
};

class AnimationClip {
public:
    explicit AnimationClip(std::string clipName = {}) : name(std::move(clipName)) {}
    static std::shared_ptr<AnimationClip> Create(std::string clipName) {
        return std::make_shared<AnimationClip>(std::move(clipName));
    }

    std::string name;
    /// The clip's own wrap mode; Default leaves it to the Animation.
    AnimationWrapMode wrapMode = AnimationWrapMode::Default;

    /// Seconds: the length set, else the time of the last key or event.
    float length() const;
    void SetLength(float seconds) { length_ = seconds; }

    /// Sets (or replaces) the curve of one component of a property.
    void SetCurve(const std::string& path, AnimatedProperty property, int component, AnimationCurve curve,
                  const std::string& materialProperty = {});
    /// Curves for every component of `property` from keys of whole values
    /// (`materialProperty` for the material properties).
    void SetVectorKeys(const std::string& path, AnimatedProperty property, const std::vector<VectorKey>& keys,
                       TangentMode mode = TangentMode::Smooth, const std::string& materialProperty = {});
    /// Quaternion curves from rotation keys; each key is flipped to the same
    /// hemisphere as the one before it, so the rotation takes the short way.
    void SetRotationKeys(const std::string& path, const std::vector<RotationKey>& keys,
                         TangentMode mode = TangentMode::Smooth);
    /// The curve of one component, or nullptr.
    const CurveBinding* FindCurve(const std::string& path, AnimatedProperty property, int component,
                                  const std::string& materialProperty = {}) const;

    /// An event that calls `functionName` when playback passes `time` (kept in time order).
    void AddEvent(float time, std::string functionName);

    const std::vector<CurveBinding>& curves() const { return curves_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

private:
    float length_ = -1;
    std::vector<CurveBinding> curves_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
