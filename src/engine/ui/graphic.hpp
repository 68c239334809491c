#pragma once
// Base of everything a canvas draws (images, texts). A graphic fills its
// object's RectTransform; `color` is its own colour and `tint` the colour a
// button's state transition multiplies in. With raycastTarget set it catches
// pointers (even when fully transparent: an invisible touch area).

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::render {
class Batch2D;
}

namespace engine::ui {

/// Where a graphic lands on screen, for drawing through the 2D batch.
struct ScreenBox {
    Vec2 topLeft{0, 0};     ///< unrotated, pixels, y down
    Vec2 size{0, 0};        ///< pixels
    float rotationCw = 0;   ///< degrees clockwise on screen
    Vec2 pivot{0.5f, 0.5f}; ///< rotation centre, fraction of size from the top-left
};

/// What a graphic needs to draw itself.
struct DrawContext {
    render::Batch2D& batch;
    int screenHeight;
    float alpha;  ///< canvas-group alpha from above
};

class Graphic : public Component {
public:
    Vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;
    /// Multiplied in by button transitions; white when untouched.
    Vec4 tint{1, 1, 1, 1};

    RectTransform* rectTransform() const;
    /// The colour drawn: colour × tint × the group alpha.
    Vec4 DrawColor(float groupAlpha) const;
    /// A sub-rectangle of the element (own space, canvas units) as it lands on screen.
    ScreenBox Project(const Rect& localRect, int screenHeight) const;
    /// Whether a screen point (pixels, y up) hits this graphic.
    virtual bool Raycast(Vec2 screenPoint) const;
    virtual void Draw(DrawContext& context) = 0;
};

}  // namespace engine::ui
