/*
 * Builds the overlays' interface objects and holds the one artwork source they share. A screen
 * starts with MakeCanvas, adds children with Element or Fill, and gives each its look with Panel,
 * Picture or Label, which add a component to an existing object. MakeButton combines these steps.
 */
#include "engine/services/overlay_ui.hpp"

#include "engine/core/world.hpp"
#include "engine/services/service_artwork.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::services {

namespace {
// A function-local static is created on first use, so it is ready even for code that runs during
// static initialisation. It starts empty.
ArtworkSource& Source() {
    static ArtworkSource source;
    return source;
}
}  // namespace

void SetArtworkSource(ArtworkSource source) { Source() = std::move(source); }

// Null without a source; Picture accepts that and shows its fallback colour.
std::shared_ptr<render::Texture> Artwork(const std::string& name) { return Source() ? Source()(name) : nullptr; }

namespace overlay {

GameObject* MakeCanvas(World& world, const std::string& name, int sortingOrder, float matchHeight) {
    GameObject* o = world.CreateGameObject(name);
    auto* canvas = o->AddComponent<ui::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = matchHeight;
    // Scene loads do not remove the canvas, so whoever makes it has to destroy it, as
    // LocalGameServices::CloseOverlay does.
    world.DontDestroyOnLoad(o);
    return o;
}

GameObject* Element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 position, Vec2 pivot) {
    GameObject* o = parent.world().CreateGameObject(name, &parent.transform());
    // Set takes the pivot second, unlike this function's own parameters; all four are Vec2, so a
    // swapped order would still compile.
    o->AddComponent<ui::RectTransform>()->Set(anchor, pivot, size, position);
    return o;
}

GameObject* Fill(GameObject& parent, const std::string& name, float inset) {
    GameObject* o = parent.world().CreateGameObject(name, &parent.transform());
    auto* rt = o->AddComponent<ui::RectTransform>();
    rt->Stretch();
    rt->SetOffsetMin({inset, inset});
    // Offsets run from the parent's corners, hence the minus sign: an inset of 10 in a 200 x 100
    // parent leaves 180 x 80.
    rt->SetOffsetMax({-inset, -inset});
    return o;
}

ui::Image* Panel(GameObject& object, Vec4 color, float cornerRadius, bool catchesPointers) {
    auto* image = object.AddComponent<ui::Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    image->raycastTarget = catchesPointers;
    return image;
}

ui::Image* Picture(GameObject& object, std::shared_ptr<render::Texture> texture, Vec4 fallback, bool catchesPointers) {
    auto* image = object.AddComponent<ui::Image>();
    image->raycastTarget = catchesPointers;
    if (texture) {
        image->sprite = std::move(texture);
        // White leaves the texture's own colours unchanged.
        image->color = Vec4(1);
    } else {
        image->color = fallback;
    }
    return image;
}

ui::Text* Label(GameObject& object, const std::string& text, int size, Vec4 color, TextAnchor alignment, bool bold) {
    auto* t = object.AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = alignment;
    // Text takes no pointer hits, so a click on a button's label reaches the button beneath.
    t->raycastTarget = false;
    if (bold) t->fontStyle = ui::FontStyle::Bold;
    return t;
}

ui::Button* MakeButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 size,
                       Vec2 position, Vec4 color, std::function<void()> onClick, int fontSize) {
    GameObject* o = Element(parent, name, anchor, size, position);
    // The panel catches pointers by default, which gives the button its clickable area. The corner
    // radius is a quarter of the height, 17 for a 68-unit button.
    Panel(*o, color, size.y * 0.25f);
    auto* button = o->AddComponent<ui::Button>();
    button->onClick.AddListener(std::move(onClick));
    GameObject* text = Fill(*o, "Label");
    Label(*text, label, fontSize, colors::kText, TextAnchor::MiddleCenter, true);
    return button;
}

}  // namespace overlay
}  // namespace engine::services
