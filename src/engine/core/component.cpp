/*
 * Ties a component to the object that owns it and, through that object, to the world. Name, tag,
 * transform and world lookups forward to owner_, so they need a component that has been attached;
 * timed calls and enable or disable callbacks go through the world. Named operations sit in a
 * small per-component list that is searched in order.
 */
#include "engine/core/component.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

// Bits accumulate in idle_ and nothing here clears them: idle Update (2) plus idle LateUpdate (4)
// gives 6. The pass lists are not edited here, only flagged as out of date.
void Component::LeavePass(uint8_t idleBit) {
    idle_ |= idleBit;
    owner_->world().passesDirty_ = true;
}
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(const std::string& t) const { return owner_->tag == t; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroying_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake only the flag changes; GameObject::RefreshActive and the world act on the
    // component later.
    if (!owner_ || !awoken_ || destroying_) return;
    // Enabling under an inactive object raises nothing now: RefreshActive raises it once the
    // object becomes active, because enabled_ is already set.
    if (enabled && owner_->activeInHierarchy()) world().RaiseEnable(*this);
    else if (!enabled) world().RaiseDisable(*this);
}

void Component::RegisterOperation(const std::string& name, std::function<void()> fn) {
    for (auto& op : operations_)
        if (op.name == name) {
            // Replacing in place keeps names unique, so the first match in CallOperation is the
            // only one.
            op.fn = std::move(fn);
            return;
        }
    operations_.push_back({name, std::move(fn)});
}

bool Component::CallOperation(const std::string& name) {
    for (auto& op : operations_)
        if (op.name == name) {
            auto fn = op.fn;  // the operation may re-register itself
            fn();
            return true;
        }
    return false;
}

bool Component::HasOperation(const std::string& name) const {
    return std::any_of(operations_.begin(), operations_.end(),
                       [&](const Operation& op) { return op.name == name; });
}

void Component::Invoke(const std::string& name, float delaySeconds) {
    // A repeat interval of 0 marks the one-shot call; InvokeRepeating passes its own interval in
    // the same place.
    world().ScheduleInvoke(*this, name, delaySeconds, 0.0f);
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds) {
    world().ScheduleInvoke(*this, name, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(const std::string& name) { world().CancelInvokes(*this, &name); }
void Component::CancelInvoke() { world().CancelInvokes(*this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return world().HasInvoke(*this, name); }

// Component is polymorphic, so typeid(*this) yields the derived type.
std::string Component::TypeName() const { return ReadableTypeName(std::type_index(typeid(*this))); }

std::string ReadableTypeName(std::type_index type) {
    const char* mangled = type.name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

}  // namespace engine
