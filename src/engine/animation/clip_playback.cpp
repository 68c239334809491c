/*
 * Works out which clip events a step of playback passes, and mixes the curves of one or more clips
 * into the properties of an object and its children. Event search runs on local time that keeps
 * growing through loops, while curves are sampled at the wrapped clip time. For the pose, Tracks
 * maps a clip's curves to slots, one per animated property of an object, Add queues a clip with a
 * weight and a layer, and Apply mixes the queue and writes each slot once. Slots and track sets
 * are kept between frames; queued entries hold a plain clip pointer, so the clip must live until
 * Apply.
 */
#include "engine/animation/clip_playback.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::animation_detail {

// --- time and events ---

double WrapTime(double localTime, double length, AnimationWrapMode mode) {
    // Also keeps a zero length out of fmod, which would return NaN.
    if (length <= 0) return 0.0;
    switch (mode) {
    case AnimationWrapMode::Loop: {
        // fmod keeps the sign of its first argument, so -0.5 in a 2 second clip gives -0.5 and is
        // moved up to 1.5. A time exactly at the length wraps to 0.
        double t = std::fmod(localTime, length);
        return t < 0 ? t + length : t;
    }
    case AnimationWrapMode::PingPong: {
        // One period is out and back. With length 2, time 3 is past the turn and folds to 4 - 3 =
        // 1.
        double t = std::fmod(localTime, 2 * length);
        if (t < 0) t += 2 * length;
        return t <= length ? t : 2 * length - t;
    }
    default: return std::clamp(localTime, 0.0, length);
    }
}

namespace {

// `atStart`: an event exactly at the playhead's starting point counts.
bool Passed(double t, double from, double to, bool forward, bool atStart) {
    // The start is left out and the end counted, so an event on a frame boundary fires once: one
    // at 1.0 fires in the step 0.9 to 1.0 and not again in 1.0 to 1.1.
    if (forward) return (t > from || (atStart && t == from)) && t <= to;
    return (t < from || (atStart && t == from)) && t >= to;
}

}  // namespace

void EventsPassed(const AnimationClip& clip, AnimationWrapMode mode, double from, double to, bool inclusiveStart,
                  std::vector<PassedEvent>& out, size_t limit) {
    out.clear();
    const auto& events = clip.events();
    if (events.empty() || (from == to && !inclusiveStart)) return;
    const bool forward = to >= from;
    const double length = clip.length();
    const double lo = std::min(from, to), hi = std::max(from, to);
    // Playback starting on an event fires it, but only an event at the clip
    // time it starts on: a loop starting at 0 is not at its end event.
    const double startClipTime = WrapTime(from, length, mode);
    auto consider = [&](double t, const AnimationEvent& e) {
        // Event times are floats, so the start is narrowed to match. In a 2 second loop starting
        // at 0, the end event of the cycle before also lands on local time 0, but its clip time 2
        // differs from 0 and it stays out.
        const bool atStart = inclusiveStart && e.time == static_cast<float>(startClipTime);
        if (out.size() < limit && Passed(t, from, to, forward, atStart)) out.push_back({t, &e});
    };
    const bool repeating = (mode == AnimationWrapMode::Loop || mode == AnimationWrapMode::PingPong) && length > 0;
    if (!repeating) {
        for (const auto& e : events) consider(e.time, e);
    } else {
        // A loop passes event e at e + k * length; a ping-pong at e + 2k * length
        // going out and at 2(k+1) * length - e coming back.
        const double period = mode == AnimationWrapMode::Loop ? length : 2 * length;
        // One spare cycle on each side covers rounding and events on the borders; Passed drops
        // what lies outside. In a 2 second loop going from 3.5 to 4.5, cycles 0 to 3 are tried and
        // an event at 0.25 is found at 4.25, in cycle 2.
        const double firstCycle = std::floor(lo / period) - 1;
        const double lastCycle = std::floor(hi / period) + 1;
        for (double k = firstCycle; k <= lastCycle && out.size() < limit; ++k) {
            const double base = k * period;
            for (const auto& e : events) {
                // A set length can be shorter than an event's time, and a repeating clip never
                // reaches such an event.
                if (e.time < 0 || e.time > length) continue;
                consider(base + e.time, e);
                // An event at either turning point is met once per period, so adding its way back
                // would fire it twice. With length 2, an event at 0.5 is passed at 0.5 and again
                // at 3.5.
                if (mode == AnimationWrapMode::PingPong && e.time > 0 && e.time < length)
                    consider(base + period - e.time, e);
            }
        }
    }
    // Cycles are gathered in rising order, so backward playback needs the reverse. Events at the
    // same time keep the clip's order.
    std::stable_sort(out.begin(), out.end(), [forward](const PassedEvent& a, const PassedEvent& b) {
        return forward ? a.localTime < b.localTime : a.localTime > b.localTime;
    });
}

void FireEvent(GameObject& target, const AnimationClip& clip, const AnimationEvent& event,
               std::vector<std::string>& warned) {
    // Exceptions end here, so a failing receiver stops neither the remaining events nor the pose
    // that follows.
    try {
        if (target.SendMessage(event.functionName)) return;
        // The caller keeps this list between calls, so a looping clip doesn't repeat the warning
        // for the same name on every pass.
        if (std::find(warned.begin(), warned.end(), event.functionName) != warned.end()) return;
        warned.push_back(event.functionName);
        Log::Warning("Animation event \"" + event.functionName + "\" of clip \"" + clip.name + "\" on \"" +
                     target.name + "\" has no receiver");
    } catch (const std::exception& e) {
        Log::Error("Animation event \"" + event.functionName + "\" on \"" + target.name + "\" failed: " + e.what());
    } catch (...) {
        Log::Error("Animation event \"" + event.functionName + "\" on \"" + target.name + "\" failed");
    }
}

// --- blending ---

int PoseBlender::SlotFor(const std::string& path, Kind kind, const std::string& material) {
    // Clips that animate the same property of the same path get the same slot, which is what lets
    // them blend. Tracks store the index, so a slot must keep its place once made.
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].kind == kind && slots_[i].path == path && slots_[i].material == material)
            return static_cast<int>(i);
    Slot s;
    s.path = path;
    s.kind = kind;
    s.material = material;
    slots_.push_back(std::move(s));
    return static_cast<int>(slots_.size() - 1);
}

int PoseBlender::Tracks(const std::shared_ptr<const AnimationClip>& clip) {
    // Compares ownership, not addresses: two pointers match when they share a control block.
    auto same = [&](const TrackSet& t) { return !t.clip.owner_before(clip) && !clip.owner_before(t.clip); };
    auto it = std::find_if(trackSets_.begin(), trackSets_.end(), same);
    // A changed number of curves means the set is out of date and is rebuilt below. New keys in an
    // existing curve need no rebuild, because tracks hold curve indices and not copies.
    if (it != trackSets_.end() && it->curveCount == clip->curves().size())
        return static_cast<int>(it - trackSets_.begin());
    TrackSet set;
    set.clip = clip;
    set.curveCount = clip->curves().size();
    const auto& curves = clip->curves();
    // Euler keys win over quaternion keys on the same object.
    std::vector<std::string> eulerPaths;
    for (const auto& c : curves)
        if (c.property == AnimatedProperty::LocalEuler) eulerPaths.push_back(c.path);
    for (size_t i = 0; i < curves.size(); ++i) {
        const CurveBinding& c = curves[i];
        Kind kind;
        bool euler = false;
        switch (c.property) {
        case AnimatedProperty::LocalPosition: kind = Kind::Position; break;
        // Euler and quaternion curves share the Rotation kind, so a clip keyed one way can blend
        // with a clip keyed the other way.
        case AnimatedProperty::LocalEuler: kind = Kind::Rotation; euler = true; break;
        case AnimatedProperty::LocalRotation:
            if (std::find(eulerPaths.begin(), eulerPaths.end(), c.path) != eulerPaths.end()) continue;
            kind = Kind::Rotation;
            break;
        case AnimatedProperty::LocalScale: kind = Kind::Scale; break;
        case AnimatedProperty::Active: kind = Kind::Active; break;
        case AnimatedProperty::AnchoredPosition: kind = Kind::AnchoredPosition; break;
        case AnimatedProperty::SizeDelta: kind = Kind::SizeDelta; break;
        case AnimatedProperty::Color: kind = Kind::Color; break;
        case AnimatedProperty::GroupAlpha: kind = Kind::GroupAlpha; break;
        case AnimatedProperty::MaterialFloat: kind = Kind::MaterialFloat; break;
        case AnimatedProperty::MaterialColor: kind = Kind::MaterialColor; break;
        default: continue;
        }
        const bool material = kind == Kind::MaterialFloat || kind == Kind::MaterialColor;
        // The material name is part of the slot's identity only for material kinds; a name left on
        // another curve would otherwise split one property into two slots.
        const int slot = SlotFor(c.path, kind, material ? c.materialProperty : std::string());
        auto track = std::find_if(set.tracks.begin(), set.tracks.end(), [&](const Track& t) { return t.slot == slot; });
        if (track == set.tracks.end()) {
            // -1 marks a component without a curve, which Evaluate leaves at the object's own
            // value.
            set.tracks.push_back({slot, {-1, -1, -1, -1}, euler});
            track = set.tracks.end() - 1;
        }
        // Out-of-range components are clamped to stay inside the array. When two curves share a
        // component, the later one is used.
        track->curve[std::clamp(c.component, 0, 3)] = static_cast<int>(i);
    }
    if (it != trackSets_.end()) {
        *it = std::move(set);
        // The rebuilt set keeps its index, so entries already queued with it still point at the
        // right clip.
        return static_cast<int>(it - trackSets_.begin());
    }
    trackSets_.push_back(std::move(set));
    return static_cast<int>(trackSets_.size() - 1);
}

// Makes the next Apply look up every target again, for instance after children were replaced, and
// lets a target that is still missing warn again. The slots themselves stay, since tracks refer to
// them by index.
void PoseBlender::Rebind() {
    for (auto& s : slots_) {
        s.resolved = s.missing = false;
        s.target.Reset();
        s.component.Reset();
    }
}

void PoseBlender::Add(int tracks, const AnimationClip& clip, float clipTime, float weight, int layer) {
    // A clip without weight is dropped here, so it neither resolves targets nor causes writes.
    if (weight <= 0 || tracks < 0) return;
    entries_.push_back({tracks, &clip, clipTime, weight, layer});
}

bool PoseBlender::Resolve(Slot& slot, GameObject& root) {
    const bool needsComponent = !(slot.kind == Kind::Position || slot.kind == Kind::Rotation ||
                                  slot.kind == Kind::Scale || slot.kind == Kind::Active);
    // The outcome is remembered, failures included, which saves a child search and a warning each
    // frame. A target that was missing is not looked for again until Rebind.
    if (slot.resolved) {
        if (slot.missing) return false;
        if (slot.target && (!needsComponent || slot.component)) return true;
        // Its object went away since: look once more.
    }
    slot.resolved = true;
    GameObject* target = &root;
    if (!slot.path.empty()) {
        Transform* t = root.transform().Find(slot.path);
        target = t ? &t->gameObject() : nullptr;
    }
    Component* component = nullptr;
    const char* needs = nullptr;
    if (target) {
        switch (slot.kind) {
        case Kind::AnchoredPosition:
        case Kind::SizeDelta: component = target->GetComponent<ui::RectTransform>(); needs = "a RectTransform"; break;
        case Kind::Color: component = target->GetComponent<ui::Graphic>(); needs = "an image or text"; break;
        case Kind::GroupAlpha: component = target->GetComponent<ui::CanvasGroup>(); needs = "a CanvasGroup"; break;
        case Kind::MaterialFloat:
        case Kind::MaterialColor: {
            auto* renderer = target->GetComponent<MeshRenderer>();
            needs = "a MeshRenderer with a material";
            if (renderer && renderer->material()) {
                component = renderer;
                // Animating a shared material would move every object drawn with it.
                const bool own = std::any_of(ownMaterials_.begin(), ownMaterials_.end(),
                                             [&](const Ref<Component>& r) { return r.Get() == renderer; });
                // Remembering the renderer gives it one clone, shared by all its material slots
                // and kept through Rebind.
                if (!own) {
                    renderer->materials[0] = renderer->materials[0]->Clone();
                    ownMaterials_.emplace_back(renderer);
                }
            }
            break;
        }
        default: break;
        }
    }
    slot.target.Reset(target);
    slot.component.Reset(component);
    // `needs` stays null for transform and active slots, where finding the object is enough.
    const bool ok = target && (component || !needs);
    if (!ok && !slot.missing) {
        Log::Warning("Animation on \"" + root.name + "\": " +
                     (target ? "\"" + target->name + "\" has no " + std::string(needs)
                             : "no child \"" + slot.path + "\"") +
                     " to animate");
    }
    slot.missing = !ok;
    return ok;
}

Vec4 PoseBlender::Read(Slot& slot) {
    GameObject& go = *slot.target;
    // Null for transform and active slots. For the others Resolve stored a component of the type
    // that belongs to the kind, which the casts below rely on.
    Component* c = slot.component.Get();
    switch (slot.kind) {
    case Kind::Position: return Vec4(go.transform().localPosition(), 0);
    case Kind::Rotation: {
        const Quat q = go.transform().localRotation();
        // Packed x, y, z, w to match components 0 to 3 of a rotation curve, so Evaluate can store
        // curve values by index.
        return Vec4(q.x, q.y, q.z, q.w);
    }
    case Kind::Scale: return Vec4(go.transform().localScale(), 0);
    case Kind::Active: return Vec4(go.activeSelf() ? 1.0f : 0.0f);
    case Kind::AnchoredPosition: return Vec4(static_cast<ui::RectTransform*>(c)->anchoredPosition, 0, 0);
    case Kind::SizeDelta: return Vec4(static_cast<ui::RectTransform*>(c)->sizeDelta, 0, 0);
    case Kind::Color: return static_cast<ui::Graphic*>(c)->color;
    case Kind::GroupAlpha: return Vec4(static_cast<ui::CanvasGroup*>(c)->alpha);
    case Kind::MaterialFloat: return Vec4(static_cast<MeshRenderer*>(c)->material()->GetFloat(slot.material));
    case Kind::MaterialColor: return static_cast<MeshRenderer*>(c)->material()->GetColor(slot.material);
    }
    return Vec4(0);
}

void PoseBlender::Write(Slot& slot, const Vec4& v) {
    GameObject& go = *slot.target;
    Component* c = slot.component.Get();
    switch (slot.kind) {
    case Kind::Position: go.transform().SetLocalPosition(Vec3(v)); break;
    // The constructor takes w first, while the vector keeps it last; this has to mirror Read.
    case Kind::Rotation: go.transform().SetLocalRotation(Quat(v.w, v.x, v.y, v.z)); break;
    case Kind::Scale: go.transform().SetLocalScale(Vec3(v)); break;
    case Kind::Active: {
        // Blending makes this a fraction, and the threshold turns it back into a flag. An active
        // object under a clip value of 0 at weight 0.4 gets 0.6 and stays active.
        const bool active = v.x > 0.5f;
        if (go.activeSelf() != active) go.SetActive(active);
        break;
    }
    case Kind::AnchoredPosition: static_cast<ui::RectTransform*>(c)->anchoredPosition = Vec2(v); break;
    case Kind::SizeDelta: static_cast<ui::RectTransform*>(c)->sizeDelta = Vec2(v); break;
    case Kind::Color: static_cast<ui::Graphic*>(c)->color = v; break;
    case Kind::GroupAlpha: static_cast<ui::CanvasGroup*>(c)->alpha = v.x; break;
    case Kind::MaterialFloat: static_cast<MeshRenderer*>(c)->material()->SetFloat(slot.material, v.x); break;
    case Kind::MaterialColor: static_cast<MeshRenderer*>(c)->material()->SetColor(slot.material, v); break;
    }
}

Vec4 PoseBlender::Evaluate(const Track& track, const AnimationClip& clip, float clipTime, const Slot& slot) const {
    const auto& curves = clip.curves();
    // Starting from the base means that a clip keying only y leaves x and z as they were.
    Vec4 v = slot.base;
    if (slot.kind == Kind::Rotation && track.euler) {
        // The unkeyed angles keep the object's own (only worked out when needed).
        Vec3 e(0);
        if (track.curve[0] < 0 || track.curve[1] < 0 || track.curve[2] < 0)
            e = EulerAngles(Quat(slot.base.w, slot.base.x, slot.base.y, slot.base.z));
        for (int i = 0; i < 3; ++i)
            if (track.curve[i] >= 0) e[i] = curves[track.curve[i]].curve.Evaluate(clipTime);
        // Angles are interpolated before this conversion, so a key of 720 degrees really turns
        // twice; a quaternion alone can't hold full turns.
        const Quat q = Euler(e);
        v = Vec4(q.x, q.y, q.z, q.w);
    } else {
        for (int i = 0; i < 4; ++i)
            if (track.curve[i] >= 0) v[i] = curves[track.curve[i]].curve.Evaluate(clipTime);
        if (slot.kind == Kind::Rotation) {
            // Components are interpolated one by one, so between keys the result is not of unit
            // length. A length near 0 has no usable direction and falls back to the base.
            const float len = glm::length(v);
            v = len > 1e-6f ? v / len : slot.base;
        }
    }
    // Rotations add up on the base's side of the sphere.
    if (slot.kind == Kind::Rotation && glm::dot(v, slot.base) < 0) v = -v;
    return v;
}

void PoseBlender::Apply(GameObject& root) {
    if (entries_.empty()) return;
    // Higher layers go first, because each one takes its share before the layers below it.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.layer > b.layer; });
    std::vector<int>& touched = touched_;
    touched.clear();
    for (size_t first = 0; first < entries_.size();) {
        size_t last = first;
        while (last < entries_.size() && entries_[last].layer == entries_[first].layer) ++last;
        // This layer's total weight on each property...
        for (size_t i = first; i < last; ++i)
            for (const Track& t : trackSets_[entries_[i].tracks].tracks) {
                Slot& s = slots_[t.slot];
                // The base is read once per Apply, before anything is written, so every clip mixes
                // against the same starting value whatever its order.
                if (!s.touched) {
                    if (!Resolve(s, root)) continue;
                    s.touched = true;
                    s.base = Read(s);
                    s.sum = Vec4(0);
                    s.remaining = 1;
                    s.layerSum = 0;
                    touched.push_back(t.slot);
                }
                s.layerSum += entries_[i].weight;
            }
        // ...then each clip's share of what the layers above left.
        for (size_t i = first; i < last; ++i) {
            const Entry& e = entries_[i];
            for (const Track& t : trackSets_[e.tracks].tracks) {
                Slot& s = slots_[t.slot];
                // Skips slots whose target could not be found.
                if (!s.touched || s.layerSum <= 0) continue;
                // Weights in a layer are scaled down when they total more than 1, but never up.
                // Two clips at weight 1 get 0.5 each; one clip at 0.3 keeps 0.3 and leaves 0.7 to
                // the layers below and the base.
                const float share = e.weight / std::max(1.0f, s.layerSum) * s.remaining;
                s.sum += Evaluate(t, *e.clip, e.clipTime, s) * share;
            }
        }
        for (int index : touched) {
            Slot& s = slots_[index];
            // A layer totalling 0.25 leaves 0.75 of what it was given, and one totalling 1 or more
            // leaves nothing. The sum is then cleared for the next layer; slots this layer didn't
            // touch have a sum of 0 and keep their remainder.
            if (s.layerSum > 0) s.remaining *= 1.0f - std::min(1.0f, s.layerSum);
            s.layerSum = 0;
        }
        first = last;
    }
    for (int index : touched) {
        Slot& s = slots_[index];
        // Cleared before the target check, so a slot that lost its object is still resolved and
        // read afresh next time.
        s.touched = false;
        if (!s.target) continue;
        // What no layer claimed goes to the object's own value, so the shares add up to 1.
        Vec4 v = s.sum + s.base * s.remaining;
        if (s.kind == Kind::Rotation) {
            // A weighted sum of different unit quaternions is shorter than 1 and must be
            // normalised before it is a rotation again.
            const float len = glm::length(v);
            v = len > 1e-6f ? v / len : s.base;
        }
        Write(s, v);
    }
    // The entries' clip pointers are not kept past this call; the next frame queues its clips
    // anew.
    entries_.clear();
}

}  // namespace engine::animation_detail
