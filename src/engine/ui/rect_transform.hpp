#pragma once
// The layout rectangle of a canvas element, a component beside the object's
// Transform. Anchors (fractions of the parent's rectangle), a pivot (fraction
// of its own), a size delta and an anchored position define the rectangle:
//
//   anchor box   = parent rect min + anchorMin/anchorMax × parent size
//   own size     = anchor box size + sizeDelta
//   pivot point  = anchor box min + anchor box size × pivot + anchoredPosition
//
// Units are canvas units (screen pixels divided by the canvas scale). The
// layout pass writes the pivot point into the Transform's local x and y, so
// an element's world position is its pivot in screen pixels (origin bottom
// left) and rotation and scale come from the Transform as usual. Code that
// moves the Transform directly is honoured: the next layout pass turns the
// change into anchoredPosition.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine::ui {

class Canvas;

/// An axis-aligned rectangle: (x, y) is the minimum corner, y grows up.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    /// Minimum edges inside, maximum edges outside.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    static Rect MinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};

    /// The rectangle in the element's own space (relative to its pivot), canvas units.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    /// Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    /// Stretches over the whole parent (anchors 0..1, no offsets).
    void Stretch();
    /// Sets anchors, pivot, size and position in one call (the usual scene-builder line).
    void Set(Vec2 anchor, Vec2 pivotFraction, Vec2 sizeUnits, Vec2 position);

    /// The pivot point in the parent's space (what the layout writes into the Transform).
    Vec2 LocalPivotPosition() const;
    /// World corners (screen pixels, y up): lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;
    /// Axis-aligned bounds of the world corners in screen pixels (y up).
    Rect screenRect() const;
    /// A screen point (pixels, y up) in the element's own space.
    Vec2 ScreenToLocal(Vec2 screenPoint) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const { return rect().Contains(ScreenToLocal(screenPoint)); }

    /// The nearest RectTransform above this one, or nullptr.
    RectTransform* parentRect() const;
    /// The root canvas this element belongs to, or nullptr.
    Canvas* rootCanvas() const;

    /// Writes the pivot point into the Transform (after adopting any outside move).
    void ApplyLayout();
    /// ApplyLayout for this element and everything below it.
    void ApplyLayoutRecursive();

private:
    Vec2 written_{0, 0};
    bool hasWritten_ = false;
};

}  // namespace engine::ui
