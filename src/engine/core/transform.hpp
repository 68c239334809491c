#pragma once
// Position, rotation and scale of a game object, local to its parent, and the
// parent/child hierarchy. World values are computed from the parents on
// demand; hierarchies in this game are shallow (a car is three levels deep).

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Transform final : public Component {
public:
    // --- local ---
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    void SetLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
    void SetLocalScale(const Vec3& s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation_ = Euler(degrees); }

    // --- world ---
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& worldPosition);
    void SetRotation(const Quat& worldRotation);
    void SetPositionAndRotation(const Vec3& worldPosition, const Quat& worldRotation);
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }
    /// Local-to-world matrix.
    Mat4 localToWorldMatrix() const;

    Vec3 forward() const { return rotation() * vec3::forward; }
    Vec3 right() const { return rotation() * vec3::right; }
    Vec3 up() const { return rotation() * vec3::up; }
    void SetForward(const Vec3& f) { SetRotation(LookRotation(f, vec3::up)); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    /// Rotates a direction (no scale).
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
    /// Rotates and scales a vector (no translation).
    Vec3 TransformVector(const Vec3& local) const;
    Vec3 InverseTransformVector(const Vec3& world) const;

    void Translate(const Vec3& delta, bool inWorldSpace = false);
    /// Rotates by Euler angles in degrees, about the local axes (or the world's).
    void Rotate(const Vec3& eulerDegrees, bool inWorldSpace = false);
    void Rotate(const Vec3& axis, float degrees, bool inWorldSpace = false);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = vec3::up);
    void LookAt(const Transform& target, const Vec3& worldUp = vec3::up) { LookAt(target.position(), worldUp); }

    // --- hierarchy ---
    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// A child by name, or a path of names ("Body/Wheel FL"); nullptr when there is none.
    Transform* Find(const std::string& path) const;
    Transform* root();
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Calls fn for every descendant, depth first, in child order (this one excluded).
    template <class Fn>
    void ForEachDescendant(Fn&& fn) const {
        for (Transform* c : children_) {
            fn(*c);
            c->ForEachDescendant(fn);
        }
    }

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
