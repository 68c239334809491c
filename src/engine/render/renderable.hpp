#pragma once
// What a component hands the renderer to draw: mesh, material, placement and
// the box used for culling and sorting. MeshRenderer, ParticleSystem,
// TextMesh and BlobShadow are Renderables; the renderer asks each enabled one
// on an active object once per camera.

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/bounds.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class Camera;

struct DrawItem {
    const Component* source = nullptr;
    const render::Mesh* mesh = nullptr;
    const render::Material* material = nullptr;
    int submesh = 0;
    Mat4 model{1.0f};
    /// World-space box (culling, transparent sorting).
    Bounds worldBounds;
    int layer = 0;
    /// Filled by the renderer: the distance the pass sorted by.
    float sortDistance = 0;
};

class Renderable : public Component {
public:
    /// Appends what this component draws for `camera` this frame.
    virtual void CollectDrawItems(const Camera& camera, std::vector<DrawItem>& out) = 0;

protected:
    /// An item of this component: `mesh` drawn with `material` at `model`,
    /// its world box from the mesh's bounds, on the object's layer.
    DrawItem Item(const render::Mesh& mesh, const render::Material& material, const Mat4& model) const {
        DrawItem item;
        item.source = this;
        item.mesh = &mesh;
        item.material = &material;
        item.model = model;
        item.worldBounds = mesh.bounds().Transformed(model);
        item.layer = gameObject().layer;
        return item;
    }
};

}  // namespace engine
