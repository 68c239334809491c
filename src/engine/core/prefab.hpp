#pragma once
// A prefab is a named template that builds an object (with its children and
// components) when instantiated. Builders set component fields directly; the
// components wake only after the build, as scene data would be loaded first.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class World;

struct Prefab {
    std::string name;
    /// Builds the object at the origin and returns its root.
    std::function<GameObject*(World&)> build;
};

using PrefabRef = std::shared_ptr<const Prefab>;

inline PrefabRef MakePrefab(std::string name, std::function<GameObject*(World&)> build) {
    return std::make_shared<const Prefab>(Prefab{std::move(name), std::move(build)});
}

}  // namespace engine
