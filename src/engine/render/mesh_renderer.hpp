#pragma once
// Draws a shared mesh with one material per submesh (the last material
// repeats for extra submeshes).

#include <memory>
#include <vector>

#include "engine/render/renderable.hpp"

namespace engine {

class MeshRenderer : public Renderable {
public:
    std::shared_ptr<render::Mesh> mesh;
    std::vector<std::shared_ptr<render::Material>> materials;
    /// Objects marked for it get a blob shadow (see BlobShadow); kept for the game to read.
    bool castShadow = true;
    bool receiveShadows = true;

    /// The first material, or null.
    render::Material* material() const { return materials.empty() ? nullptr : materials[0].get(); }
    const std::shared_ptr<render::Material>& sharedMaterial() const;
    void SetMaterial(std::shared_ptr<render::Material> m) { materials.assign(1, std::move(m)); }
    /// World-space box of the mesh.
    Bounds bounds() const;

    void CollectDrawItems(const Camera& camera, std::vector<DrawItem>& out) override;
};

}  // namespace engine
