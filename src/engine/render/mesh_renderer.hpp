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
    /// A camera farther than this (metres, from the middle of the mesh's world
    /// box) draws `farMesh` instead: a simpler model of the same thing, or
    /// nothing when null (a car's cockpit, seen only from inside). 0: always `mesh`.
    float farDistance = 0;
    std::shared_ptr<render::Mesh> farMesh;

    /// The first material, or null.
    render::Material* material() const { return materials.empty() ? nullptr : materials[0].get(); }
    const std::shared_ptr<render::Material>& sharedMaterial() const;
    void SetMaterial(std::shared_ptr<render::Material> m) { materials.assign(1, std::move(m)); }
    /// World-space box of the mesh.
    Bounds bounds() const;

    void CollectDrawItems(const Camera& camera, std::vector<DrawItem>& out) override;
};

}  // namespace engine
