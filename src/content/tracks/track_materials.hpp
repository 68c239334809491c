#pragma once
// Materials and mesh objects shared by the track and scenery builders. The
// procedural surface textures are uploaded once per process and shared by
// every track scene.

#include <memory>
#include <string>

#include "content/tracks/mesh_builder.hpp"
#include "engine/core/math.hpp"

namespace engine {
class GameObject;
class World;
namespace render {
class Material;
class Texture;
}  // namespace render
}  // namespace engine

namespace content {

/// The procedural texture `name` ("asphalt", "grass", ...) as a repeating, mipmapped texture.
std::shared_ptr<engine::render::Texture> SurfaceTexture(const std::string& name);

/// A lit material with `texture` (none: plain), tinted, its texture repeating every `tileMetres`
/// of the metre-based texture coordinates.
std::shared_ptr<engine::render::Material> SurfaceMaterial(const std::string& name, const std::string& texture,
                                                          const engine::Vec4& tint, float tileMetres);
/// A lit, untextured material: the vertex colours show as they are.
std::shared_ptr<engine::render::Material> VertexColourMaterial(const std::string& name);
/// An unlit, untextured material for things that shine (lamps, windows, signal lights).
std::shared_ptr<engine::render::Material> GlowMaterial(const std::string& name);

/// A child of `parent` drawing `geometry` with `material`; returns it (null when
/// the geometry is empty). `triangles` counts what it draws.
engine::GameObject* AddMeshObject(engine::World& world, engine::GameObject& parent, const std::string& name,
                                  const MeshBuilder& geometry, std::shared_ptr<engine::render::Material> material,
                                  int& triangles);

/// A static triangle-mesh collider for `geometry` on `object`.
void AddMeshCollider(engine::GameObject& object, const MeshBuilder& geometry, float friction = 0.6f);

}  // namespace content
