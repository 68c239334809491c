/*
 * Computes a soft white disc, a particle material that samples it and a flat quad in code. Each is
 * built on the first call through a function-local static and then shared, so a change made
 * through a returned pointer reaches every user.
 */
#include "engine/render/default_textures.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::render {

const std::shared_ptr<Texture>& SoftDiscTexture() {
    static const std::shared_ptr<Texture> texture = [] {
        constexpr int kSize = 64;
        std::vector<uint8_t> rgba(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                uint8_t* p = &rgba[(y * kSize + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // Smoothstep of the distance to the rim, flat at both ends so no edge shows:
                // halfway out a = 0.5 gives 0.25 * 2 * 255 = 127 after truncation, and the corners
                // clamp to 0.
                p[3] = static_cast<uint8_t>(a * a * (3 - 2 * a) * 255.0f);
            }
        return Texture::FromPixels(kSize, kSize, rgba.data(), false, false);
    }();
    return texture;
}

std::shared_ptr<Material> DefaultParticleMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = Material::Create(ShaderKind::VertexColorAlpha);
        m->name = "Default-Particle";
        m->mainTexture = SoftDiscTexture();
        m->cull = CullMode::Off;
        return m;
    }();
    return material;
}

const std::shared_ptr<Mesh>& GroundQuad() {
    static const std::shared_ptr<Mesh> quad = [] {
        auto m = Mesh::Create();
        m->name = "ground-quad";
        m->SetVertices({{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}});
        m->SetNormals({vec3::up, vec3::up, vec3::up, vec3::up});
        m->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        // Wound so that (v1 - v0) × (v2 - v0) points to +y, matching the normals.
        m->SetTriangles({0, 1, 2, 0, 2, 3});
        return m;
    }();
    return quad;
}

}  // namespace engine::render
