#pragma once
// Components: the behaviour attached to game objects, with the lifecycle the
// world drives (see docs/frame_order.md):
//   Awake (once, when its object is first active) -> OnEnable -> Start (just
//   before its first FixedUpdate or Update) -> per frame: FixedUpdate for each
//   due fixed step, trigger callbacks, Update, due invokes, LateUpdate, OnGUI
//   -> OnDisable / OnDestroy.
// Components hold plain data fields; configuration values are set by the
// scene builder before Awake runs.

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    /// The owning object's name.
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return enabled_; }
    /// Enabling or disabling raises OnEnable / OnDisable while the object is active.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // --- lifecycle, overridden by behaviours ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-frame callbacks: a component that keeps one of these empty
    // defaults is left out of that callback's pass after its first call, so
    // a scene of mostly static objects costs nothing per frame. An override
    // has nothing to call up to: calling these defaults would drop it.
    virtual void FixedUpdate() { LeavePass(kIdleFixedUpdate); }
    virtual void Update() { LeavePass(kIdleUpdate); }
    virtual void LateUpdate() { LeavePass(kIdleLateUpdate); }
    virtual void OnGUI() { LeavePass(kIdleOnGUI); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Raised when the application goes to the background (true) and comes back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // --- operations called by name (invokes, animation events, UI bindings) ---
    /// Makes `fn` callable by `name` through Invoke, SendMessage and animation events.
    void RegisterOperation(const std::string& name, std::function<void()> fn);
    /// Calls the operation registered under `name`; false when there is none.
    bool CallOperation(const std::string& name);
    bool HasOperation(const std::string& name) const;

    /// Calls the named operation after `delaySeconds` of game time.
    void Invoke(const std::string& name, float delaySeconds);
    /// Calls it after `delaySeconds`, then every `repeatSeconds`.
    void InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // --- shortcuts to the owner ---
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    /// Readable type name for logs ("Velmora::Race_Manager").
    std::string TypeName() const;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableRaised_ = false;   // OnEnable raised and not yet matched by OnDisable
    bool destroying_ = false;
    bool startQueued_ = false;
    size_t worldIndex_ = 0;  // place in the world's component list
    enum : uint8_t { kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4, kIdleOnGUI = 8 };
    uint8_t idle_ = 0;  // the per-frame callbacks found not overridden
    void LeavePass(uint8_t idleBit);
    uint32_t passIndex_[4] = {};  // place in each of the world's per-frame passes
    struct Operation {
        std::string name;
        std::function<void()> fn;
    };
    std::vector<Operation> operations_;
};

/// A type's name as written in code ("Velmora::Race_Manager").
std::string ReadableTypeName(std::type_index type);

}  // namespace engine
