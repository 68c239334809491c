#pragma once
// A camera: perspective (or orthographic) view from its transform, looking
// along +z with +y up. Screen points are pixels with the origin at the
// bottom-left of the screen and z the distance in front of the camera along
// its view axis (world units); viewport points are the same in 0..1.
//
// The renderer draws enabled cameras on active objects by `depth`, lowest
// first, each within its `rect` of the screen.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class World;

enum class CameraClearFlags {
    Skybox,      ///< the sky gradient (Renderer::settings), then depth
    SolidColor,  ///< backgroundColor, then depth
    Depth,       ///< depth only (overlay cameras)
    Nothing,
};

/// How transparent objects are ordered back to front.
enum class TransparencySortMode {
    Default,       ///< Perspective for perspective cameras, Orthographic for orthographic ones
    Perspective,   ///< by distance from the camera position
    Orthographic,  ///< by distance along the camera's view axis
};

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    /// Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    /// Half the view height in world units, for orthographic cameras.
    float orthographicSize = 5.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Drawing order among cameras: lower first.
    float depth = 0.0f;
    /// Bit per layer: objects on layers whose bit is clear are not drawn.
    uint32_t cullingMask = 0xffffffffu;
    /// Per layer: objects farther than this are not drawn (0: only the far plane limits).
    std::array<float, 32> layerCullDistances{};
    /// Cull distances from the camera position (true) or along the view axis (false).
    bool layerCullSpherical = false;
    TransparencySortMode transparencySortMode = TransparencySortMode::Default;
    /// Normalised viewport: x, y (from the bottom-left), width, height.
    Vec4 rect{0, 0, 1, 1};

    /// The enabled camera tagged "MainCamera" on an active object, else the first
    /// enabled camera; null when there is none.
    static Camera* main();
    /// Enabled cameras on active objects, by depth (stable).
    static std::vector<Camera*> allCameras();
    static std::vector<Camera*> allCameras(const World& world);

    /// Viewport size in pixels (from the screen size).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    /// World to view space (the view space of OpenGL: looking down -z).
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const { return projectionMatrix(aspect()); }
    Mat4 projectionMatrix(float aspect) const;
    /// The sort mode actually used (Default resolved).
    TransparencySortMode effectiveSortMode() const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    /// Screen point (x, y pixels, z distance along the view axis) to world.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// Ray from the near plane through the screen point (z ignored).
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ViewportPointToRay(const Vec3& viewport) const;
};

}  // namespace engine
