#pragma once
// The forward renderer, a world subsystem. Each frame it draws every enabled
// camera by depth: clear (sky gradient, colour or depth), then the opaque
// items front to back, then the transparent ones back to front by the
// camera's transparency sort mode. Items are culled by the camera's culling
// mask, per-layer cull distances, the far plane and the view frustum.
//
// Without a GL context (headless) the renderer does nothing in the frame;
// CollectDrawList still works so culling and ordering can be tested.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "engine/render/quality.hpp"
#include "engine/render/renderable.hpp"

namespace engine {

class Camera;
class Light;

/// Fog, sky and ambient light of the scene.
struct RenderSettings {
    bool fog = false;
    Vec3 fogColor{0.6f, 0.65f, 0.7f};
    /// Linear fog between these distances from the camera (world units).
    float fogStartDistance = 50.0f;
    float fogEndDistance = 300.0f;
    /// Sky gradient for cameras that clear to the sky.
    Vec3 skyHorizonColor{0.72f, 0.80f, 0.88f};
    Vec3 skyZenithColor{0.25f, 0.45f, 0.78f};
    Vec3 skyGroundColor{0.42f, 0.40f, 0.37f};
    /// Light every lit surface gets regardless of the sun.
    Vec3 ambientLight{0.38f, 0.40f, 0.45f};
};

/// The rows of the sky's screen grid (`columns` x `rows` cells on the far
/// plane, row 0 at the bottom) that look higher than `groundUp` (the sine of
/// the view's height, negative below the horizon) at any corner, as (first
/// row, count) runs; the other rows show the flat ground colour.
std::vector<std::pair<int, int>> SkyRowsToDraw(const Mat4& invViewProj, const Vec3& cameraPosition, int columns,
                                               int rows, float groundUp);

/// What to draw of a big mesh's parts: runs of GPU indices (first, count).
struct PartRuns {
    /// Parts within the textured distance (all of them when it is 0).
    std::vector<std::pair<int, int>> near;
    /// Parts beyond it, drawn in the texture's mean colour; a part with far
    /// triangles is there as those.
    std::vector<std::pair<int, int>> far;
};
/// The parts (at `model`) inside the view's six `frustum` planes (inside
/// where dot(plane.xyz, p) + plane.w >= 0), near and far of `cameraPosition`
/// by the far distance: `texturedDistance` (given for the full size) times
/// `drawScale`, the 3D pass's size to the frame's (its pixels are as much
/// bigger). A far part is drawn as its far triangles; one with a far scale
/// over 1 (rough land, whose far version meets its neighbours' only that far
/// off) from its far scale times the full-size distance on, as itself before.
/// As runs: parts next to each other in the buffer go into one run, and so do
/// two with only a few hidden triangles between them (a draw call costs more
/// than clipping those); a part of one list is never inside a run of the other.
PartRuns VisiblePartRuns(const std::vector<render::Mesh::Part>& parts, const Mat4& model, const Vec4 (&frustum)[6],
                         const Vec3& cameraPosition, float texturedDistance, float drawScale = 1.0f);

class Renderer : public Subsystem {
public:
    explicit Renderer(World& world);
    ~Renderer() override;

    RenderSettings settings;

    /// Draws the frame (once per frame; see EnsureRendered).
    void Render(World& world) override;
    /// Draws this frame's 3D pass now unless it was drawn already (the 2D batch
    /// calls it so UI always lands on top, whatever order subsystems were added).
    void EnsureRendered(World& world);
    /// Draws the 3D pass now even when this frame's was drawn (measuring tools
    /// draw one frame several times).
    void RenderNow(World& world);

    /// What `camera` draws this frame, in drawing order: opaque items, then
    /// transparent ones. `transparentStart` receives the index of the first
    /// transparent item. Works headless.
    std::vector<DrawItem> CollectDrawList(const Camera& camera, size_t* transparentStart = nullptr) const;

    /// The light used for shading: the first enabled Light on an active object.
    Light* mainLight() const;

    /// What the renderer may spend (render::Quality::Apply sets it with its
    /// engine-wide parts; this sets the renderer's alone).
    const render::QualitySettings& quality() const { return quality_; }
    void SetQuality(const render::QualitySettings& settings);
    /// The scale the 3D pass is drawn at now (1: the screen's size).
    float renderScale() const { return scaleController_.scale(); }
    /// The platform's loop reports each frame's time (without pacing); the
    /// adaptive render scale follows it.
    void ReportFrameTime(float milliseconds);
    /// The last frame time reported, ms; 0 until one is (never headless).
    float lastFrameMs() const { return lastFrameMs_; }
    /// True once a second of frames has gone by without a new shader program
    /// and the compiler's memory was let go (until the next program).
    bool shaderCompilerReleased() const { return compilerReleased_; }

    /// Up to this many groups of draw items are counted apart (see Profiling).
    static constexpr int kStatGroups = 12;
    struct GroupStats {
        int drawCalls = 0;
        int triangles = 0;
        /// Pixels shaded (fragments that passed the depth test); only counted
        /// while Profiling::countShadedPixels is on, else 0.
        uint64_t shadedPixels = 0;
    };
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int triangles = 0;
        /// Sum over the groups; 0 unless shaded pixels are counted.
        uint64_t shadedPixels = 0;
        /// By Profiling::groupOf (group 0 when there is no classifier; the sky
        /// counts in Profiling::skyGroup).
        GroupStats groups[kStatGroups];
    };
    /// Counts from the last drawn frame.
    const Stats& stats() const { return stats_; }

    /// Measuring aids for benchmarks and tools (all off by default; they cost
    /// nothing then). Counting shaded pixels waits for the GPU at the end of
    /// the frame, so frames measured that way are slower than others.
    struct Profiling {
        /// The group an item counts in, 0..kStatGroups-1; empty: all in 0.
        std::function<int(const DrawItem&)> groupOf;
        int skyGroup = 0;
        /// Count shaded pixels per group with occlusion queries (desktop GL only;
        /// OpenGL ES has no counting query and leaves them 0).
        bool countShadedPixels = false;
        /// Bit per group: items in a set group (and the sky, by skyGroup) are not drawn.
        uint32_t skipGroups = 0;
    };
    Profiling profiling;

private:
    struct Gpu;
    void DrawCamera(const Camera& camera, int targetWidth, int targetHeight);
    void DrawItemNow(const DrawItem& item, const Camera& camera);
    void DrawSky(const Camera& camera);
    /// Binds the program for a feature set (compiling it on first use) and
    /// returns its uniform locations; null when it does not build.
    const void* UseVariant(int flags, const Camera& camera);
    bool EnsureGpu();
    int GroupOf(const DrawItem& item) const;
    bool BeginCounting(int group);
    void EndCounting(bool counting);
    void CollectShadedPixels();

    World& world_;
    render::QualitySettings quality_;
    render::RenderScaleController scaleController_;
    float lastFrameMs_ = 0;
    float drawScale_ = 1;  // the 3D pass's size to the frame's, per axis, this frame
    int renderedFrame_ = -1;
    // Programs built so far, frames since the last new one, and whether the
    // compiler's memory was let go since.
    uint64_t programsSeen_ = 0;
    int quietFrames_ = 0;
    bool compilerReleased_ = false;
    void ReleaseCompilerWhenQuiet();
    Stats stats_;
    Gpu* gpu_ = nullptr;
};

}  // namespace engine
