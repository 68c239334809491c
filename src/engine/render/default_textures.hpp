#pragma once
// Small textures and materials the render module makes for itself.

#include <memory>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"

namespace engine::render {

/// White disc whose alpha falls off smoothly to the rim (particles, blob shadows).
const std::shared_ptr<Texture>& SoftDiscTexture();
/// VertexColorAlpha with the soft disc, culling off (shared; clone to change).
std::shared_ptr<Material> DefaultParticleMaterial();
/// A unit quad in the x-z plane facing up (+y), centred on the origin.
const std::shared_ptr<Mesh>& GroundQuad();

}  // namespace engine::render
