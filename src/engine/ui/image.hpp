#pragma once
// A coloured or textured rectangle, optionally with rounded corners and a
// horizontal or vertical fill (progress bars).

#include <memory>

#include "engine/render/texture.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
public:
    /// Null draws a plain colour.
    std::shared_ptr<render::Texture> sprite;
    /// Part of the texture shown: u0, v0, u1, v1 (v0 the top).
    Vec4 uvRect{0, 0, 1, 1};
    /// Corner radius in canvas units (0: square corners; ignored while rotated).
    float cornerRadius = 0;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// 0: fill from the left (bottom), 1: from the right (top).
    int fillOrigin = 0;
    float fillAmount = 1;
    /// Shrinks the drawn rectangle to the texture's aspect ratio.
    bool preserveAspect = false;

    /// The drawn part of the rectangle (own space) after fill and aspect.
    Rect DrawnRect(Vec4* uv = nullptr) const;
    void Draw(DrawContext& context) override;
};

}  // namespace engine::ui
