/*
 * Builds an object around its transform, attaches components and spreads the active state and
 * layer down the transform tree. activeInHierarchy_ is a cached result: SetActive changes the
 * object's own flag, then RefreshActive recomputes the cache from parent to child and has the
 * world wake, enable or disable components.
 */
#include "engine/core/game_object.hpp"

#include "engine/core/world.hpp"

namespace engine {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    // The transform bypasses Attach, so it is not registered with the world here; it is marked
    // awoken and started by hand, and RefreshActive skips it.
    t->owner_ = this;
    t->awoken_ = true;
    t->started_ = true;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    // Register comes last, when the component already has its owner and its place in the list.
    world_->Register(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* p = transform_->parent();
    // Reads the parent's cached flag, so a parent must be updated before its children. A child
    // with activeSelf_ true under an inactive parent gets true && false = false.
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Copy: a callback may add components.
        std::vector<Component*> list;
        for (auto& c : components_) list.push_back(c.get());
        for (Component* c : list) {
            // destroying_ is read as the loop reaches each component, so one marked by an earlier
            // callback is skipped.
            if (c == transform_ || c->destroying_) continue;
            if (now) {
                if (!c->awoken_) world_->Awaken(*c);
                else if (c->enabled_) world_->RaiseEnable(*c);
            } else if (c->awoken_) {
                world_->RaiseDisable(*c);
            }
        }
    }
    // Children are visited even if this object's state did not change. The list is copied because
    // callbacks may reparent children during the walk.
    for (Transform* child : std::vector<Transform*>(transform_->children()))
        child->gameObject().RefreshActive();
}

void GameObject::SetLayerRecursively(int l) {
    layer = l;
    for (Transform* child : transform_->children()) child->gameObject().SetLayerRecursively(l);
}

bool GameObject::persistent() const {
    const Transform* root = transform_;
    while (root->parent()) root = root->parent();
    // Only the root's flag counts; one set on a child has no effect while it has a parent.
    return root->gameObject().persistent_;
}

bool GameObject::SendMessage(const std::string& operation) {
    bool any = false;
    std::vector<Component*> list;
    for (auto& c : components_) list.push_back(c.get());
    // Walks a copy, so components added by an operation are not called in this round.
    for (Component* c : list)
        if (!c->destroying_ && c->HasOperation(operation)) {
            c->CallOperation(operation);
            any = true;
        }
    return any;
}

}  // namespace engine
