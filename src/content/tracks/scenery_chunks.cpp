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

int SceneryChunks::MaterialNamed(const std::string& name) {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i].name == name) return static_cast<int>(i);
    return AddMaterial(VertexColourMaterial(name), name);
}

MeshBuilder& SceneryChunks::At(int material, int layer, const engine::Vec3& at) {
    const int x = static_cast<int>(std::floor(at.x / kPatchMetres));
    const int z = static_cast<int>(std::floor(at.z / kPatchMetres));
    return chunks_[{material, layer, x, z}];
}

int SceneryChunks::Build(engine::World& world, engine::GameObject& parent,
                         const std::function<void(int, engine::GameObject&)>& made) const {
    int triangles = 0;
    for (const auto& [key, mesh] : chunks_) {
        const auto& [material, layer, x, z] = key;
        const std::string name = materials_[material].name + " " + std::to_string(x) + "," + std::to_string(z);
        if (engine::GameObject* o = AddMeshObject(world, parent, name, mesh, materials_[material].material, triangles)) {
            o->layer = layer;
            if (made) made(material, *o);
        }
    }
    return triangles;
}

int SceneryChunks::ChunkCount() const {
    int n = 0;
    for (const auto& [key, mesh] : chunks_) n += mesh.Empty() ? 0 : 1;
    return n;
}

}  // namespace content
