#pragma once
// Base of everything a scene holds (game objects and components), and the
// generational handles that refer to them across frames.
//
// Design note: a handle is a slot index plus the slot's generation. Destroying
// an object bumps the generation, so every handle to it reads as empty from
// then on, without the object having to know who points at it. Raw pointers
// are for one call only; anything kept across frames is a Ref<T>.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Slot of this object in the handle table; stable for its life.
    uint32_t SlotIndex() const { return slot_; }
    /// Generation of the slot while this object lives in it.
    uint32_t SlotGeneration() const { return generation_; }
    /// Unique per process, increasing in creation order (like an instance id).
    uint64_t InstanceId() const { return instanceId_; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    uint64_t instanceId_ = 0;
};

/// The process-wide table behind Ref<T>. Not thread-safe: the game runs on one thread.
class ObjectTable {
public:
    static Object* Lookup(uint32_t slot, uint32_t generation);
    /// Number of live objects (for tests and leak checks).
    static size_t LiveCount();

private:
    friend class Object;
    static void Register(Object& object, uint32_t& slot, uint32_t& generation);
    static void Unregister(uint32_t slot);
};

/// A handle to an object (or to a component through any of its interfaces).
/// Reads as empty once the object is destroyed. Copyable, comparable, cheap.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Reset(other.Get()); }

    /// The object, or nullptr when the handle is empty or the object is gone.
    T* Get() const {
        if (slot_ == 0) return nullptr;
        Object* o = ObjectTable::Lookup(slot_, generation_);
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(o);
        else return dynamic_cast<T*>(o);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset(T* object = nullptr) {
        if (!object) { slot_ = generation_ = 0; return; }
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>) o = object;
        else o = dynamic_cast<const Object*>(object);
        slot_ = o ? o->SlotIndex() : 0;
        generation_ = o ? o->SlotGeneration() : 0;
    }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

/// Drops the handles whose objects are gone (for lists kept across frames).
template <class T>
void RemoveEmpty(std::vector<Ref<T>>& refs) {
    std::erase_if(refs, [](const Ref<T>& r) { return !r; });
}

}  // namespace engine
