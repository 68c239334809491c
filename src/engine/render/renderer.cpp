#include "engine/render/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/light.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace gl = render::gl;

// --- shaders ---
namespace {

// One source, compiled per feature set (LIT, TEXTURED, FOG, CUTOFF,
// VERTEX_ALPHA) so no pixel pays for what its material does not use; software
// rasterisers run every instruction for every pixel.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 u_texST;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_color = a_color;
    vec2 uv = a_uv * u_texST.zw + u_texST.xy;
    v_uv = vec2(uv.x, 1.0 - uv.y);  // texture rows run top-down, uv v runs up
    gl_Position = u_viewProj * world;
}
)";

const char* kMeshFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_emission;
uniform float u_cutoff;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform vec2 u_fog;  // start, end
out vec4 fragColor;
void main() {
#ifdef VERTEX_ALPHA
    vec4 albedo = u_color * v_color;
#else
    vec4 albedo = u_color * vec4(v_color.rgb, 1.0);
#endif
#ifdef TEXTURED
    albedo *= texture(u_texture, v_uv);
#endif
#ifdef CUTOFF
    if (albedo.a < u_cutoff) discard;
#endif
    vec3 rgb = albedo.rgb;
#ifdef LIT
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -u_lightDir), 0.0);
    rgb = albedo.rgb * (u_ambient + u_lightColor * diffuse);
#endif
    rgb += u_emission;
#ifdef FOG
    float d = length(v_worldPos - u_cameraPos);
    float f = clamp((u_fog.y - d) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    rgb = mix(u_fogColor, rgb, f);
#endif
    fragColor = vec4(rgb, albedo.a);
}
)";

const char* kSkyVertex = R"(
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
out vec3 v_dir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // World direction through this corner; linear across the triangle, so the
    // fragment shader only normalises it.
    vec4 far = u_invViewProj * vec4(p, 1.0, 1.0);
    v_dir = far.xyz / far.w - u_cameraPos;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

const char* kSkyFragment = R"(
in vec3 v_dir;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform vec3 u_ground;
out vec4 fragColor;
void main() {
    float up = normalize(v_dir).y;
    vec3 sky = up >= 0.0 ? mix(u_horizon, u_zenith, sqrt(up))
                         : mix(u_horizon, u_ground, clamp(-up * 6.0, 0.0, 1.0));
    fragColor = vec4(sky, 1.0);
}
)";

struct MeshUniforms {
    GLint model, viewProj, normalMatrix, texST, texture, color, lightDir, lightColor, ambient, emission, cutoff,
        cameraPos, fogColor, fog;
};

enum VariantFlag { kLit = 1, kTextured = 2, kFog = 4, kCutoff = 8, kVertexAlpha = 16 };

float SortKey(const Camera& camera, TransparencySortMode mode, const Vec3& point) {
    const Vec3 camPos = camera.transform().position();
    if (mode == TransparencySortMode::Orthographic) return glm::dot(point - camPos, camera.transform().forward());
    return Distance(point, camPos);
}

}  // namespace

struct Renderer::Gpu {
    uint32_t generation = 0;
    GLuint skyProgram = 0, skyVao = 0;
    struct Variant {
        GLuint program = 0;
        MeshUniforms u{};
        int cameraPass = -1;  // the pass whose per-camera uniforms it holds
    };
    std::map<int, Variant> variants;
    int cameraPass = 0;
    GLuint current = 0;
    GLint skyInvViewProj = -1, skyCameraPos = -1, skyHorizon = -1, skyZenith = -1, skyGround = -1;
    // per-camera values set once per camera
    Mat4 viewProj{1};
    // Occlusion queries of this frame (counting shaded pixels) and their groups.
    std::vector<GLuint> queryPool;
    std::vector<std::pair<GLuint, int>> pending;
};

Renderer::Renderer(World& world) : world_(world) {}

Renderer::~Renderer() {
    if (gpu_ && gl::Available() && gpu_->generation == gl::ContextGeneration()) {
        for (auto& [flags, v] : gpu_->variants) gl::DeleteProgram(v.program);
        if (!gpu_->queryPool.empty())
            gl::DeleteQueries(static_cast<GLsizei>(gpu_->queryPool.size()), gpu_->queryPool.data());
        gl::DeleteProgram(gpu_->skyProgram);
        gl::DeleteVertexArrays(1, &gpu_->skyVao);
    }
    delete gpu_;
}

bool Renderer::EnsureGpu() {
    if (!gl::Available()) return false;
    if (gpu_ && gpu_->generation == gl::ContextGeneration() && gpu_->skyProgram) return true;
    delete gpu_;
    gpu_ = new Gpu();
    gpu_->generation = gl::ContextGeneration();
    gpu_->skyProgram = gl::BuildProgram("sky", kSkyVertex, kSkyFragment);
    if (!gpu_->skyProgram) return false;
    gpu_->skyInvViewProj = gl::GetUniformLocation(gpu_->skyProgram, "u_invViewProj");
    gpu_->skyCameraPos = gl::GetUniformLocation(gpu_->skyProgram, "u_cameraPos");
    gpu_->skyHorizon = gl::GetUniformLocation(gpu_->skyProgram, "u_horizon");
    gpu_->skyZenith = gl::GetUniformLocation(gpu_->skyProgram, "u_zenith");
    gpu_->skyGround = gl::GetUniformLocation(gpu_->skyProgram, "u_ground");
    gl::GenVertexArrays(1, &gpu_->skyVao);
    return true;
}

const void* Renderer::UseVariant(int flags, const Camera& camera) {
    auto it = gpu_->variants.find(flags);
    if (it == gpu_->variants.end()) {
        std::string defines;
        if (flags & kLit) defines += "#define LIT 1\n";
        if (flags & kTextured) defines += "#define TEXTURED 1\n";
        if (flags & kFog) defines += "#define FOG 1\n";
        if (flags & kCutoff) defines += "#define CUTOFF 1\n";
        if (flags & kVertexAlpha) defines += "#define VERTEX_ALPHA 1\n";
        Gpu::Variant v;
        v.program = gl::BuildProgram("mesh", kMeshVertex, (defines + kMeshFragment).c_str());
        auto loc = [&](const char* name) { return v.program ? gl::GetUniformLocation(v.program, name) : -1; };
        v.u = MeshUniforms{loc("u_model"),    loc("u_viewProj"), loc("u_normalMatrix"), loc("u_texST"),
                           loc("u_texture"),  loc("u_color"),    loc("u_lightDir"),     loc("u_lightColor"),
                           loc("u_ambient"),  loc("u_emission"), loc("u_cutoff"),       loc("u_cameraPos"),
                           loc("u_fogColor"), loc("u_fog")};
        it = gpu_->variants.emplace(flags, v).first;
    }
    Gpu::Variant& v = it->second;
    if (!v.program) return nullptr;
    if (gpu_->current != v.program) {
        gl::UseProgram(v.program);
        gpu_->current = v.program;
    }
    if (v.cameraPass != gpu_->cameraPass) {
        // Per-camera values, once per program per camera.
        v.cameraPass = gpu_->cameraPass;
        const MeshUniforms& u = v.u;
        gl::UniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(gpu_->viewProj));
        Vec3 lightDir(0, -1, 0), lightColor(0);
        if (Light* light = mainLight()) {
            lightDir = Normalized(light->direction());
            lightColor = light->color * light->intensity;
        }
        gl::Uniform3f(u.lightDir, lightDir.x, lightDir.y, lightDir.z);
        gl::Uniform3f(u.lightColor, lightColor.r, lightColor.g, lightColor.b);
        gl::Uniform3f(u.ambient, settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
        const Vec3 camPos = camera.transform().position();
        gl::Uniform3f(u.cameraPos, camPos.x, camPos.y, camPos.z);
        gl::Uniform3f(u.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
        gl::Uniform2f(u.fog, settings.fogStartDistance, settings.fogEndDistance);
        gl::Uniform1i(u.texture, 0);
    }
    return &v.u;
}

Light* Renderer::mainLight() const { return world_.FindObjectOfType<Light>(); }

// --- culling and ordering (no GL) ---

std::vector<DrawItem> Renderer::CollectDrawList(const Camera& camera, size_t* transparentStart) const {
    std::vector<DrawItem> all;
    for (Renderable* r : world_.FindObjectsOfType<Renderable>()) {
        if (!(camera.cullingMask & (1u << (r->gameObject().layer & 31)))) continue;
        r->CollectDrawItems(camera, all);
    }

    const Vec3 camPos = camera.transform().position();
    const Vec3 forward = camera.transform().forward();
    const Mat4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    // Frustum planes (Gribb-Hartmann) from the combined matrix.
    const Mat4 m = glm::transpose(viewProj);
    const Vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    auto visible = [&](const DrawItem& item) {
        const Vec3 c = item.worldBounds.center;
        const float viewDistance = camera.layerCullSpherical ? Distance(c, camPos) : glm::dot(c - camPos, forward);
        const float radius = glm::length(item.worldBounds.extents);
        const float limit = camera.layerCullDistances[item.layer & 31];
        if (limit > 0 && viewDistance > limit) return false;
        for (const Vec4& p : planes) {
            const float len = glm::length(Vec3(p));
            if (len <= 0) continue;
            if ((glm::dot(Vec3(p), c) + p.w) / len < -radius) return false;
        }
        return true;
    };

    std::vector<DrawItem> opaque, transparent;
    const TransparencySortMode mode = camera.effectiveSortMode();
    for (auto& item : all) {
        if (!item.mesh || !item.material || !visible(item)) continue;
        if (item.material->isTransparent()) {
            item.sortDistance = SortKey(camera, mode, item.worldBounds.center);
            transparent.push_back(item);
        } else {
            item.sortDistance = glm::dot(item.worldBounds.center - camPos, forward);
            opaque.push_back(item);
        }
    }
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueueOffset != b.material->renderQueueOffset)
            return a.material->renderQueueOffset < b.material->renderQueueOffset;
        return a.sortDistance < b.sortDistance;
    });
    std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueueOffset != b.material->renderQueueOffset)
            return a.material->renderQueueOffset < b.material->renderQueueOffset;
        return a.sortDistance > b.sortDistance;
    });
    if (transparentStart) *transparentStart = opaque.size();
    opaque.insert(opaque.end(), transparent.begin(), transparent.end());
    return opaque;
}

// --- drawing ---

void Renderer::Render(World& world) { EnsureRendered(world); }

void Renderer::EnsureRendered(World& world) {
    if (!gl::Available()) return;  // null renderer: headless
    if (renderedFrame_ == world.time.frameCount) return;
    renderedFrame_ = world.time.frameCount;
    RenderNow(world);
}

void Renderer::RenderNow(World& world) {
    if (!gl::Available()) return;
    stats_ = Stats{};
    const int sw = Application::screenWidth(), sh = Application::screenHeight();
    gl::Viewport(0, 0, sw, sh);
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const auto cameras = Camera::allCameras(world);
    if (cameras.empty()) {
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    if (!EnsureGpu()) return;
    for (Camera* c : cameras) DrawCamera(*c);
    CollectShadedPixels();
    gl::BindVertexArray(0);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Viewport(0, 0, sw, sh);
}

// --- measuring ---

int Renderer::GroupOf(const DrawItem& item) const {
    if (!profiling.groupOf) return 0;
    return std::clamp(profiling.groupOf(item), 0, kStatGroups - 1);
}

bool Renderer::BeginCounting(int group) {
    if (!profiling.countShadedPixels || gl::IsEs()) return false;
    GLuint query = 0;
    if (gpu_->pending.size() < gpu_->queryPool.size()) {
        query = gpu_->queryPool[gpu_->pending.size()];
    } else {
        gl::GenQueries(1, &query);
        gpu_->queryPool.push_back(query);
    }
    gpu_->pending.emplace_back(query, group);
    gl::BeginQuery(GL_SAMPLES_PASSED, query);
    return true;
}

void Renderer::EndCounting(bool counting) {
    if (counting) gl::EndQuery(GL_SAMPLES_PASSED);
}

void Renderer::CollectShadedPixels() {
    for (const auto& [query, group] : gpu_->pending) {
        GLuint samples = 0;
        gl::GetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
        stats_.groups[group].shadedPixels += samples;
        stats_.shadedPixels += samples;
    }
    gpu_->pending.clear();
}

// --- drawing ---

void Renderer::DrawSky(const Camera& camera) {
    const int group = std::clamp(profiling.skyGroup, 0, kStatGroups - 1);
    if (profiling.skipGroups & (1u << group)) return;
    gl::UseProgram(gpu_->skyProgram);
    const Mat4 inv = glm::inverse(gpu_->viewProj);
    gl::UniformMatrix4fv(gpu_->skyInvViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    const Vec3 camPos = camera.transform().position();
    gl::Uniform3f(gpu_->skyCameraPos, camPos.x, camPos.y, camPos.z);
    gl::Uniform3f(gpu_->skyHorizon, settings.skyHorizonColor.r, settings.skyHorizonColor.g, settings.skyHorizonColor.b);
    gl::Uniform3f(gpu_->skyZenith, settings.skyZenithColor.r, settings.skyZenithColor.g, settings.skyZenithColor.b);
    gl::Uniform3f(gpu_->skyGround, settings.skyGroundColor.r, settings.skyGroundColor.g, settings.skyGroundColor.b);
    // After the opaque pass, on the far plane: only pixels nothing covered run the sky shader.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(gpu_->skyVao);
    const bool counting = BeginCounting(group);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    EndCounting(counting);
    ++stats_.drawCalls;
    ++stats_.groups[group].drawCalls;
    stats_.triangles += 1;
    stats_.groups[group].triangles += 1;
    gpu_->current = 0;
}

void Renderer::DrawCamera(const Camera& camera) {
    ++stats_.cameras;
    const int sw = Application::screenWidth(), sh = Application::screenHeight();
    const int x = static_cast<int>(camera.rect.x * sw + 0.5f), y = static_cast<int>(camera.rect.y * sh + 0.5f);
    const int w = camera.pixelWidth(), h = camera.pixelHeight();
    gl::Viewport(x, y, w, h);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(x, y, w, h);
    gpu_->viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();

    gl::DepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox: gl::Clear(GL_DEPTH_BUFFER_BIT); break;  // sky after the opaque pass
        case CameraClearFlags::SolidColor:
            gl::ClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1.0f);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth: gl::Clear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    ++gpu_->cameraPass;  // programs pick up this camera's uniforms on first use
    gpu_->current = 0;
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::FrontFace(GL_CW);
    size_t firstTransparent = 0;
    const auto items = CollectDrawList(camera, &firstTransparent);
    const bool sky = camera.clearFlags == CameraClearFlags::Skybox;
    if (sky && firstTransparent == 0) DrawSky(camera);
    for (size_t i = 0; i < items.size(); ++i) {
        const bool blended = i >= firstTransparent;
        if (sky && i == firstTransparent && i > 0) DrawSky(camera);
        if (i == 0 || i == firstTransparent) {
            gl::DepthMask(blended ? GL_FALSE : GL_TRUE);
            if (blended) {
                gl::Enable(GL_BLEND);
                gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                gl::Disable(GL_BLEND);
            }
        }
        DrawItemNow(items[i], camera);
    }
    if (sky && firstTransparent == items.size() && !items.empty()) DrawSky(camera);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
}

void Renderer::DrawItemNow(const DrawItem& item, const Camera& camera) {
    const int group = GroupOf(item);
    if (profiling.skipGroups & (1u << group)) return;
    if (!item.mesh->Prepare()) return;
    const render::Material& m = *item.material;
    const bool lit = m.shader == render::ShaderKind::Lit || m.shader == render::ShaderKind::Transparent;
    const float cutoff = m.GetFloat("_Cutoff", 0.0f);
    const int flags = (lit ? kLit : 0) | (m.mainTexture ? kTextured : 0) | (settings.fog ? kFog : 0) |
                      (cutoff > 0 ? kCutoff : 0) | (m.shader == render::ShaderKind::VertexColorAlpha ? kVertexAlpha : 0);
    const auto* uniforms = static_cast<const MeshUniforms*>(UseVariant(flags, camera));
    if (!uniforms) return;
    const MeshUniforms& u = *uniforms;
    gl::UniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    gl::UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    gl::Uniform4f(u.texST, m.mainTextureOffset.x, m.mainTextureOffset.y, m.mainTextureScale.x, m.mainTextureScale.y);
    gl::Uniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
    const float intensity = m.GetFloat("_Intensity", 0.0f);
    const Vec3 emission = Vec3(m.GetColor("_EmissionColor", m.color)) * intensity;
    gl::Uniform3f(u.emission, emission.r, emission.g, emission.b);
    if (flags & kCutoff) gl::Uniform1f(u.cutoff, cutoff);
    if (m.mainTexture) m.mainTexture->Bind(0);
    switch (m.cull) {
        case render::CullMode::Off: gl::Disable(GL_CULL_FACE); break;
        case render::CullMode::Back: gl::Enable(GL_CULL_FACE); gl::CullFace(GL_BACK); break;
        case render::CullMode::Front: gl::Enable(GL_CULL_FACE); gl::CullFace(GL_FRONT); break;
    }
    const bool counting = BeginCounting(group);
    item.mesh->DrawSubmesh(item.submesh);
    EndCounting(counting);
    const int triangles = static_cast<int>(item.mesh->GetTriangles(item.submesh).size() / 3);
    ++stats_.drawCalls;
    stats_.triangles += triangles;
    ++stats_.groups[group].drawCalls;
    stats_.groups[group].triangles += triangles;
}

}  // namespace engine
