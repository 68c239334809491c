/*
 * Works out which part of an element's rectangle and texture is visible, then sends it to the 2D
 * batch as a rounded rectangle or a quad. The aspect fit comes before the fill, so the fill amount
 * is a fraction of the fitted rectangle.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/batch2d.hpp"

namespace engine::ui {

Rect Image::DrawnRect(Vec4* uvOut) const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    Vec4 uv = uvRect;
    if (preserveAspect && sprite && sprite->height() > 0 && r.height > 0) {
        const float texAspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
        const float rectAspect = r.width / r.height;
        if (rectAspect > texAspect) {
            // Too wide, so the width shrinks and the rest is split evenly: a square texture in 200
            // by 100 draws 100 wide, moved right by 50.
            const float w = r.height * texAspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else if (texAspect > 0) {
            const float h = r.width / texAspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    if (type == ImageType::Filled) {
        const float f = Clamp01(fillAmount);
        if (fillMethod == FillMethod::Horizontal) {
            const float w = r.width * f;
            const float du = (uv.z - uv.x) * f;
            if (fillOrigin == 0) {
                uv.z = uv.x + du;
            } else {
                r.x += r.width - w;
                uv.x = uv.z - du;
            }
            r.width = w;
        } else {
            const float h = r.height * f;
            const float dv = (uv.w - uv.y) * f;
            if (fillOrigin == 0) {  // from the bottom: the texture's lower rows
                // v grows downwards, so a quarter fill of the full texture shows v from 0.75 to 1,
                // cropped rather than squashed.
                uv.y = uv.w - dv;
            } else {
                r.y += r.height - h;
                uv.w = uv.y + dv;
            }
            r.height = h;
        }
    }
    if (uvOut) *uvOut = uv;
    return r;
}

void Image::Draw(DrawContext& ctx) {
    Vec4 uv;
    const Rect r = DrawnRect(&uv);
    // An empty fill ends here, which also keeps the division by the height below valid.
    if (r.width <= 0 || r.height <= 0) return;
    const Vec4 c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    const ScreenBox b = Project(r, ctx.screenHeight);
    if (cornerRadius > 0 && !sprite && std::abs(b.rotationCw) < 0.01f) {
        // Pixels per canvas unit, taken from the projected height, so corners scale with the
        // canvas.
        const float k = b.size.y / r.height;
        ctx.batch.RoundedRect(b.topLeft, b.size, cornerRadius * k, c);
        return;
    }
    ctx.batch.Quad(b.topLeft, b.size, c, sprite.get(), uv, b.rotationCw, b.pivot);
}

}  // namespace engine::ui
