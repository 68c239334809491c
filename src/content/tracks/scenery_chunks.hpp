#pragma once
// Static scenery merged by material, layer and patch of ground: one mesh per
// (material, layer, patch) instead of one for the whole track, so the race
// camera can leave far patches of a layer undrawn (game::LayerCulling) and
// the view frustum drops the patches behind it, while a patch still costs one
// draw. Patches are kPatchMetres square; a piece goes whole into the patch of
// the point it is placed at. The track builder and the scenery builder share
// one set, so fences go into the same meshes as the trees beside them.
//
// Inside a patch, pieces go whole into parts kPartMetres square (by the point
// they are placed at), so the view leaves out the parts behind it; a piece
// may also have a version with fewer triangles, which its part draws from
// beyond the renderer's far distance (a tree's far version: fewer sides).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "content/tracks/mesh_builder.hpp"
#include "engine/core/math.hpp"
#include "engine/render/mesh.hpp"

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
    static constexpr float kPartMetres = 50.0f;

    /// A material the chunks are drawn with, and the name its objects take.
    int AddMaterial(std::shared_ptr<engine::render::Material> material, const std::string& name);
    /// The material added under `name`, adding a vertex-coloured lit one when there is none.
    int MaterialNamed(const std::string& name);
    /// The builder for a piece of `material` on `layer` placed at `at` (what is
    /// added to it until the next call is that piece), drawn alike near and far.
    MeshBuilder& At(int material, int layer, const engine::Vec3& at);
    /// The same with a far version: what is added to `far` stands for what is
    /// added to `near` beyond the far distance (empty: the piece as it is near).
    struct Piece {
        MeshBuilder& near;
        MeshBuilder& far;
    };
    Piece PieceAt(int material, int layer, const engine::Vec3& at);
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
    /// One part of a chunk: its pieces' near and far geometry, and where each
    /// piece begins in both (the next piece's beginning or the end ends it).
    struct Part {
        MeshBuilder near, far;
        std::vector<std::pair<int, int>> pieces;  // first near triangle, first far triangle
    };
    using Chunk = std::map<std::pair<int, int>, Part>;  // by part square within the patch
    std::map<std::tuple<int, int, int, int>, Chunk> chunks_;  // material, layer, x, z
    /// The chunk as one builder (parts in turn) and the parts' layout with their far triangles.
    static MeshBuilder Merge(const Chunk& chunk, std::vector<engine::render::Mesh::PartLayout>& layout,
                             std::vector<int>& farTriangles);
};

}  // namespace content
