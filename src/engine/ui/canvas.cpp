/*
 * Works out a canvas's scale and size from the screen, and registers the canvas in Awake with the
 * world's EventSystem, which sorts, lays out and draws it from then on.
 */
#include "engine/ui/canvas.hpp"

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

// Blending logarithms treats doubling and halving evenly: with a reference of 800 x 600, a 1600 x
// 600 screen and a match of 0.5, the logs are 1 and 0 and the scale is 2^0.5, about 1.41. Sizes of
// zero or less give 1, as the logarithm needs a positive ratio and size() divides by the result.
float Canvas::scale() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    const float w = static_cast<float>(Application::screenWidth());
    const float h = static_cast<float>(Application::screenHeight());
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    const float logW = std::log2(w / referenceResolution.x);
    const float logH = std::log2(h / referenceResolution.y);
    return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

Vec2 Canvas::size() const {
    const float s = scale();
    return {Application::screenWidth() / s, Application::screenHeight() / s};
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

RectTransform& Canvas::rectTransform() const {
    auto* rt = GetComponent<RectTransform>();
    // Adds the RectTransform when it is missing, so the reference can be used even before Awake.
    return rt ? *rt : *gameObject().AddComponent<RectTransform>();
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
    world().GetSubsystem<EventSystem>().RegisterCanvas(*this);
}

void Canvas::UpdateLayout() { rectTransform().ApplyLayoutRecursive(); }

void ForceUpdateCanvases() {
    if (World* w = World::CurrentOrNull())
        if (auto* es = w->FindSubsystem<EventSystem>()) es->UpdateLayout();
}

}  // namespace engine::ui
