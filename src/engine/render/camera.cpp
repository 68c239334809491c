/*
 * Finds the cameras of the current world and converts points between world, viewport and screen
 * space. The conversions share projectionMatrix and worldToCameraMatrix: the outward ones multiply
 * by them, the ray ones by their inverse, and the screen versions add the camera's rect on top of
 * the viewport versions. Sizes are read from Application at each call, so results follow a resized
 * screen.
 */
#include "engine/render/camera.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/light.hpp"

namespace engine {

Vec3 Light::direction() const { return transform().forward(); }

Camera* Camera::main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : world->FindObjectsOfType<Camera>()) {
        if (c->CompareTag("MainCamera")) return c;
        // Remembers the first camera in the world's order, regardless of depth, in case no tag
        // matches.
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    World* world = World::CurrentOrNull();
    return world ? allCameras(*world) : std::vector<Camera*>{};
}

std::vector<Camera*> Camera::allCameras(const World& world) {
    auto cameras = world.FindObjectsOfType<Camera>();
    // Stable, so cameras of equal depth keep the world's order.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

// Rounds to the nearest pixel and stays at 1 or more, which keeps aspect() from dividing by zero.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(rect.z * Application::screenWidth() + 0.5f)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(rect.w * Application::screenHeight() + 0.5f)); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Mat4 Camera::worldToCameraMatrix() const {
    // Our world has +z forward; GL's view space looks down -z, so mirror z.
    const Transform& t = transform();
    Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // The mirror acts after the inverse: a point 5 units ahead ends at z = -5.
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps far beyond near, as equal planes would make the projection divide by zero.
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspectRatio;
        return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    }
    return glm::perspective(glm::clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad, aspectRatio, nearPlane, farPlane);
}

TransparencySortMode Camera::effectiveSortMode() const {
    if (transparencySortMode != TransparencySortMode::Default) return transparencySortMode;
    return orthographic ? TransparencySortMode::Orthographic : TransparencySortMode::Perspective;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 clip = projectionMatrix() * worldToCameraMatrix() * Vec4(world, 1.0f);
    // In perspective, w is negative behind the camera and x and y come out mirrored, so callers
    // should check that the returned z is positive.
    const float w = std::abs(clip.w) < 1e-8f ? 1e-8f : clip.w;
    const float depthAlongView = glm::dot(world - transform().position(), transform().forward());
    return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, depthAlongView);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 v = WorldToViewportPoint(world);
    const float sw = static_cast<float>(Application::screenWidth()), sh = static_cast<float>(Application::screenHeight());
    // With rect (0.5, 0, 0.5, 1) on a 1280-pixel-wide screen, viewport x 0.5 lands at 640 + 320 =
    // 960.
    return Vec3(rect.x * sw + v.x * pixelWidth(), rect.y * sh + v.y * pixelHeight(), v.z);
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
    const Mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    const float x = viewport.x * 2.0f - 1.0f, y = viewport.y * 2.0f - 1.0f;
    Vec4 nearPoint = inv * Vec4(x, y, -1.0f, 1.0f);
    Vec4 farPoint = inv * Vec4(x, y, 1.0f, 1.0f);
    // The inverse projection leaves a w other than 1 in perspective, so both points need dividing
    // before they are subtracted.
    const Vec3 n = Vec3(nearPoint) / nearPoint.w, f = Vec3(farPoint) / farPoint.w;
    return Ray{n, Normalized(f - n)};
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    const float sw = static_cast<float>(Application::screenWidth()), sh = static_cast<float>(Application::screenHeight());
    return ViewportPointToRay(Vec3((screen.x - rect.x * sw) / pixelWidth(), (screen.y - rect.y * sh) / pixelHeight(), 0));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Ray ray = ScreenPointToRay(screen);
    // Walk along the ray until the distance along the view axis is screen.z.
    const Vec3 forward = transform().forward();
    const float along = glm::dot(ray.direction, forward);
    // The ray starts on the near plane, not at the camera, so that distance is already covered:
    // straight ahead with near 0.3 and z = 10, the walk is 9.7.
    const float start = glm::dot(ray.origin - transform().position(), forward);
    // A ray across the view axis never gains depth; its origin is returned instead of dividing by
    // almost zero.
    if (std::abs(along) < 1e-6f) return ray.origin;
    return ray.GetPoint((screen.z - start) / along);
}

}  // namespace engine
