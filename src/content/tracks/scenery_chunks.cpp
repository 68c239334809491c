#include "content/tracks/scenery_chunks.hpp"

#include <cmath>

#include "content/tracks/track_materials.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace content {

int SceneryChunks::AddMaterial(std::shared_ptr<engine::render::Material> material, const std::string& name) {
    materials_.push_back({std::move(material), name});
    return static_cast<int>(materials_.size()) - 1;
}

MeshBuilder& SceneryChunks::At(int material, int layer, const engine::Vec3& at) {
    const int x = static_cast<int>(std::floor(at.x / kPatchMetres));
    const int z = static_cast<int>(std::floor(at.z / kPatchMetres));
    return chunks_[{material, layer, x, z}];
}

int SceneryChunks::Build(engine::World& world, engine::GameObject& parent) const {
    int triangles = 0;
    for (const auto& [key, mesh] : chunks_) {
        const auto& [material, layer, x, z] = key;
        const std::string name = materials_[material].name + " " + std::to_string(x) + "," + std::to_string(z);
        if (engine::GameObject* o = AddMeshObject(world, parent, name, mesh, materials_[material].material, triangles))
            o->layer = layer;
    }
    return triangles;
}

int SceneryChunks::ChunkCount() const {
    int n = 0;
    for (const auto& [key, mesh] : chunks_) n += mesh.Empty() ? 0 : 1;
    return n;
}

}  // namespace content
