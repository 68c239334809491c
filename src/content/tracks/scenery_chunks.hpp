#pragma once
// Static scenery merged by material, layer and patch of ground: one mesh per
// (material, layer, patch) instead of one for the whole track, so the race
// camera can leave far patches of a layer undrawn (game::LayerCulling) and
// the view frustum drops the patches behind it, while a patch still costs one
// draw. Patches are kPatchMetres square; a piece goes whole into the patch of
// the point it is placed at. The track builder and the scenery builder share
// one set, so fences go into the same meshes as the trees beside them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "content/tracks/mesh_builder.hpp"
#include "engine/core/math.hpp"

namespace engine {
class GameObject;
class World;
namespace render {
class Material;
}
}  // namespace engine

namespace content {

class SceneryChunks {
public:
    static constexpr float kPatchMetres = 200.0f;

    /// A material the chunks are drawn with, and the name its objects take.
    int AddMaterial(std::shared_ptr<engine::render::Material> material, const std::string& name);
    /// The material added under `name`, adding a vertex-coloured lit one when there is none.
    int MaterialNamed(const std::string& name);
    /// The builder for pieces of `material` on `layer` placed at `at`.
    MeshBuilder& At(int material, int layer, const engine::Vec3& at);
    /// One object per non-empty chunk below `parent` ("<name> <x>,<z>" on its
    /// layer), each handed to `made` with its material; returns the triangles they draw.
    int Build(engine::World& world, engine::GameObject& parent,
              const std::function<void(int material, engine::GameObject&)>& made = {}) const;
    /// Chunks that hold something.
    int ChunkCount() const;

private:
    struct Material {
        std::shared_ptr<engine::render::Material> material;
        std::string name;
    };
    std::vector<Material> materials_;
    std::map<std::tuple<int, int, int, int>, MeshBuilder> chunks_;  // material, layer, x, z
};

}  // namespace content
