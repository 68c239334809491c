/*
 * Computes rectangles from anchors, size and pivot, and writes the resulting positions into the
 * transforms. Sizes are derived on demand by climbing to the nearest ancestor rectangle, ending at
 * a root canvas or the screen. Corner and hit calculations read the transform matrices instead, so
 * they reflect anchor changes only after ApplyLayout has run.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

namespace {

/// The parent's rectangle in the parent's own space; the screen when there is no parent rectangle.
Rect ParentRect(const RectTransform& rt) {
    if (const RectTransform* parent = rt.parentRect()) return parent->rect();
    return {0, 0, static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())};
}

const Canvas* RootCanvasOn(const RectTransform& rt) {
    const Canvas* c = rt.gameObject().GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

// The result is relative to the pivot, which is the local origin. With a parent spanning -200 to
// 200, anchors 0.25 and 0.75 give -100 and 100; a sizeDelta of -20 leaves 180, and a centred pivot
// puts x at -90.
Rect RectTransform::rect() const {
    if (const Canvas* c = RootCanvasOn(*this)) {
        const Vec2 s = c->size();
        return {-0.5f * s.x, -0.5f * s.y, s.x, s.y};
    }
    const Rect pr = ParentRect(*this);
    const Vec2 aMin = pr.min() + anchorMin * pr.size();
    const Vec2 aMax = pr.min() + anchorMax * pr.size();
    const Vec2 s = (aMax - aMin) + sizeDelta;
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// The pivot's place in the parent rectangle's space: the pivot fraction between the two anchors,
// plus anchoredPosition.
Vec2 RectTransform::LocalPivotPosition() const {
    const Rect pr = ParentRect(*this);
    const Vec2 aMin = pr.min() + anchorMin * pr.size();
    const Vec2 aMax = pr.min() + anchorMax * pr.size();
    return aMin + (aMax - aMin) * pivot + anchoredPosition;
}

void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - offsetMin();
    sizeDelta -= offset;
    // Keeps the upper right corner still: with pivot 0.25 and an offset of 10, the size loses 10
    // and the pivot moves 7.5, so only the left edge moves.
    anchoredPosition += offset * (Vec2(1) - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    sizeDelta += offset;
    // The mirror case: the pivot moves by its own fraction of the growth, so the lower left corner
    // stays put.
    anchoredPosition += offset * pivot;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

void RectTransform::Set(Vec2 anchor, Vec2 pivotFraction, Vec2 sizeUnits, Vec2 position) {
    // Equal anchors span nothing, so sizeDelta becomes the full size whatever the parent measures.
    anchorMin = anchorMax = anchor;
    pivot = pivotFraction;
    sizeDelta = sizeUnits;
    anchoredPosition = position;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const Rect r = rect();
    const Mat4 m = transform().localToWorldMatrix();
    // Clockwise from the lower left when y points up.
    const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(corners[i], 0, 1));
}

// Takes the bounds of all four corners, since after a rotation any of them can be the extreme one.
Rect RectTransform::screenRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    Vec2 mn(c[0]), mx(c[0]);
    for (int i = 1; i < 4; ++i) {
        mn = glm::min(mn, Vec2(c[i]));
        mx = glm::max(mx, Vec2(c[i]));
    }
    return Rect::MinMax(mn, mx);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    const Mat4 m = transform().localToWorldMatrix();
    // Solve for the local (x, y) on the element's z = 0 plane.
    const Vec3 origin(m[3]);
    const Vec3 ax(m[0]), ay(m[1]);
    const float det = ax.x * ay.y - ax.y * ay.x;
    // The axes are parallel or collapsed on screen, as with zero scale, so no inverse exists; the
    // huge result lies outside any ordinary rectangle.
    if (std::abs(det) < 1e-12f) return {1e30f, 1e30f};
    const Vec2 d = screenPoint - Vec2(origin);
    // Cramer's rule for d = x * ax + y * ay.
    return {(d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det};
}

RectTransform* RectTransform::parentRect() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
    return nullptr;
}

// Each canvas met on the way up replaces the last, so the outermost wins; the search includes this
// object.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

void RectTransform::ApplyLayout() {
    Transform& t = transform();
    if (const Canvas* c = RootCanvasOn(*this)) {
        const float s = c->scale();
        t.SetLocalPosition({Application::screenWidth() * 0.5f, Application::screenHeight() * 0.5f, 0});
        t.SetLocalScale({s, s, 1});
        // Matches rect(), which centres a root canvas on its origin whatever pivot was set.
        pivot = {0.5f, 0.5f};
        return;
    }
    const Vec3 lp = t.localPosition();
    if (hasWritten_) {
        // Code may have moved the transform directly since the last layout. That shift goes into
        // anchoredPosition so it isn't overwritten: written at x 100 and now at 130 adds 30. The
        // first layout has nothing to compare with and ignores the existing x and y.
        const Vec2 moved = Vec2(lp) - written_;
        if (std::abs(moved.x) > 1e-4f || std::abs(moved.y) > 1e-4f) anchoredPosition += moved;
    }
    written_ = LocalPivotPosition();
    hasWritten_ = true;
    // Layout owns x and y only; z keeps the value it had.
    t.SetLocalPosition({written_.x, written_.y, lp.z});
}

void RectTransform::ApplyLayoutRecursive() {
    // An inactive object ends the descent, so its subtree keeps its old positions until a later
    // layout finds it active.
    if (!gameObject().activeInHierarchy()) return;
    ApplyLayout();
    for (Transform* child : transform().children())
        if (auto* rt = child->gameObject().GetComponent<RectTransform>()) rt->ApplyLayoutRecursive();
        else
            child->ForEachDescendant([](Transform& d) {
                // Rectangles below a child that has none still need placing, so the whole branch
                // is searched for them.
                if (auto* r = d.gameObject().GetComponent<RectTransform>()) r->ApplyLayout();
            });
}

}  // namespace engine::ui
