/*
 * Makes the textures, materials, mesh objects and colliders that track scenes are put together
 * from. Textures stay in a map by name for the life of the process, so materials that ask for the
 * same name share one texture, whereas each material call gives a new Material. Geometry arrives
 * in a MeshBuilder: one function turns it into a drawn child object, another hands it to physics,
 * and a caller that wants both calls both.
 */
#include "content/tracks/track_materials.hpp"

#include <map>

#include "content/procedural/procedural_assets.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/texture.hpp"

namespace content {

using engine::render::Material;
using engine::render::ShaderKind;
using engine::render::Texture;

std::shared_ptr<Texture> SurfaceTexture(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Texture>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    // Nothing is drawn headless: a plain texture stands in and the pixels are never made.
    if (engine::Application::isHeadless()) return cache.emplace(name, Texture::Solid({1, 1, 1, 1})).first->second;
    const TextureData data = ProceduralAssets::Make(name);
    // A name that yields no pixels gets a plain white texture, cached under that name like a real
    // one.
    std::shared_ptr<Texture> texture = data.empty()
                                           ? Texture::Solid({1, 1, 1, 1})
                                           : Texture::FromPixels(data.width, data.height, data.pixels.data(), true, true);
    texture->wrapMode = engine::render::WrapMode::Repeat;
    texture->filterMode = engine::render::FilterMode::Trilinear;
    // Once uploaded the GPU holds the only copy; the pixels are made again if they are needed.
    if (!data.empty()) texture->ReleasePixelsAfterUpload([name](std::vector<uint8_t>& out) { out = ProceduralAssets::Make(name).pixels; });
    cache.emplace(name, texture);
    return texture;
}

std::shared_ptr<Material> SurfaceMaterial(const std::string& name, const std::string& texture,
                                          const engine::Vec4& tint, float tileMetres) {
    auto m = Material::Create(ShaderKind::Lit, tint);
    m->name = name;
    if (!texture.empty()) m->mainTexture = SurfaceTexture(texture);
    // One over the tile size turns metres into repeats: with 4 m tiles the scale is 0.25, so a
    // coordinate of 8 m falls on repeat 2. Zero or less leaves the coordinates unscaled and avoids
    // dividing by zero.
    float scale = tileMetres > 0 ? 1.0f / tileMetres : 1.0f;
    m->mainTextureScale = {scale, scale};
    return m;
}

std::shared_ptr<Material> VertexColourMaterial(const std::string& name) {
    auto m = Material::Create(ShaderKind::Lit, {1, 1, 1, 1});
    m->name = name;
    return m;
}

std::shared_ptr<Material> GlowMaterial(const std::string& name) {
    auto m = Material::Create(ShaderKind::Unlit, {1, 1, 1, 1});
    m->name = name;
    return m;
}

engine::GameObject* AddMeshObject(engine::World& world, engine::GameObject& parent, const std::string& name,
                                  const MeshBuilder& geometry, std::shared_ptr<Material> material, int& triangles) {
    if (geometry.Empty()) return nullptr;
    engine::GameObject* o = world.CreateGameObject(name, &parent.transform());
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = geometry.ToMesh(name);
    r->SetMaterial(std::move(material));
    r->castShadow = false;
    // Added to, not set, so one counter can run through several calls; the caller gives it its
    // starting value.
    triangles += geometry.TriangleCount();
    return o;
}

void AddMeshCollider(engine::GameObject& object, const MeshBuilder& geometry, float friction) {
    auto* c = object.AddComponent<engine::MeshCollider>();
    c->vertices = geometry.vertices;
    c->triangles = geometry.CollisionTriangles();
    c->material.friction = friction;
}

}  // namespace content
