#include "engine/render/mesh_renderer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"

namespace engine {

const std::shared_ptr<render::Material>& MeshRenderer::sharedMaterial() const {
    // A static null pointer gives the returned reference something lasting to bind to.
    static const std::shared_ptr<render::Material> none;
    return materials.empty() ? none : materials[0];
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds{transform().position(), Vec3(0)};
    return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::CollectDrawItems(const Camera& camera, std::vector<DrawItem>& out) {
    if (!mesh || materials.empty()) return;
    const Mat4 model = transform().localToWorldMatrix();
    const render::Mesh* drawn = mesh.get();
    if (farDistance > 0) {
        const Vec3 middle = Vec3(model * Vec4(mesh->bounds().center, 1.0f));
        if (Distance(middle, camera.transform().position()) > farDistance) drawn = farMesh.get();
    }
    if (!drawn || drawn->vertexCount() == 0) return;
    const int submeshes = drawn->subMeshCount();
    for (int i = 0; i < submeshes; ++i) {
        // With two materials, submeshes 0, 1 and 2 take materials 0, 1 and 1.
        const auto& m = materials[std::min<size_t>(i, materials.size() - 1)];
        if (!m) continue;
        DrawItem item = Item(*drawn, *m, model);
        item.submesh = i;
        out.push_back(item);
    }
}

}  // namespace engine
