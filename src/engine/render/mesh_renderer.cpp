#include "engine/render/mesh_renderer.hpp"

#include "engine/core/game_object.hpp"

namespace engine {

const std::shared_ptr<render::Material>& MeshRenderer::sharedMaterial() const {
    static const std::shared_ptr<render::Material> none;
    return materials.empty() ? none : materials[0];
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds{transform().position(), Vec3(0)};
    return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::CollectDrawItems(const Camera&, std::vector<DrawItem>& out) {
    if (!mesh || materials.empty() || mesh->vertexCount() == 0) return;
    const Mat4 model = transform().localToWorldMatrix();
    const int submeshes = mesh->subMeshCount();
    for (int i = 0; i < submeshes; ++i) {
        const auto& m = materials[std::min<size_t>(i, materials.size() - 1)];
        if (!m) continue;
        DrawItem item = Item(*mesh, *m, model);
        item.submesh = i;
        out.push_back(item);
    }
}

}  // namespace engine
