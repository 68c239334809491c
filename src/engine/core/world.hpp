#pragma once
// The world: every live game object, the scene registry, time, scheduled
// invokes and the engine subsystems (physics, renderer, GUI, audio). One world
// is current at a time; the game has one, each test builds its own.
//
// One frame (World::Frame), in this order — see docs/frame_order.md:
//   1. time advances (scaled, capped)
//   2. Start for components that have not started
//   3. each due fixed step: FixedUpdate, then every subsystem's FixedStep
//      (physics steps and raises trigger and collision callbacks)
//   4. Start for components added during the fixed steps
//   5. Update
//   6. due invokes
//   7. animation (every subsystem's Animate: clips advance by game time,
//      their events call operations by name, then the poses are written)
//   8. LateUpdate
//   9. subsystems render
//  10. GUI pass (OnGUI between the subsystems' BeginGui and EndGui)
//  11. deferred destroys, then a pending scene load
//  12. the preference store is written if a value changed

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/time.hpp"

namespace engine {

/// Engine services hooked into the frame. Called in the order they were added.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// After FixedUpdate in each fixed step (physics steps here).
    virtual void FixedStep(World&, float /*dt*/) {}
    /// After Update and the due invokes, before LateUpdate (animation runs here).
    virtual void Animate(World&) {}
    virtual void Render(World&) {}
    virtual void BeginGui(World&) {}
    virtual void EndGui(World&) {}
    /// Before the objects of the old scene are destroyed.
    virtual void SceneUnloading(World&) {}
    /// After a scene's builder ran and its objects woke.
    virtual void SceneLoaded(World&, int /*scene*/) {}
    /// At the very end of a frame.
    virtual void FrameEnd(World&) {}
};

using SceneBuilder = std::function<void(World&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world; asserts that there is one.
    static World& Current();
    static World* CurrentOrNull();

    // --- objects ---
    /// A new active object at the origin, below `parent` when given.
    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    /// Builds the prefab, places it and wakes it. The copy is named "<name>(Clone)".
    GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab) { return Instantiate(prefab, Vec3(0), IdentityQuat()); }
    /// Queues the object (with its children) for destruction at the end of the frame.
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    /// Destroys at once (outside callbacks of the object itself).
    void DestroyImmediate(GameObject* object);
    /// Keeps a root object across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    /// An active object by name, or by path "Root/Child/Grandchild" ("/Root/..." anchors at a root).
    GameObject* Find(const std::string& nameOrPath) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    /// First enabled component of type T on an active object (or any, with includeInactive).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c && Eligible(*c, includeInactive))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c && Eligible(*c, includeInactive))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const;

    // --- scenes ---
    void RegisterScene(int number, SceneBuilder builder);
    bool HasScene(int number) const;
    /// Loads the scene at the end of this frame. Unknown numbers log an error and do nothing.
    void LoadScene(int number);
    /// Loads the scene now (start-up and tests; never from inside a callback).
    void LoadSceneNow(int number);
    int ActiveScene() const { return activeScene_; }
    bool SceneLoadPending() const { return pendingScene_ >= 0; }

    // --- time and frames ---
    TimeState time;
    /// Wall-clock seconds spent in each phase since the world was made (or Reset).
    struct PhaseTimes {
        double starts = 0, fixedUpdate = 0, fixedStep = 0, update = 0, invokes = 0, animate = 0,
               lateUpdate = 0, render = 0, gui = 0, frameEnd = 0;
        double Total() const {
            return starts + fixedUpdate + fixedStep + update + invokes + animate + lateUpdate + render + gui +
                   frameEnd;
        }
        void Reset() { *this = PhaseTimes{}; }
    };
    PhaseTimes phaseTimes;
    /// Sampled cost of each component type's callbacks (all passes), for
    /// profiling: with `every` > 0, the callbacks of one frame in `every` are
    /// timed one by one, and `seconds` holds those times scaled by `every`
    /// (an estimate of the whole run). The other frames pay nothing.
    struct TypeTimes {
        int every = 0;
        std::unordered_map<std::type_index, double> seconds;
    };
    TypeTimes typeTimes;
    /// Runs one frame of `realDeltaSeconds` real time.
    void Frame(double realDeltaSeconds);
    /// True while fixed steps or physics callbacks run (creating bodies is queued by physics).
    bool InFixedStep() const { return time.inFixedTimeStep; }

    // --- application ---
    /// Raises OnApplicationPause(paused) on every active component.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return appPaused_; }

    // --- subsystems ---
    template <class T>
    T& GetSubsystem() {
        auto it = subsystemIndex_.find(typeid(T));
        if (it != subsystemIndex_.end()) return static_cast<T&>(*subsystems_[it->second]);
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        subsystemIndex_[typeid(T)] = subsystems_.size();
        subsystems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* FindSubsystem() const {
        auto it = subsystemIndex_.find(typeid(T));
        return it == subsystemIndex_.end() ? nullptr : static_cast<T*>(subsystems_[it->second].get());
    }

    // --- building ---
    /// While a build is open, new components wait to wake until the outermost build closes.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // --- invokes (used by Component) ---
    void ScheduleInvoke(Component& c, const std::string& name, float delay, float repeat);
    void CancelInvokes(const Component& c, const std::string* name);
    bool HasInvoke(const Component& c, const std::string& name) const;

    /// Runs a component callback, catching and logging anything it throws.
    template <class Fn>
    void Guarded(Component& c, const char* what, Fn&& fn);

private:
    friend class GameObject;
    friend class Component;
    bool Eligible(const Component& c, bool includeInactive) const {
        if (c.destroying_) return false;
        return includeInactive || c.isActiveAndEnabled();
    }
    void Register(Component& c);
    void Awaken(Component& c);  // Awake + OnEnable once the owner is active
    void RaiseEnable(Component& c);
    void RaiseDisable(Component& c);
    void RunStarts();
    void RunInvokes();
    void DestroyNow(GameObject& object);
    void DrainDestroyQueue();
    void DoLoadScene(int number);
    void CompactComponents();
    template <class Fn>
    void ForEachActive(Fn&& fn);
    /// The per-frame passes: each visits, in creation order, the active
    /// components that have not shown their callback to be the empty default.
    enum Pass { kPassFixedUpdate, kPassUpdate, kPassLateUpdate, kPassOnGUI, kPassCount };
    template <class Fn>
    void ForEachInPass(Pass pass, Fn&& fn);
    template <bool kTimed, class Fn>
    void RunPass(const std::vector<Component*>& list, Fn& fn);
    void RemoveFromPasses(Component& c);
    void RebuildPasses();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; null once destroyed
    bool componentsHaveHoles_ = false;
    std::vector<Component*> passes_[kPassCount];  // null once destroyed
    bool passesDirty_ = true;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> pendingAwake_;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct Invocation {
        Ref<Component> target;
        std::string name;
        double due;
        float repeat;  // <= 0: once
        uint64_t order;
    };
    std::vector<Invocation> invokes_;
    uint64_t invokeOrder_ = 0;
    std::map<int, SceneBuilder> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    int buildDepth_ = 0;
    bool appPaused_ = false;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::map<std::type_index, size_t> subsystemIndex_;
    World* previous_ = nullptr;
};

// --- free functions on the current world, for the game's components ---
GameObject* Find(const std::string& nameOrPath);
GameObject* FindWithTag(const std::string& tag);
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component);
GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
void DontDestroyOnLoad(GameObject* object);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}

/// Opens a build scope for as long as it lives (see World::BeginBuild).
class BuildScope {
public:
    explicit BuildScope(World& w) : world_(w) { world_.BeginBuild(); }
    ~BuildScope() { world_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    World& world_;
};

}  // namespace engine
