/*
 * Places objects in a tree of transforms and converts between local and world space. Only the
 * local position, rotation and scale are stored; world values are worked out by walking up the
 * parents on each call, so moving a parent moves its children with nothing to update. World
 * setters convert through the parent and store the local result. The parent_ and children_ links
 * must agree, so SetParent and DetachFromParent change both.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.hpp"

namespace engine {

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->rotation() * localRotation_;
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return parent_->lossyScale() * localScale_;
}

void Transform::SetPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(const Quat& q) {
    // Undoes the parent's rotation, since world is parent * local; normalizing keeps rounding
    // errors from building up over repeated turns.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    // Scale, then rotate, then move: with scale 2, a 90 degree turn about z and position (1, 0,
    // 0), local (1, 0, 0) becomes (2, 0, 0), (0, 2, 0), then (1, 2, 0).
    Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 s = localScale_;
    Vec3 inv = glm::inverse(localRotation_) * (p - localPosition_);
    // The steps of TransformPoint undone in reverse, parents first. An axis scaled to zero has no
    // inverse and gives 0 rather than a division by zero.
    return {s.x != 0 ? inv.x / s.x : 0, s.y != 0 ? inv.y / s.y : 0, s.z != 0 ? inv.z / s.z : 0};
}

Vec3 Transform::TransformVector(const Vec3& local) const {
    Vec3 v = localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformVector(v) : v;
}

Vec3 Transform::InverseTransformVector(const Vec3& world) const {
    Vec3 v = parent_ ? parent_->InverseTransformVector(world) : world;
    Vec3 inv = glm::inverse(localRotation_) * v;
    Vec3 s = localScale_;
    return {s.x != 0 ? inv.x / s.x : 0, s.y != 0 ? inv.y / s.y : 0, s.z != 0 ? inv.z / s.z : 0};
}

void Transform::Translate(const Vec3& delta, bool inWorldSpace) {
    SetPosition(position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool inWorldSpace) {
    Quat q = Euler(eulerDegrees);
    // World turns multiply on the left of the world rotation, local turns on the right of the
    // local one.
    if (inWorldSpace) SetRotation(q * rotation());
    else localRotation_ = glm::normalize(localRotation_ * q);
}

void Transform::Rotate(const Vec3& axis, float degrees, bool inWorldSpace) {
    Quat q = AngleAxis(degrees, axis);
    if (inWorldSpace) SetRotation(q * rotation());
    else localRotation_ = glm::normalize(localRotation_ * q);
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (SqrMagnitude(d) < 1e-12f) return;
    SetRotation(LookRotation(d, worldUp));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        assert(p != this && "SetParent would make a transform its own ancestor");
    // Read before the link changes, as these depend on the old parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 6 under a parent of scale 2 becomes local 3.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0};
    }
    gameObject().RefreshActive();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes one path part per level: "a/b" looks for "a" among the children, then "b" among its
// children. The first match is kept, with no return to a later sibling of the same name.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (current) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        if (slash == std::string::npos) return const_cast<Transform*>(next);
        current = next;
        start = slash + 1;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal: of three children two remain, so index 3 becomes 2, the end.
    // SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

}  // namespace engine
