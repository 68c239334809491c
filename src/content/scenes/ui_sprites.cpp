/*
 * Supplies the race screen's builders with canvases, placed elements, pictures and labels. A
 * builder starts with a canvas, hangs elements under it, then adds an image or a label to an
 * element. Pictures take their pixels from the procedural assets through one cache by name, so
 * elements showing the same name share a texture.
 */
#include "content/scenes/ui_sprites.hpp"

#include <map>

#include "content/procedural/procedural_assets.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace content {

std::shared_ptr<engine::render::Texture> UiSprite(const std::string& name) {
    if (engine::Application::isHeadless() || name.empty()) return nullptr;
    static std::map<std::string, std::shared_ptr<engine::render::Texture>> cache;
    auto it = cache.find(name);
    // The test is on the entry, not the pointer: a stored null counts as found.
    if (it != cache.end()) return it->second;
    const TextureData data = ProceduralAssets::Make(name);
    std::shared_ptr<engine::render::Texture> texture;
    if (!data.empty()) {
        texture = engine::render::Texture::FromPixels(data.width, data.height, data.pixels.data(), false, true);
        // Once uploaded the GPU holds the only copy; the pixels are made again if they are needed.
        texture->ReleasePixelsAfterUpload([name](std::vector<uint8_t>& out) { out = ProceduralAssets::Make(name).pixels; });
    }
    // Names that gave no pixels are stored too, as null, so a later request returns at once
    // instead of running the generator again.
    cache.emplace(name, texture);
    return texture;
}

engine::GameObject* RaceCanvas(engine::World& world, const std::string& name, int sortingOrder) {
    engine::GameObject* o = world.CreateGameObject(name);
    auto* canvas = o->AddComponent<engine::ui::Canvas>();
    canvas->uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280, 720};
    // Halfway between following the width (0) and the height (1), so neither dimension alone sets
    // the scale.
    canvas->matchWidthOrHeight = 0.5f;
    canvas->sortingOrder = sortingOrder;
    o->AddComponent<engine::ui::RectTransform>()->Stretch();
    return o;
}

engine::GameObject* UiElement(engine::World& world, const std::string& name, engine::GameObject& parent,
                              engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position) {
    engine::GameObject* o = world.CreateGameObject(name, &parent.transform());
    // The middle pivot makes the position refer to the element's centre: size {200, 40} at {0, 0}
    // reaches 100 units to each side of the anchor.
    o->AddComponent<engine::ui::RectTransform>()->Set(anchor, {0.5f, 0.5f}, size, position);
    return o;
}

engine::ui::Image* UiPicture(engine::GameObject& o, const std::string& sprite, engine::Vec4 color) {
    auto* image = o.AddComponent<engine::ui::Image>();
    image->sprite = UiSprite(sprite);
    image->color = color;
    // A plain colour has no picture proportions to keep, so it fills the whole rectangle.
    image->preserveAspect = !sprite.empty();
    return image;
}

engine::ui::Text* UiLabel(engine::GameObject& o, const std::string& text, int size, engine::Vec4 color, bool bold) {
    auto* t = o.AddComponent<engine::ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = engine::TextAnchor::MiddleCenter;
    // Keeps the label out of pointer hit tests, so it can't take clicks meant for a control
    // beneath it.
    t->raycastTarget = false;
    if (bold) t->fontStyle = engine::ui::FontStyle::Bold;
    return t;
}

}  // namespace content
