/*
 * Assembles the pieces a race screen canvas is made of: RaceCanvas makes the root, Element and
 * Filled hang child rectangles under it, and Picture and Caption put an image or a text on such an
 * object. Picture gets its sprites from UiTexture, which keeps one texture per name for the whole
 * process.
 */
#include "content/scenes/race_screen_parts.hpp"

#include <map>

#include "content/procedural/procedural_assets.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace content::race_screen {

using engine::GameObject;
namespace ui = engine::ui;

// The white fallback, headless or for a name that yields no pixels, is cached like a real picture,
// so such a name is not tried again in this process. The refill callback holds its own copy of the
// name because it can run long after this call has returned.
std::shared_ptr<engine::render::Texture> UiTexture(const std::string& name) {
    static std::map<std::string, std::shared_ptr<engine::render::Texture>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    std::shared_ptr<engine::render::Texture> texture;
    if (engine::Application::isHeadless()) {
        texture = engine::render::Texture::White();
    } else {
        const TextureData data = ProceduralAssets::Make(name);
        if (data.empty()) {
            texture = engine::render::Texture::White();
        } else {
            texture = engine::render::Texture::FromPixels(data.width, data.height, data.pixels.data(), false, true);
            texture->filterMode = engine::render::FilterMode::Trilinear;
            // Once uploaded the GPU holds the only copy; the pixels are made again if they are needed.
            texture->ReleasePixelsAfterUpload([name](std::vector<uint8_t>& out) { out = ProceduralAssets::Make(name).pixels; });
        }
    }
    return cache.emplace(name, texture).first->second;
}

GameObject* RaceCanvas(engine::World& world, const std::string& name, int sortingOrder) {
    GameObject* o = world.CreateGameObject(name);
    auto* canvas = o->AddComponent<ui::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {kRaceScreenWidth, kRaceScreenHeight};
    canvas->matchWidthOrHeight = 0.5f;
    // Stretched over the screen, so the anchors of direct children are fractions of the whole
    // screen.
    o->AddComponent<ui::RectTransform>()->Stretch();
    return o;
}

GameObject* Element(engine::World& world, const std::string& name, GameObject& parent, engine::Vec2 anchor,
                    engine::Vec2 pivot, engine::Vec2 size, engine::Vec2 position) {
    GameObject* o = world.CreateGameObject(name, &parent.transform());
    o->AddComponent<ui::RectTransform>()->Set(anchor, pivot, size, position);
    return o;
}

GameObject* Filled(engine::World& world, const std::string& name, GameObject& parent) {
    GameObject* o = world.CreateGameObject(name, &parent.transform());
    o->AddComponent<ui::RectTransform>()->Stretch();
    return o;
}

ui::Image* Picture(GameObject& o, const std::string& texture, engine::Vec4 tint) {
    auto* image = o.AddComponent<ui::Image>();
    if (!texture.empty()) image->sprite = UiTexture(texture);
    image->color = tint;
    // Off so that decoration does not take touches meant for what lies under it; the results
    // screen's backdrop and buttons switch it back on.
    image->raycastTarget = false;
    return image;
}

ui::Text* Caption(GameObject& o, const std::string& text, const TextLook& look) {
    auto* t = o.AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = look.size;
    t->color = look.color;
    t->alignment = look.alignment;
    // A long text stays on one line, so the rectangle has to be wide enough for it, or the caller
    // turns on best fit as StatBox does.
    t->wrap = false;
    t->raycastTarget = false;
    if (look.bold) t->fontStyle = ui::FontStyle::Bold;
    if (look.outline) {
        t->outline = true;
        t->outlineColor = {0, 0, 0, 0.7f};
        t->outlineDistance = {2, -2};
    }
    return t;
}

}  // namespace content::race_screen
