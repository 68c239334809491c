#pragma once
// What the Animation and the Animator share: turning a playhead's local time
// into clip time by wrap mode, finding the events a step of the playhead
// passes, and blending sampled clips into an object's properties.
//
// Local time is the playhead's own clock: it keeps growing through loops and
// ping-pongs (or shrinking, at a negative speed); clip time is where in the
// clip that lands. Events are found on local time, so each one fires exactly
// once per time the playhead passes it, however many it passes in one frame.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/core/object.hpp"

namespace engine {

class GameObject;
class Component;

namespace animation_detail {

/// Clip time of `localTime` for a clip of `length` seconds.
double WrapTime(double localTime, double length, AnimationWrapMode mode);

struct PassedEvent {
    double localTime;
    const AnimationEvent* event;
};

/// The events passed when local time moves from `from` to `to` (either way),
/// in the order they are passed. Moving forward an event counts when
/// from < t <= to, backward when to <= t < from; with `inclusiveStart` an
/// event exactly at `from` counts too (playback starting on it). At most
/// `limit` events are returned (a tiny looping clip in a long frame).
void EventsPassed(const AnimationClip& clip, AnimationWrapMode mode, double from, double to, bool inclusiveStart,
                  std::vector<PassedEvent>& out, size_t limit = 1000);

/// Calls an event's operation on `target`'s components; logs a failure, and
/// (once per name, through `warned`) an event nobody receives.
void FireEvent(GameObject& target, const AnimationClip& clip, const AnimationEvent& event,
               std::vector<std::string>& warned);

/// Blends clips sampled at given times into the properties of one object and
/// its children. Layers: a higher layer's weight is taken first and the lower
/// layers share what it leaves; inside one layer weights above 1 in total are
/// scaled down to 1. What no clip claims keeps the property's current value.
class PoseBlender {
public:
    /// Index of the tracks of `clip` (made on first use, remade when curves were added).
    int Tracks(const std::shared_ptr<const AnimationClip>& clip);
    /// Forgets every resolved target (children renamed, added or destroyed).
    void Rebind();

    void Begin() { entries_.clear(); }
    void Add(int tracks, const AnimationClip& clip, float clipTime, float weight, int layer);
    /// Writes the blended values into `root` and its children.
    void Apply(GameObject& root);

private:
    enum class Kind { Position, Rotation, Scale, Active, AnchoredPosition, SizeDelta, Color, GroupAlpha,
                      MaterialFloat, MaterialColor };
    struct Slot {
        std::string path;
        Kind kind;
        std::string material;
        Ref<GameObject> target;
        Ref<Component> component;
        bool resolved = false;
        bool missing = false;
        // per Apply
        bool touched = false;
        Vec4 base{0};
        Vec4 sum{0};
        float remaining = 1;
        float layerSum = 0;
    };
    struct Track {
        int slot;
        int curve[4];  // index into the clip's curves per component, -1 when not keyed
        bool euler;    // rotation keyed as Euler angles
    };
    struct TrackSet {
        std::weak_ptr<const AnimationClip> clip;  // compared by owner: never mistaken for a new clip
        size_t curveCount = 0;
        std::vector<Track> tracks;
    };
    struct Entry {
        int tracks;
        const AnimationClip* clip;
        float clipTime;
        float weight;
        int layer;
    };
    int SlotFor(const std::string& path, Kind kind, const std::string& material);
    bool Resolve(Slot& slot, GameObject& root);
    Vec4 Read(Slot& slot);
    void Write(Slot& slot, const Vec4& value);
    Vec4 Evaluate(const Track& track, const AnimationClip& clip, float clipTime, const Slot& slot) const;

    std::vector<Slot> slots_;
    std::vector<TrackSet> trackSets_;
    std::vector<Entry> entries_;
    std::vector<int> touched_;  // slots written by this Apply (kept to reuse its storage)
    std::vector<Ref<Component>> ownMaterials_;  // renderers whose material was made this object's own
};

}  // namespace animation_detail
}  // namespace engine
