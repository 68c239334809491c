/*
 * Runs the life of game objects and components: creation, waking, per-frame callbacks, deferred
 * destruction and scene changes. A registered component is woken at once or when the outermost
 * build closes; enabling it queues it for Start, and the update passes skip it until Start has
 * been called. Frame drives the phases in a fixed order and leaves queued destroys and a pending
 * scene load to its end, so callbacks can ask for both while the lists are being walked. Destroyed
 * components leave null slots, which keeps the stored indices valid until CompactComponents closes
 * the gaps.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"

namespace engine {
namespace {

/// Calls `fn` on every subsystem in order, including any that one of the
/// calls creates (a first GetSubsystem from a callback): by index, since
/// creating one reallocates the list under a range loop.
template <class Fn>
void ForEachSubsystem(std::vector<std::unique_ptr<Subsystem>>& list, Fn&& fn) {
    // The size is read again on each round. A reallocation moves only the unique_ptrs, so the
    // subsystem being called stays where it is.
    for (size_t i = 0; i < list.size(); ++i) fn(*list[i]);
}
World* gCurrent = nullptr;
// Delays are floats; a microsecond of slack keeps "due exactly now" due.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World::World() {
    previous_ = gCurrent;
    gCurrent = this;
}

World::~World() {
    // Objects go first: their OnDestroy may still talk to the subsystems.
    for (GameObject* root : RootObjects()) DestroyNow(*root);
    // RootObjects returned a snapshot, so an object that an OnDestroy created during the loop
    // above is still here and is released now, ahead of the subsystems.
    objects_.clear();
    components_.clear();
    subsystems_.clear();
    // Worlds nest through previous_, which relies on them ending in reverse order of creation.
    if (gCurrent == this) gCurrent = previous_;
}

World& World::Current() {
    // The assert vanishes when NDEBUG is defined; where there may be no world, call CurrentOrNull
    // and test the result.
    assert(gCurrent && "create an engine::World before using the engine");
    return *gCurrent;
}

World* World::CurrentOrNull() { return gCurrent; }

template <class Fn>
void World::Guarded(Component& c, const char* what, Fn&& fn) {
    // Nothing is rethrown, so one failing component does not stop the rest of a pass. Awaken and
    // RunStarts set their flags before calling in here, so an Awake or Start that throws is not
    // tried again.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(c.TypeName() + "." + what + " on \"" + c.name() + "\" failed: " + e.what());
    } catch (...) {
        Log::Error(c.TypeName() + "." + what + " on \"" + c.name() + "\" failed");
    }
}

// --- objects ---

GameObject* World::CreateGameObject(const std::string& name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, name);
    GameObject* raw = object.get();
    // The index of the slot the object is about to take; DestroyNow uses it to remove the object
    // without a search.
    raw->worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) {
        // False keeps the local values, so the new object sits at its parent's origin instead of
        // holding its place at the world's origin.
        raw->transform().SetParent(parent, false);
    }
    return raw;
}

GameObject* World::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    assert(prefab.build && "a prefab needs a build function");
    GameObject* root;
    {
        // Holds back Awake until the copy is named, parented and placed, so Awake sees the final
        // pose. If an outer build is open, waking waits for that one instead.
        BuildScope scope(*this);
        root = prefab.build(*this);
        if (!root) return nullptr;
        root->name = prefab.name + "(Clone)";
        if (parent) root->transform().SetParent(parent, false);
        // These are world values, so they come after parenting: SetParent with false keeps the
        // local values, and a pose set earlier would be reinterpreted relative to the parent.
        root->transform().SetPositionAndRotation(position, rotation);
    }
    return root;
}

void World::Register(Component& c) {
    c.worldIndex_ = components_.size();
    components_.push_back(&c);
    // The passes are only marked here. Inserting now could change a list that a pass is walking;
    // the next pass to begin rebuilds them.
    passesDirty_ = true;
    // On an inactive object the component is not woken here, and EndBuild applies the same test to
    // the ones it held back.
    if (buildDepth_ > 0) pendingAwake_.push_back(&c);
    else if (c.owner_->activeInHierarchy()) Awaken(c);
}

void World::EndBuild() {
    assert(buildDepth_ > 0 && "EndBuild without BeginBuild");
    // With two builds open, the inner close takes the depth from 2 to 1 and returns; only the step
    // to 0 wakes anything.
    if (--buildDepth_ > 0) return;
    std::vector<Component*> list;
    // Awake may add components or open a new build. Swapping the list out keeps such additions
    // from growing the vector being walked.
    list.swap(pendingAwake_);
    for (Component* c : list)
        if (!c->destroying_ && c->owner_->activeInHierarchy()) Awaken(*c);
}

void World::Awaken(Component& c) {
    if (c.awoken_) return;
    // Set before the call, so that a path leading back here from inside Awake does not run it
    // twice.
    c.awoken_ = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    // Tested after Awake, which may itself have disabled the component or deactivated its object.
    if (c.enabled_ && c.owner_->activeInHierarchy() && !c.destroying_) RaiseEnable(c);
}

void World::RaiseEnable(Component& c) {
    // enableRaised_ pairs the two callbacks: OnDisable is raised only after an OnEnable, and
    // neither comes twice in a row.
    if (c.enableRaised_) return;
    c.enableRaised_ = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    // A component that is enabled, disabled and enabled again before the next RunStarts is queued
    // once; after it has started, enabling no longer queues it.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
}

void World::RaiseDisable(Component& c) {
    if (!c.enableRaised_) return;
    c.enableRaised_ = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::RunStarts() {
    // A Start may create or enable further components. They land in the fresh pendingStart_ and
    // are started by the next round of this same call.
    while (!pendingStart_.empty()) {
        std::vector<Component*> list;
        list.swap(pendingStart_);
        for (Component* c : list) {
            if (!c) continue;  // destroyed before it started
            // Cleared before the test below. If it stayed set on a disabled component, RaiseEnable
            // would take it as still queued and it would never start.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;  // re-queued when enabled
            c->started_ = true;
            Guarded(*c, "Start", [&] { c->Start(); });
        }
    }
}

void World::Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->destroyed_) return;
    // The delay counts in scaled game time, so it stands still at a time scale of 0. Until it is
    // due the object is not marked and the Find functions still return it. A zero or negative
    // delay goes straight to the queue.
    if (delaySeconds > 0.0f) {
        delayedDestroys_.push_back({Ref<GameObject>(object), time.time + delaySeconds});
        return;
    }
    // Marked now but destroyed at the end of the frame: a second Destroy returns early and the
    // Find functions pass over the object.
    object->destroyed_ = true;
    destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Warning("Destroy: a transform cannot be removed from its object; destroy the object instead");
        return;
    }
    // destroying_ stays unset until the drain, so the component keeps getting its callbacks this
    // frame. A second entry for the same component is skipped there.
    componentDestroyQueue_.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    if (object) DestroyNow(*object);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // DoLoadScene looks at persistent_ on roots only, and children share the fate of their root,
    // so the flag would have no effect on a child.
    if (object->transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: \"" + object->name + "\" has a parent");
        return;
    }
    object->persistent_ = true;
}

void World::DestroyNow(GameObject& object) {
    // Works in stages over the whole subtree: OnDisable for all, OnDestroy for all, unlinking,
    // then release. Nothing is freed here until the callbacks are done, so an OnDestroy can still
    // reach its parent, children and sibling components.
    std::vector<GameObject*> subtree{&object};
    object.transform().ForEachDescendant([&](Transform& t) { subtree.push_back(&t.gameObject()); });
    for (GameObject* o : subtree) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            // The transform gets no callbacks and is never taken out alone; it goes with its
            // object.
            if (c.get() == o->transform_ || c->destroying_) continue;
            RaiseDisable(*c);
            c->destroying_ = true;
        }
    }
    for (GameObject* o : subtree)
        for (auto& c : o->components_)
            if (c.get() != o->transform_ && c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    // Only the top of the subtree has a parent that survives; the links further down disappear
    // with their objects.
    object.transform().DetachFromParent();
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            if (c.get() == o->transform_) continue;
            // Nulled, not erased: erasing would shift the later components and make their
            // worldIndex_ wrong.
            components_[c->worldIndex_] = nullptr;
            RemoveFromPasses(*c);
            componentsHaveHoles_ = true;
            std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(), static_cast<Component*>(nullptr));
            // Erased here, while pendingStart_ gets a null, because EndBuild dereferences its
            // entries without a null test and RunStarts has one.
            std::erase(pendingAwake_, c.get());
        }
    }
    // Children first, so no transform outlives... the order does not matter for
    // correctness since the whole subtree goes; swap-remove keeps it O(1) each.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        size_t index = o->worldIndex_;
        assert(index < objects_.size() && objects_[index].get() == o);
        // With 5 objects and index 1 leaving, the object at 4 moves into slot 1, which frees the
        // old one, and gets worldIndex_ 1. As a result objects_ does not stay in creation order.
        // When the object is already last, pop_back alone frees it.
        if (index != objects_.size() - 1) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->worldIndex_ = index;
        }
        objects_.pop_back();
    }
}

void World::DrainDestroyQueue() {
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (!it->object) {
            it = delayedDestroys_.erase(it);
        } else if (it->due <= time.time + kTimeEpsilon) {
            // Called without a delay, so it can only add to destroyQueue_, which is drained below
            // in this same call. It never appends to delayedDestroys_, so the iterator stays
            // valid.
            Destroy(it->object.Get());
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // Destroying may queue more (OnDestroy calling Destroy): loop until empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c || c->destroying_) continue;
            RaiseDisable(*c);
            c->destroying_ = true;
            if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            components_[c->worldIndex_] = nullptr;
            RemoveFromPasses(*c);
            componentsHaveHoles_ = true;
            std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
            std::erase(pendingAwake_, c);
            auto& list = c->owner_->components_;
            // This frees the component, so it comes last, after the raw pointers in components_,
            // the passes and the pending lists are gone.
            list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }));
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
}

void World::CompactComponents() {
    if (!componentsHaveHoles_) return;
    // Moves the live entries down in order: A, null, B, C becomes A, B, C, and the worldIndex_ of
    // B goes from 2 to 1. It must not run while components_ is being walked by index.
    size_t w = 0;
    for (size_t r = 0; r < components_.size(); ++r) {
        if (!components_[r]) continue;
        components_[w] = components_[r];
        components_[w]->worldIndex_ = w;
        ++w;
    }
    components_.resize(w);
    componentsHaveHoles_ = false;
    passesDirty_ = true;
}

GameObject* World::Find(const std::string& path) const {
    if (path.empty()) return nullptr;
    bool anchored = path.front() == '/';
    std::string rest = anchored ? path.substr(1) : path;
    // For "Car/Body/Wheel" the first name is "Car", and Transform::Find gets "Body/Wheel" from
    // each object of that name until one has the rest of the path. Without a leading slash the
    // first name may match at any depth.
    size_t slash = rest.find('/');
    std::string first = rest.substr(0, slash);
    for (auto& o : objects_) {
        if (o->destroyed_ || o->name != first) continue;
        if (anchored && o->transform().parent()) continue;
        GameObject* found = o.get();
        if (slash != std::string::npos) {
            Transform* t = o->transform().Find(rest.substr(slash + 1));
            found = t ? &t->gameObject() : nullptr;
        }
        if (found && found->activeInHierarchy() && !found->destroyed_) return found;
    }
    return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::RootObjects() const {
    // The result is a copy, so callers can destroy the roots while looping over it.
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
    return out;
}

size_t World::ObjectCount() const { return objects_.size(); }

// --- scenes ---

void World::RegisterScene(int number, SceneBuilder builder) { scenes_[number] = std::move(builder); }

bool World::HasScene(int number) const { return scenes_.count(number) > 0; }

void World::LoadScene(int number) {
    if (!HasScene(number)) {
        Log::Error("LoadScene: scene " + std::to_string(number) + " is not registered");
        return;
    }
    // Only the number is kept, so a later call in the same frame replaces an earlier one. Frame
    // takes a negative value as no request, so scenes loaded this way need numbers from 0 up.
    pendingScene_ = number;
}

void World::LoadSceneNow(int number) {
    if (!HasScene(number)) {
        Log::Error("LoadScene: scene " + std::to_string(number) + " is not registered");
        return;
    }
    DoLoadScene(number);
}

void World::DoLoadScene(int number) {
    // Cleared first, so a LoadScene made while this one unloads or builds is kept for the next
    // check instead of being wiped.
    pendingScene_ = -1;
    ForEachSubsystem(subsystems_, [&](Subsystem& s) { s.SceneUnloading(*this); });
    for (GameObject* root : RootObjects())
        if (!root->persistent_) DestroyNow(*root);
    CompactComponents();
    // Drops the invokes whose targets went with the old scene; those of persistent objects carry
    // on.
    std::erase_if(invokes_, [](const Invocation& inv) { return !inv.target; });
    activeScene_ = number;
    time.levelLoadTime = time.time;
    time.timeSinceLevelLoad = 0.0;
    {
        // The whole scene is built before any of its components wakes, so an Awake can find
        // objects that the builder creates later. The scope closes before SceneLoaded is raised.
        BuildScope scope(*this);
        scenes_[number](*this);
    }
    ForEachSubsystem(subsystems_, [&](Subsystem& s) { s.SceneLoaded(*this, number); });
}

// --- invokes ---

void World::ScheduleInvoke(Component& c, const std::string& name, float delay, float repeat) {
    // A negative delay counts as 0. The running order number settles ties between equal due times
    // and gives RunInvokes its cut-off.
    invokes_.push_back({Ref<Component>(&c), name, time.time + std::max(0.0f, delay), repeat, invokeOrder_++});
}

void World::CancelInvokes(const Component& c, const std::string* name) {
    std::erase_if(invokes_, [&](const Invocation& inv) {
        // A null name cancels everything scheduled on the component.
        return inv.target.Get() == &c && (!name || inv.name == *name);
    });
}

bool World::HasInvoke(const Component& c, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invocation& inv) {
        return inv.target.Get() == &c && inv.name == name;
    });
}

void World::RunInvokes() {
    // Only what was scheduled before this point runs now; what the calls
    // schedule waits for a later frame. Earliest due first, then in order given.
    const uint64_t limit = invokeOrder_;
    // Searches from the start after every call, because an operation may schedule or cancel
    // invokes and so invalidate any iterator.
    for (;;) {
        auto best = invokes_.end();
        for (auto it = invokes_.begin(); it != invokes_.end(); ++it) {
            if (it->order >= limit || it->due > time.time + kTimeEpsilon) continue;
            if (best == invokes_.end() || it->due < best->due ||
                (it->due == best->due && it->order < best->order))
                best = it;
        }
        if (best == invokes_.end()) return;
        Invocation inv = *best;
        invokes_.erase(best);
        Component* c = inv.target.Get();
        if (!c || c->destroying_) continue;
        // The next time counts from the due time, not from now, so lateness does not add up: due
        // at 1.0 with a repeat of 0.5 and run at 1.1, it is next due at 1.5. The new order number
        // is past the limit, so a repeat runs at most once a frame even after a long one. It is
        // queued before the call so the operation can cancel its own repeat.
        if (inv.repeat > 0.0f)
            invokes_.push_back({inv.target, inv.name, inv.due + inv.repeat, inv.repeat, invokeOrder_++});
        Guarded(*c, "Invoke", [&] {
            if (!c->CallOperation(inv.name))
                Log::Warning("Invoke: " + c->TypeName() + " has no operation named \"" + inv.name + "\"");
        });
    }
}

// --- frame ---

template <class Fn>
void World::ForEachActive(Fn&& fn) {
    // Components added by a callback lie beyond n and are not visited; going by index survives the
    // reallocation they may cause.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->enabled_ && c->owner_->activeInHierarchy_ && !c->destroying_) fn(*c);
    }
}

void World::RebuildPasses() {
    // Indexed by Pass, so the entries must keep the order of that enum.
    static constexpr uint8_t kIdleBit[kPassCount] = {Component::kIdleFixedUpdate, Component::kIdleUpdate,
                                                     Component::kIdleLateUpdate, Component::kIdleOnGUI};
    for (int p = 0; p < kPassCount; ++p) {
        passes_[p].clear();
        for (Component* c : components_)
            if (c && !(c->idle_ & kIdleBit[p])) {
                c->passIndex_[p] = static_cast<uint32_t>(passes_[p].size());
                passes_[p].push_back(c);
            }
    }
    passesDirty_ = false;
}

void World::RemoveFromPasses(Component& c) {
    for (int p = 0; p < kPassCount; ++p) {
        std::vector<Component*>& list = passes_[p];
        // passIndex_ may be out of date, for a component left out of this pass or added since the
        // last rebuild. The slot is cleared only if it really holds this component.
        if (c.passIndex_[p] < list.size() && list[c.passIndex_[p]] == &c) list[c.passIndex_[p]] = nullptr;
    }
}

template <bool kTimed, class Fn>
void World::RunPass(const std::vector<Component*>& list, Fn& fn) {
    const size_t n = list.size();
    for (size_t k = 0; k < n; ++k) {
        Component* c = list[k];
        // Tested right before each call, since an earlier callback in the same pass may have
        // disabled or destroyed this component.
        if (!c || !c->started_ || !c->enabled_ || !c->owner_->activeInHierarchy_ || c->destroying_) continue;
        if constexpr (kTimed) {
            const auto start = std::chrono::steady_clock::now();
            fn(*c);
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            // typeid on the reference gives the component's actual class. With every at 10, a
            // measured 2 ms is entered as 20 ms to stand for the nine frames not timed.
            typeTimes.seconds[std::type_index(typeid(*c))] += spent.count() * typeTimes.every;
        } else {
            fn(*c);
        }
    }
}

template <class Fn>
void World::ForEachInPass(Pass pass, Fn&& fn) {
    if (passesDirty_) RebuildPasses();
    // Components added during the pass wait for the next one; one destroyed
    // during it leaves a hole in the list that is skipped. One that shows
    // its callback to be the empty default marks the passes for a rebuild.
    const std::vector<Component*>& list = passes_[pass];
    // frameCount does not change within a frame, so a sampled frame has all its passes timed,
    // fixed steps included.
    if (typeTimes.every > 0 && time.frameCount % typeTimes.every == 0) RunPass<true>(list, fn);
    else RunPass<false>(list, fn);
}

void World::Frame(double realDeltaSeconds) {
    TimeState& t = time;
    t.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    t.unscaledTime += realDeltaSeconds;
    // Scaled first, then capped: with a maximum of 0.1, a stall of 0.5 s at scale 1 advances the
    // game by 0.1 s. The cap also limits how many fixed steps one frame must catch up on. The sum
    // is kept in double, while unscaledTime takes the full delta.
    const double dtExact = std::min(realDeltaSeconds * t.timeScale, static_cast<double>(t.maximumDeltaTime));
    const float dt = static_cast<float>(dtExact);
    t.deltaTime = dt;
    t.time += dtExact;
    t.frameCount++;
    t.timeSinceLevelLoad = t.time - t.levelLoadTime;
    // The fixed steps overwrite t.time and t.deltaTime, so the frame's values are kept for
    // restoring after the loop.
    const double frameTime = t.time;

    using Clock = std::chrono::steady_clock;
    PhaseTimes& pt = phaseTimes;
    auto mark = Clock::now();
    // Charges the time since the last mark to one phase and moves the mark, so the phases adjoin
    // without gaps.
    auto lap = [&](double& into) {
        auto now = Clock::now();
        into += std::chrono::duration<double>(now - mark).count();
        mark = now;
    };

    RunStarts();
    lap(pt.starts);

    // With a step of 0.02, fixedTime at 0.04 and the frame at 0.09, steps run at 0.06 and 0.08,
    // and the last 0.01 carries over. The epsilon keeps rounding from putting off a step that is
    // due exactly now. fixedDeltaTime must be above 0, or the loop would not end.
    while (t.fixedTime + t.fixedDeltaTime <= frameTime + kTimeEpsilon) {
        t.fixedTime += t.fixedDeltaTime;
        // During a step the general time and delta read as the fixed ones, so code shared by
        // Update and FixedUpdate gets the right values in both.
        t.time = t.fixedTime;
        t.deltaTime = t.fixedDeltaTime;
        t.inFixedTimeStep = true;
        ForEachInPass(kPassFixedUpdate, [&](Component& c) { Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        lap(pt.fixedUpdate);
        ForEachSubsystem(subsystems_, [&](Subsystem& s) { s.FixedStep(*this, t.fixedDeltaTime); });
        lap(pt.fixedStep);
        t.inFixedTimeStep = false;
        t.fixedStepCount++;
        // Lets components created in this step start before the next step's FixedUpdate.
        RunStarts();
        lap(pt.starts);
    }
    t.time = frameTime;
    t.deltaTime = dt;

    RunStarts();
    lap(pt.starts);
    ForEachInPass(kPassUpdate, [&](Component& c) { Guarded(c, "Update", [&] { c.Update(); }); });
    lap(pt.update);
    RunInvokes();
    lap(pt.invokes);
    ForEachSubsystem(subsystems_, [&](Subsystem& s) { s.Animate(*this); });
    lap(pt.animate);
    ForEachInPass(kPassLateUpdate, [&](Component& c) { Guarded(c, "LateUpdate", [&] { c.LateUpdate(); }); });
    lap(pt.lateUpdate);
    ForEachSubsystem(subsystems_, [&](Subsystem& s) { s.Render(*this); });
    lap(pt.render);
    ForEachSubsystem(subsystems_, [&](Subsystem& s) { s.BeginGui(*this); });
    ForEachInPass(kPassOnGUI, [&](Component& c) { Guarded(c, "OnGUI", [&] { c.OnGUI(); }); });
    ForEachSubsystem(subsystems_, [&](Subsystem& s) { s.EndGui(*this); });
    lap(pt.gui);

    // No pass is walking the lists any more, so components can be freed and components_ compacted.
    // Destroys finish before a scene load begins.
    DrainDestroyQueue();
    CompactComponents();
    if (pendingScene_ >= 0) DoLoadScene(pendingScene_);
    // Placed after the scene load, so values changed by its callbacks are written in the same
    // frame.
    Prefs::FlushIfDirty();
    ForEachSubsystem(subsystems_, [&](Subsystem& s) { s.FrameEnd(*this); });
    lap(pt.frameEnd);
}

void World::SetApplicationPaused(bool paused) {
    appPaused_ = paused;
    // Walks components_ directly, since there is no pass list for this callback.
    ForEachActive([&](Component& c) { Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
}

// --- free functions ---

GameObject* Find(const std::string& nameOrPath) { return World::Current().Find(nameOrPath); }
GameObject* FindWithTag(const std::string& tag) { return World::Current().FindWithTag(tag); }
void Destroy(GameObject* object, float delaySeconds) { World::Current().Destroy(object, delaySeconds); }
void Destroy(Component* component) { World::Current().Destroy(component); }
GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    return World::Current().Instantiate(prefab, position, rotation, parent);
}
void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }

// --- time ---

float Time::deltaTime() { return World::Current().time.deltaTime; }
float Time::unscaledDeltaTime() { return World::Current().time.unscaledDeltaTime; }
float Time::fixedDeltaTime() { return World::Current().time.fixedDeltaTime; }
// Time is kept in double and narrowed here. From 16384 s, about four and a half hours,
// neighbouring floats lie some 2 ms apart; timeAsDouble avoids that.
float Time::time() { return static_cast<float>(World::Current().time.time); }
double Time::timeAsDouble() { return World::Current().time.time; }
float Time::unscaledTime() { return static_cast<float>(World::Current().time.unscaledTime); }
float Time::fixedTime() { return static_cast<float>(World::Current().time.fixedTime); }
float Time::timeSinceLevelLoad() { return static_cast<float>(World::Current().time.timeSinceLevelLoad); }
float Time::timeScale() { return World::Current().time.timeScale; }
// A negative scale would run time backwards, so it becomes 0. At 0 the clock stops and no new
// fixed steps fall due, but Update and the later passes still run with a delta of 0.
void Time::SetTimeScale(float scale) { World::Current().time.timeScale = std::max(0.0f, scale); }
int Time::frameCount() { return World::Current().time.frameCount; }
float Time::maximumDeltaTime() { return World::Current().time.maximumDeltaTime; }
bool Time::inFixedTimeStep() { return World::Current().time.inFixedTimeStep; }
int Time::targetFrameRate() { return World::Current().time.targetFrameRate; }
// Only stored; Frame does not read it and takes its delta from the caller.
void Time::SetTargetFrameRate(int fps) { World::Current().time.targetFrameRate = fps; }

}  // namespace engine
