/*
 * Turns an element's transform and rectangle into what drawing and hit tests need. Project yields
 * an unrotated y-down pixel box plus a separate turn, while Raycast leaves the test to the
 * RectTransform.
 */
#include "engine/ui/graphic.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Vec4 Graphic::DrawColor(float groupAlpha) const {
    Vec4 c = color * tint;
    c.a *= groupAlpha;
    return c;
}

ScreenBox Graphic::Project(const Rect& r, int screenHeight) const {
    const Mat4 m = transform().localToWorldMatrix();
    const Vec3 origin(m[3]);
    const Vec3 ax(m[0]), ay(m[1]);
    const float sx = glm::length(Vec2(ax)), sy = glm::length(Vec2(ay));
    ScreenBox box;
    // Unrotated box around the pivot (the element's origin), then the rotation about it.
    const Vec2 minY{origin.x + r.x * sx, origin.y + r.yMax() * sy};
    box.topLeft = {minY.x, static_cast<float>(screenHeight) - minY.y};
    box.size = {r.width * sx, r.height * sy};
    // Negated because atan2 measures counter-clockwise in y-up space.
    box.rotationCw = -std::atan2(ax.y, ax.x) * kRad2Deg;
    // The element's origin as a fraction from the top-left: x -50 with width 200 gives 0.25. For a
    // sub-rectangle it may fall outside 0 to 1, which keeps the turn about the element's origin.
    box.pivot = {r.width != 0 ? -r.x / r.width : 0.5f, r.height != 0 ? r.yMax() / r.height : 0.5f};
    return box;
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world) {
    if (!camera) return {world.x, world.y};
    return Vec2(camera->WorldToScreenPoint(world));
}

}  // namespace engine::ui
