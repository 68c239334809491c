#include "engine/render/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/default_textures.hpp"
#include "engine/render/frame_target.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/light.hpp"
#include "engine/render/texture.hpp"

namespace engine {
namespace gl = render::gl;

// --- shaders ---
namespace {

// One source, compiled per feature set (LIT, TEXTURED, FOG, CUTOFF,
// VERTEX_ALPHA, PER_VERTEX, TWO_SIDED) so no pixel pays for what its material
// does not use; software rasterisers run every instruction for every pixel.
//
// PER_VERTEX works light and fog out at the corners and hands the fragment
// shader one colour to multiply the texel by and one to add (emission and
// fog): a texture fetch and a multiply-add per pixel. Smooth normals and
// triangles a few metres across make it look the same as per-pixel shading;
// TWO_SIDED carries the back face's light too, for materials drawn from both
// sides.
// Material, light and fog values; both stages declare them (the stage that
// shades reads them, the other leaves them out).
const char* kShadingUniforms = R"(
uniform vec4 u_color;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_emission;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform vec2 u_fog;  // start, end
)";

const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 u_texST;
out vec2 v_uv;
#ifdef PER_VERTEX
out vec4 v_mul;  // rgb: colour x light x fog; a: alpha
out vec3 v_add;  // emission and fog colour
#ifdef TWO_SIDED
out vec3 v_mulBack;
#endif
#else
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
#endif
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec2 uv = a_uv * u_texST.zw + u_texST.xy;
    v_uv = vec2(uv.x, 1.0 - uv.y);  // texture rows run top-down, uv v runs up
    gl_Position = u_viewProj * world;
#ifdef PER_VERTEX
#ifdef VERTEX_ALPHA
    vec4 albedo = u_color * a_color;
#else
    vec4 albedo = u_color * vec4(a_color.rgb, 1.0);
#endif
    float f = 1.0;
#ifdef FOG
    float d = length(world.xyz - u_cameraPos);
    f = clamp((u_fog.y - d) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
#endif
    vec3 light = vec3(1.0);
    vec3 lightBack = vec3(1.0);
#ifdef LIT
    vec3 n = normalize(u_normalMatrix * a_normal);
    float towards = dot(n, -u_lightDir);
    light = u_ambient + u_lightColor * max(towards, 0.0);
    lightBack = u_ambient + u_lightColor * max(-towards, 0.0);
#endif
    v_mul = vec4(albedo.rgb * light * f, albedo.a);
#ifdef TWO_SIDED
    v_mulBack = albedo.rgb * lightBack * f;
#endif
    v_add = u_emission * f + u_fogColor * (1.0 - f);
#else
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_color = a_color;
#endif
}
)";

const char* kMeshFragment = R"(
in vec2 v_uv;
uniform sampler2D u_texture;
uniform float u_cutoff;
out vec4 fragColor;
#ifdef SOFT_DISC
// The particles' soft disc worked out rather than read from its texture (the
// same falloff: white, alpha easing from the centre to 0 at the rim); a few
// instructions instead of a filtered texture fetch on every blended pixel.
float SoftDisc(vec2 uv) {
    float a = clamp(1.0 - length(uv * 2.0 - 1.0), 0.0, 1.0);
    return a * a * (3.0 - 2.0 * a);
}
#endif
#ifdef PER_VERTEX
in vec4 v_mul;
in vec3 v_add;
#ifdef TWO_SIDED
in vec3 v_mulBack;
#endif
void main() {
    vec4 c = v_mul;
#ifdef TWO_SIDED
    if (!gl_FrontFacing) c.rgb = v_mulBack;
#endif
#ifdef TEXTURED
    // Half a level sharper: the presets that shade per vertex read the nearest
    // mip level only, which alone would look blurrier than blending two.
    c *= texture(u_texture, v_uv, -0.5);
#endif
#ifdef SOFT_DISC
    c.a *= SoftDisc(v_uv);
#endif
#ifdef CUTOFF
    if (c.a < u_cutoff) discard;
#endif
    fragColor = vec4(c.rgb + v_add, c.a);
}
#else
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
void main() {
#ifdef VERTEX_ALPHA
    vec4 albedo = u_color * v_color;
#else
    vec4 albedo = u_color * vec4(v_color.rgb, 1.0);
#endif
#ifdef TEXTURED
    albedo *= texture(u_texture, v_uv);
#endif
#ifdef SOFT_DISC
    albedo.a *= SoftDisc(v_uv);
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
#endif
)";

// The sky: a grid of quads on the far plane across the view, its colour
// worked out at each corner from the view direction there (horizon to zenith
// above, horizon to ground colour below). The fragment shader only writes the
// interpolated colour; 24 rows keep the bend of the gradient smooth.
constexpr int kSkyColumns = 8, kSkyRows = 24;
/// Below the horizon the sky reaches the ground colour at this much downward view height (sin of the angle).
constexpr float kSkyGroundBlend = 1.0f / 6.0f;
const char* kSkyVertex = R"(
uniform mat4 u_invViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_horizon;
uniform vec3 u_zenith;
uniform vec3 u_ground;
uniform ivec2 u_grid;  // columns, rows
out vec3 v_color;
void main() {
    int corner = gl_VertexID % 6;
    int cell = gl_VertexID / 6;
    int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    float x = float(cell % u_grid.x + dx) / float(u_grid.x);
    float y = float(cell / u_grid.x + dy) / float(u_grid.y);
    vec2 p = vec2(x * 2.0 - 1.0, y * 2.0 - 1.0);
    vec4 far = u_invViewProj * vec4(p, 1.0, 1.0);
    float up = normalize(far.xyz / far.w - u_cameraPos).y;
    v_color = up >= 0.0 ? mix(u_horizon, u_zenith, sqrt(up))
                        : mix(u_horizon, u_ground, clamp(-up * 6.0, 0.0, 1.0));  // 6: 1 / kSkyGroundBlend
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

const char* kSkyFragment = R"(
in vec3 v_color;
out vec4 fragColor;
void main() {
    fragColor = vec4(v_color, 1.0);
}
)";

// Copies or stretches the 3D image over the frame: a rectangle across the
// screen (two triangles, which a software rasteriser fills as one rectangle),
// a texel per pixel.
const char* kUpscaleVertex = R"(
out vec2 v_uv;
void main() {
    const vec2 corners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0),
                                    vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 1.0));
    vec2 p = corners[gl_VertexID];
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kUpscaleFragment = R"(
in vec2 v_uv;
uniform sampler2D u_image;
out vec4 fragColor;
void main() {
    fragColor = texture(u_image, v_uv);
}
)";

struct MeshUniforms {
    GLint model, viewProj, normalMatrix, texST, texture, color, lightDir, lightColor, ambient, emission, cutoff,
        cameraPos, fogColor, fog;
};

enum VariantFlag {
    kLit = 1, kTextured = 2, kFog = 4, kCutoff = 8, kVertexAlpha = 16, kPerVertex = 32, kTwoSided = 64, kSoftDisc = 128
};

/// Triangles wider than this on average (metres) are shaded per pixel at every quality.
constexpr float kCoarseTriangleMetres = 60.0f;

bool HasCoarseTriangles(const render::Mesh& mesh) {
    size_t indices = 0;
    for (int i = 0; i < mesh.subMeshCount(); ++i) indices += mesh.GetTriangles(i).size();
    const size_t triangles = indices / 3;
    if (triangles == 0) return false;
    const Vec3 size = mesh.bounds().size();
    const float area = std::max({size.x * size.z, size.x * size.y, size.y * size.z});
    return area / static_cast<float>(triangles) > kCoarseTriangleMetres * kCoarseTriangleMetres;
}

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
    GLint skyInvViewProj = -1, skyCameraPos = -1, skyHorizon = -1, skyZenith = -1, skyGround = -1, skyGrid = -1;
    // per-camera values set once per camera
    Mat4 viewProj{1};
    Vec4 frustum[6];  // planes, inside where dot(xyz, p) + w >= 0
    Vec3 cameraPos{0};
    // Occlusion queries of this frame (counting shaded pixels) and their groups.
    std::vector<GLuint> queryPool;
    std::vector<std::pair<GLuint, int>> pending;
    // The image the 3D pass is drawn into (smaller below render scale 1), and
    // the program that copies or stretches it over the frame.
    render::FrameTarget scene;
    GLuint upscaleProgram = 0;
    GLint upscaleImage = -1;
    bool warnedNoImage = false;
};

Renderer::Renderer(World& world) : world_(world) {}

Renderer::~Renderer() {
    if (gpu_ && gl::Available() && gpu_->generation == gl::ContextGeneration()) {
        for (auto& [flags, v] : gpu_->variants) gl::DeleteProgram(v.program);
        if (gpu_->upscaleProgram) gl::DeleteProgram(gpu_->upscaleProgram);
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
    gpu_->skyGrid = gl::GetUniformLocation(gpu_->skyProgram, "u_grid");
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
        if (flags & kPerVertex) defines += "#define PER_VERTEX 1\n";
        if (flags & kTwoSided) defines += "#define TWO_SIDED 1\n";
        if (flags & kSoftDisc) defines += "#define SOFT_DISC 1\n";
        Gpu::Variant v;
        defines += kShadingUniforms;
        v.program = gl::BuildProgram("mesh", (defines + kMeshVertex).c_str(), (defines + kMeshFragment).c_str());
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
    ReleaseCompilerWhenQuiet();
}

void Renderer::ReleaseCompilerWhenQuiet() {
    // A second of frames without a new program: the scene has what it draws
    // with, and the shader compiler's working memory goes back to the heap
    // the rest of the race allocates from.
    constexpr int kQuietFrames = 60;
    const uint64_t built = gl::ProgramsBuilt();
    if (built != programsSeen_) {
        programsSeen_ = built;
        quietFrames_ = 0;
        compilerReleased_ = false;
    } else if (!compilerReleased_ && ++quietFrames_ >= kQuietFrames) {
        gl::ReleaseCompiler();
        compilerReleased_ = true;
    }
}

void Renderer::RenderNow(World& world) {
    if (!gl::Available()) return;
    stats_ = Stats{};
    const int sw = Application::screenWidth(), sh = Application::screenHeight();
    const auto cameras = Camera::allCameras(world);
    if (cameras.empty()) {
        gl::Viewport(0, 0, sw, sh);
        gl::Disable(GL_SCISSOR_TEST);
        gl::DepthMask(GL_TRUE);
        gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    if (!EnsureGpu()) return;
    // The cameras draw into the renderer's own image, which has the depth
    // buffer (the window has none): at the frame's size, or smaller below
    // render scale 1. It is then copied or stretched over the frame, and the
    // 2D pass draws over that at full resolution. A frame without depth and a
    // BGRA image copied as one rectangle let a software rasteriser do the copy
    // on its fast path (see FrameTarget).
    GLint frame = 0;
    gl::GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
    const float scale = renderScale();
    int tw = sw, th = sh;
    if (scale < 0.999f) {
        tw = std::max(1, static_cast<int>(std::lround(sw * scale)));
        th = std::max(1, static_cast<int>(std::lround(sh * scale)));
    }
    if (!gpu_->upscaleProgram) {
        gpu_->upscaleProgram = gl::BuildProgram("upscale", kUpscaleVertex, kUpscaleFragment);
        gpu_->upscaleImage = gpu_->upscaleProgram ? gl::GetUniformLocation(gpu_->upscaleProgram, "u_image") : -1;
    }
    const bool intoImage = gpu_->upscaleProgram && gpu_->scene.Resize(tw, th, true);
    drawScale_ = intoImage ? static_cast<float>(tw) / static_cast<float>(sw) : 1.0f;
    if (intoImage) {
        gpu_->scene.Bind();
    } else {
        // Straight into the frame (its depth buffer, if it has one, is used).
        tw = sw, th = sh;
        gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
        if (!gpu_->warnedNoImage) Log::Warning("Render: the 3D pass draws straight into the frame (no image of its own)");
        gpu_->warnedNoImage = true;
    }
    gl::Viewport(0, 0, tw, th);
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (intoImage) {
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT);
    }
    for (Camera* c : cameras) DrawCamera(*c, tw, th);
    CollectShadedPixels();
    gl::BindVertexArray(0);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Viewport(0, 0, sw, sh);
    if (intoImage) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
        gl::Disable(GL_DEPTH_TEST);
        gl::Disable(GL_BLEND);
        gl::Disable(GL_CULL_FACE);
        gl::DepthMask(GL_FALSE);
        gl::UseProgram(gpu_->upscaleProgram);
        gl::Uniform1i(gpu_->upscaleImage, 0);
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, gpu_->scene.colorTexture());
        // Filtered, or each small pixel repeated (less than half the cost on a
        // software GPU); at the frame's own size a plain copy.
        const bool stretched = tw != sw || th != sh;
        const GLint filter = stretched && quality_.smoothUpscale ? GL_LINEAR : GL_NEAREST;
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl::BindVertexArray(gpu_->skyVao);
        gl::DrawArrays(GL_TRIANGLES, 0, 6);
        gl::BindVertexArray(0);
        gl::DepthMask(GL_TRUE);
        gpu_->current = 0;
        ++stats_.drawCalls;
    }
    // No flush here, though it would hand the frame so far to a software
    // GPU's threads early: with Mesa 22's llvmpipe a flush between the 3D and
    // the 2D pass corrupted its heap now and then (6 of 70 races crashed in a
    // soak with the shader compiler kept, none of 168 without the flush), and
    // it saved little: the stretch above already waits for the 3D image.
}

void Renderer::SetQuality(const render::QualitySettings& settings) {
    quality_ = settings;
    scaleController_.Reset(std::clamp(settings.renderScale, 0.5f, 1.0f));
}

void Renderer::ReportFrameTime(float milliseconds) {
    lastFrameMs_ = milliseconds;
    scaleController_.Update(milliseconds, quality_);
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

std::vector<std::pair<int, int>> SkyRowsToDraw(const Mat4& invViewProj, const Vec3& cameraPosition, int columns,
                                               int rows, float groundUp) {
    // The view direction's height at each corner of the grid, row by row from the bottom.
    std::vector<float> up(static_cast<size_t>(columns + 1) * (rows + 1));
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            const Vec4 far = invViewProj * Vec4(i * 2.0f / columns - 1.0f, j * 2.0f / rows - 1.0f, 1.0f, 1.0f);
            const Vec3 dir = Vec3(far) / far.w - cameraPosition;
            const float len = glm::length(dir);
            up[static_cast<size_t>(j) * (columns + 1) + i] = len > 0 ? dir.y / len : 0.0f;
        }
    std::vector<std::pair<int, int>> ranges;
    for (int j = 0; j < rows; ++j) {
        bool needed = false;
        for (int k = j; k <= j + 1 && !needed; ++k)
            for (int i = 0; i <= columns && !needed; ++i) needed = up[static_cast<size_t>(k) * (columns + 1) + i] > groundUp;
        if (!needed) continue;
        if (!ranges.empty() && ranges.back().first + ranges.back().second == j) ++ranges.back().second;
        else ranges.emplace_back(j, 1);
    }
    return ranges;
}

void Renderer::DrawSky(const Camera& camera) {
    const int group = std::clamp(profiling.skyGroup, 0, kStatGroups - 1);
    if (profiling.skipGroups & (1u << group)) return;
    const Mat4 inv = glm::inverse(gpu_->viewProj);
    const Vec3 camPos = camera.transform().position();
    // Rows that only look at the ground colour were cleared to it; the grid is drawn where the gradient shows.
    const auto ranges = SkyRowsToDraw(inv, camPos, kSkyColumns, kSkyRows, -kSkyGroundBlend);
    if (ranges.empty()) return;
    gl::UseProgram(gpu_->skyProgram);
    gl::UniformMatrix4fv(gpu_->skyInvViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    gl::Uniform3f(gpu_->skyCameraPos, camPos.x, camPos.y, camPos.z);
    gl::Uniform3f(gpu_->skyHorizon, settings.skyHorizonColor.r, settings.skyHorizonColor.g, settings.skyHorizonColor.b);
    gl::Uniform3f(gpu_->skyZenith, settings.skyZenithColor.r, settings.skyZenithColor.g, settings.skyZenithColor.b);
    gl::Uniform3f(gpu_->skyGround, settings.skyGroundColor.r, settings.skyGroundColor.g, settings.skyGroundColor.b);
    gl::Uniform2i(gpu_->skyGrid, kSkyColumns, kSkyRows);
    // After the opaque pass, on the far plane: only pixels nothing covered run the sky shader.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(gpu_->skyVao);
    const bool counting = BeginCounting(group);
    int triangles = 0;
    for (const auto& [firstRow, rowCount] : ranges) {
        gl::DrawArrays(GL_TRIANGLES, firstRow * kSkyColumns * 6, rowCount * kSkyColumns * 6);
        triangles += rowCount * kSkyColumns * 2;
        ++stats_.drawCalls;
        ++stats_.groups[group].drawCalls;
    }
    EndCounting(counting);
    stats_.triangles += triangles;
    stats_.groups[group].triangles += triangles;
    gpu_->current = 0;
}

void Renderer::DrawCamera(const Camera& camera, int targetWidth, int targetHeight) {
    ++stats_.cameras;
    const int sw = targetWidth, sh = targetHeight;
    const int x = static_cast<int>(camera.rect.x * sw + 0.5f), y = static_cast<int>(camera.rect.y * sh + 0.5f);
    const int w = std::max(1, static_cast<int>(camera.rect.z * sw + 0.5f));
    const int h = std::max(1, static_cast<int>(camera.rect.w * sh + 0.5f));
    gl::Viewport(x, y, w, h);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(x, y, w, h);
    gpu_->viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    {
        const Mat4 t = glm::transpose(gpu_->viewProj);
        const Vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        for (int i = 0; i < 6; ++i) gpu_->frustum[i] = planes[i];
        gpu_->cameraPos = camera.transform().position();
    }

    gl::DepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            // The ground colour now, the sky's gradient after the opaque pass where it shows.
            gl::ClearColor(settings.skyGroundColor.r, settings.skyGroundColor.g, settings.skyGroundColor.b, 1.0f);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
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
    const render::Mesh& mesh = *item.mesh;
    const render::Material& m = *item.material;
    const bool opaque = !m.isTransparent();
    // Big opaque meshes go up in parts, so what is out of view is left out.
    if (opaque && mesh.GetTriangles(item.submesh).size() >= static_cast<size_t>(render::Mesh::kMinPartTriangles) * 3)
        mesh.SplitIntoParts();
    if (!mesh.Prepare()) return;
    const bool lit = m.shader == render::ShaderKind::Lit || m.shader == render::ShaderKind::Transparent;
    const float cutoff = m.GetFloat("_Cutoff", 0.0f);
    // Per vertex unless the quality asks for per pixel, or the mesh's triangles
    // are so large (a sea of two triangles) that fog worked out at their
    // far-away corners would cover them whole.
    const bool perVertex = !quality_.perPixelLighting && !HasCoarseTriangles(mesh);
    // The default particle disc is worked out in the shader instead of sampled.
    const bool softDisc = m.mainTexture && m.mainTexture == render::SoftDiscTexture();
    const int flags = (lit ? kLit : 0) | (m.mainTexture && !softDisc ? kTextured : 0) | (softDisc ? kSoftDisc : 0) |
                      (settings.fog ? kFog : 0) |
                      (cutoff > 0 ? kCutoff : 0) | (m.shader == render::ShaderKind::VertexColorAlpha ? kVertexAlpha : 0) |
                      (perVertex ? kPerVertex : 0) | (perVertex && lit && m.cull == render::CullMode::Off ? kTwoSided : 0);

    // Binds the variant for `variantFlags` with this item's values; false when it does not build.
    auto use = [&](int variantFlags, const Vec4& color) {
        const auto* uniforms = static_cast<const MeshUniforms*>(UseVariant(variantFlags, camera));
        if (!uniforms) return false;
        const MeshUniforms& u = *uniforms;
        gl::UniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        gl::UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        gl::Uniform4f(u.texST, m.mainTextureOffset.x, m.mainTextureOffset.y, m.mainTextureScale.x, m.mainTextureScale.y);
        gl::Uniform4f(u.color, color.r, color.g, color.b, color.a);
        const float intensity = m.GetFloat("_Intensity", 0.0f);
        const Vec3 emission = Vec3(m.GetColor("_EmissionColor", m.color)) * intensity;
        gl::Uniform3f(u.emission, emission.r, emission.g, emission.b);
        if (variantFlags & kCutoff) gl::Uniform1f(u.cutoff, cutoff);
        if ((variantFlags & kTextured) && m.mainTexture) m.mainTexture->Bind(0);
        return true;
    };
    switch (m.cull) {
        case render::CullMode::Off: gl::Disable(GL_CULL_FACE); break;
        case render::CullMode::Back: gl::Enable(GL_CULL_FACE); gl::CullFace(GL_BACK); break;
        case render::CullMode::Front: gl::Enable(GL_CULL_FACE); gl::CullFace(GL_FRONT); break;
    }
    auto count = [&](int indices) {
        ++stats_.drawCalls;
        stats_.triangles += indices / 3;
        ++stats_.groups[group].drawCalls;
        stats_.groups[group].triangles += indices / 3;
    };

    const auto& parts = mesh.Parts(item.submesh);
    if (parts.empty()) {
        if (!use(flags, m.color)) return;
        const bool counting = BeginCounting(group);
        mesh.DrawSubmesh(item.submesh);
        EndCounting(counting);
        count(static_cast<int>(mesh.GetTriangles(item.submesh).size()));
        return;
    }

    // The parts in view, in index order, near and far apart; far ones are
    // drawn in their cheaper triangles where the mesh has them, and without
    // their texture, in its mean colour, where that looks the same.
    const bool plainFar = (flags & kTextured) && !(flags & kCutoff);
    const float far = plainFar || mesh.hasFarTriangles() ? quality_.texturedDistance : 0.0f;
    const PartRuns runs = VisiblePartRuns(parts, item.model, gpu_->frustum, gpu_->cameraPos, far, drawScale_);
    for (int pass = 0; pass < 2; ++pass) {
        const auto& list = pass == 0 ? runs.near : runs.far;
        if (list.empty()) continue;
        const bool plain = pass == 1 && plainFar;
        const Vec4 color = plain ? m.color * m.mainTexture->averageColor() : m.color;
        if (!use(plain ? flags & ~kTextured : flags, color)) return;
        const bool counting = BeginCounting(group);
        for (const auto& [first, indices] : list) {
            mesh.DrawIndices(first, indices);
            count(indices);
        }
        EndCounting(counting);
    }
}

PartRuns VisiblePartRuns(const std::vector<render::Mesh::Part>& parts, const Mat4& model, const Vec4 (&frustum)[6],
                         const Vec3& cameraPosition, float texturedDistance, float drawScale) {
    PartRuns runs;
    const float farDistance = texturedDistance * drawScale;
    // A hidden part this small between two drawn ones is drawn with them: a
    // draw call costs more than clipping its triangles away.
    constexpr int kBridgeIndices = 3 * 96;
    auto add = [&](std::vector<std::pair<int, int>>& list, const render::Mesh::Part& p, int& bridgeEnd) {
        if (!list.empty()) {
            auto& last = list.back();
            const int end = last.first + last.second;
            if (end == p.firstIndex || (bridgeEnd == p.firstIndex && p.firstIndex - end <= kBridgeIndices)) {
                last.second = p.firstIndex + p.indexCount - last.first;
                bridgeEnd = p.firstIndex + p.indexCount;
                return;
            }
        }
        list.emplace_back(p.firstIndex, p.indexCount);
        bridgeEnd = p.firstIndex + p.indexCount;
    };
    int nearEnd = -1, farEnd = -1;  // where each list's run (with its bridged gaps) ends now
    // What a part is in the far list: its far triangles, or itself.
    auto farOf = [](const render::Mesh::Part& p) {
        render::Mesh::Part f = p;
        if (p.farIndexCount > 0) {
            f.firstIndex = p.farFirstIndex;
            f.indexCount = p.farIndexCount;
        }
        return f;
    };
    for (const auto& p : parts) {
        const Bounds b = p.bounds.Transformed(model);
        bool inside = true;
        for (const Vec4& plane : frustum) {
            // The box's corner farthest along the plane's normal.
            const Vec3 n(plane);
            const Vec3 corner = b.center + Vec3(n.x >= 0 ? b.extents.x : -b.extents.x, n.y >= 0 ? b.extents.y : -b.extents.y,
                                                n.z >= 0 ? b.extents.z : -b.extents.z);
            if (glm::dot(n, corner) + plane.w < 0) {
                inside = false;
                break;
            }
        }
        if (!inside) {
            // Runs may bridge over it; the next drawn part decides.
            const render::Mesh::Part f = farOf(p);
            if (nearEnd == p.firstIndex) nearEnd = p.firstIndex + p.indexCount;
            if (farEnd == f.firstIndex) farEnd = f.firstIndex + f.indexCount;
            continue;
        }
        const Vec3 outside = glm::max(glm::abs(cameraPosition - b.center) - b.extents, Vec3(0));
        const float distance = glm::length(outside);
        const bool isFar = farDistance > 0 && distance > farDistance;
        // A part drawn in one list is never bridged over by the other (it would be drawn twice).
        if (isFar) {
            const float farFrom = p.farScale > 1.0f ? texturedDistance * p.farScale : farDistance;
            add(runs.far, distance > farFrom ? farOf(p) : p, farEnd);
            nearEnd = -1;
        } else {
            add(runs.near, p, nearEnd);
            farEnd = -1;
        }
    }
    return runs;
}

}  // namespace engine
