/*
 * Builds the menu screens' interface from engine objects: small helpers create an element and put
 * one graphic on it, and the larger builders for buttons, panels, windows, counters and the title
 * are composed from them. Node and Fill attach the RectTransform before a graphic is added. Parts
 * are found again by child name, so "Caption", "Icon" and "Panel" tie the code that creates them
 * to the code that restyles or looks them up. Graphics start with raycasts off, and only button
 * faces, panel edges and window dims turn them on, so decoration does not swallow taps. Fonts are
 * shared statics, loaded on first use.
 */
#include "content/scenes/screen_kit.hpp"

#include "content/procedural/procedural_assets.hpp"
#include "content/scenes/ui_sprites.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/audio/sound_script.hpp"

namespace content::screens {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;

// --- fonts and sprites -------------------------------------------------------------------

namespace {

// The caller evaluates the fallback before the load is tried, so the default face is fetched even
// when the file exists. The result is null only if the fallback is.
std::shared_ptr<engine::render::Font> LoadOr(const char* path, const std::shared_ptr<engine::render::Font>& fallback) {
    // A missing font file is logged by Load; the default face stands in.
    if (auto f = engine::render::Font::Load(path)) return f;
    return fallback;
}

// Keep the trailing slash: the font getters append the rest of the path straight onto it.
constexpr const char* kRobotoDir = "/usr/share/fonts/truetype/roboto/unhinted/";

// The colours a ButtonStyle stands for: face goes on the button's image, text on both its caption
// and its icon.
struct Look {
    Vec4 face;
    Vec4 text;
};

Look LookOf(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary: return {{1.0f, 0.50f, 0.12f, 1}, colour::kWhite};
        case ButtonStyle::Secondary: return {{0.22f, 0.46f, 0.86f, 1}, colour::kWhite};
        case ButtonStyle::Danger: return {{0.86f, 0.18f, 0.14f, 1}, colour::kWhite};
        case ButtonStyle::Success: return {{0.20f, 0.72f, 0.32f, 1}, colour::kWhite};
        case ButtonStyle::Dark: return {{0.20f, 0.22f, 0.28f, 0.95f}, colour::kWhite};
        case ButtonStyle::Disabled: return {{0.36f, 0.37f, 0.40f, 1}, {0.72f, 0.73f, 0.76f, 1}};
    }
    // Reached only by a value outside the enum, since every style returns above; it gets the
    // Secondary colours.
    return {{0.22f, 0.46f, 0.86f, 1}, colour::kWhite};
}

}  // namespace

const std::shared_ptr<engine::render::Font>& TitleFont() {
    // The static is initialised on the first call only, so later calls hand out the same font
    // without touching the disk. The temporary string lives to the end of the full expression,
    // which keeps c_str() valid while LoadOr runs.
    static const auto font = LoadOr((std::string(kRobotoDir) + "RobotoTTF/Roboto-BlackItalic.ttf").c_str(),
                                    engine::render::Font::DefaultBold());
    return font;
}

const std::shared_ptr<engine::render::Font>& ButtonFont() {
    static const auto font =
        LoadOr((std::string(kRobotoDir) + "RobotoCondensed-Bold.ttf").c_str(), engine::render::Font::DefaultBold());
    return font;
}

const std::shared_ptr<engine::render::Font>& BodyFont() {
    static const auto font =
        LoadOr((std::string(kRobotoDir) + "RobotoTTF/Roboto-Medium.ttf").c_str(), engine::render::Font::Default());
    return font;
}

std::shared_ptr<engine::render::Texture> Sprite(const std::string& name) {
    // Headless nothing is drawn: no pixels are made, and the images draw as their plain colour.
    return UiSprite(name);
}

// --- layout ------------------------------------------------------------------------------

GameObject* MakeCanvas(engine::World& world, const std::string& name, int sortingOrder) {
    return RaceCanvas(world, name, sortingOrder);  // the race screen's canvases are laid out the same way
}

GameObject* Node(engine::World& world, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset) {
    GameObject* o = world.CreateGameObject(name, &parent.transform());
    // The anchor doubles as the pivot, so an element lines up inside its parent at any edge: with
    // {0, 1} its top left corner lands on the parent's top left corner, and offset moves it from
    // there.
    o->AddComponent<ui::RectTransform>()->Set(anchor, anchor, size, offset);
    return o;
}

GameObject* Fill(engine::World& world, const std::string& name, GameObject& parent) {
    GameObject* o = world.CreateGameObject(name, &parent.transform());
    o->AddComponent<ui::RectTransform>()->Stretch();
    return o;
}

// --- graphics ----------------------------------------------------------------------------

ui::Image* AddImage(GameObject& o, const std::string& sprite, Vec4 colour) {
    auto* image = o.AddComponent<ui::Image>();
    image->sprite = Sprite(sprite);
    image->color = colour;
    image->raycastTarget = false;
    return image;
}

ui::Image* AddColour(GameObject& o, Vec4 colour, float cornerRadius) {
    auto* image = o.AddComponent<ui::Image>();
    image->color = colour;
    image->cornerRadius = cornerRadius;
    image->raycastTarget = false;
    return image;
}

ui::Text* AddText(GameObject& o, const std::string& text, int size, Vec4 colour, engine::TextAnchor alignment,
                  const std::shared_ptr<engine::render::Font>& font) {
    auto* t = o.AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = colour;
    t->alignment = alignment;
    // A null font means the body face, so callers name one only for titles, buttons and the like.
    t->font = font ? font : BodyFont();
    t->raycastTarget = false;
    return t;
}

ui::Text* Label(engine::World& world, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset,
                const std::string& text, int fontSize, Vec4 colour, engine::TextAnchor alignment,
                const std::shared_ptr<engine::render::Font>& font) {
    return AddText(*Node(world, name, parent, anchor, size, offset), text, fontSize, colour, alignment, font);
}

ui::Image* Icon(engine::World& world, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 offset,
                const std::string& sprite, Vec4 colour) {
    ui::Image* image = AddImage(*Node(world, name, parent, anchor, size, offset), sprite, colour);
    image->preserveAspect = true;
    return image;
}

// --- controls ----------------------------------------------------------------------------

GameObject* MakeButton(engine::World& world, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 size,
                       Vec2 offset, const ButtonLook& look, std::function<void()> onClick) {
    GameObject* o = Node(world, name, parent, anchor, size, offset);
    auto* face = o->AddComponent<ui::Image>();
    face->sprite = Sprite(look.round ? "ui_button_round" : "ui_button_face");
    face->raycastTarget = true;
    auto* button = o->AddComponent<ui::Button>();
    button->targetGraphic = face;
    // These act as tints over the style's face colour, so one pair of values serves every style.
    button->colors.highlightedColor = {1.08f, 1.08f, 1.08f, 1};
    button->colors.pressedColor = {0.75f, 0.75f, 0.78f, 1};
    // Calling an empty std::function throws, so a button made without a handler gets no listener
    // at all.
    if (onClick) button->onClick.AddListener(std::move(onClick));

    const bool hasCaption = !look.caption.empty();
    if (!look.icon.empty()) {
        // Sized from the shorter side: on a 300 × 80 button with a caption the icon is 80 * 0.52 =
        // 41.6 units, on an 80 × 80 icon button 80 * 0.56 = 44.8.
        const float side = std::min(size.x, size.y) * (hasCaption ? 0.52f : 0.56f);
        // Beside a caption, the icon's centre sits half the button's height plus 4 in from the
        // left edge: for 300 × 80, x = -150 + 40 + 4 = -106.
        const Vec2 at = hasCaption ? Vec2(-size.x * 0.5f + size.y * 0.5f + 4, 2) : Vec2(0, 2);
        Icon(world, "Icon", *o, {0.5f, 0.5f}, {side, side}, at, look.icon);
    }
    if (hasCaption) {
        // The icon's room comes off the caption's width, and half of it shifts the caption right,
        // so the text stays centred in what is left. For 300 × 80 with an icon, iconRoom is 44,
        // the box is 300 - 24 - 44 = 232 wide and its centre moves 22 right.
        const float iconRoom = look.icon.empty() ? 0.0f : size.y * 0.55f;
        ui::Text* caption = Label(world, "Caption", *o, {0.5f, 0.5f}, {size.x - 24 - iconRoom, size.y - 8},
                                  {iconRoom * 0.5f, 2}, look.caption, look.fontSize, colour::kWhite,
                                  engine::TextAnchor::MiddleCenter, ButtonFont());
        caption->outline = true;
        caption->outlineColor = {0, 0, 0, 0.35f};
        caption->outlineDistance = {0, -2};
        // A long caption shrinks to fit its box, down to half the font size but not below 12: a
        // size of 30 may go to 15, a size of 20 only to 12. Keep fontSize at 12 or more so the
        // minimum does not pass the maximum.
        caption->resizeTextForBestFit = true;
        caption->resizeTextMaxSize = look.fontSize;
        caption->resizeTextMinSize = std::max(12, look.fontSize / 2);
    }
    // Comes last because StyleButton looks up the caption and icon by name; run earlier, it would
    // colour the face alone and the text would stay white.
    StyleButton(*o, look.style);
    return o;
}

// Also restyles a button that is already on screen: colours and pressability are overwritten,
// while the click handler and the caption's wording stay. Absent parts are skipped, so icon-only
// and caption-only buttons both work.
void StyleButton(GameObject& button, ButtonStyle style) {
    const Look look = LookOf(style);
    if (auto* face = button.GetComponent<ui::Image>()) face->color = look.face;
    if (auto* b = button.GetComponent<ui::Button>()) {
        // Follows the style both ways, so leaving Disabled makes the button pressable again. Code
        // that sets interactable itself must do so after this call.
        b->interactable = style != ButtonStyle::Disabled;
        b->colors.disabledColor = {1, 1, 1, 1};  // the Disabled style's own grey is the look
    }
    if (engine::Transform* caption = button.transform().Find("Caption"))
        if (auto* t = caption->gameObject().GetComponent<ui::Text>()) t->color = look.text;
    if (engine::Transform* icon = button.transform().Find("Icon"))
        if (auto* i = icon->gameObject().GetComponent<ui::Image>()) i->color = look.text;
}

GameObject* MakePanel(engine::World& world, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 size,
                      Vec2 offset, Vec4 fill) {
    GameObject* edge = Node(world, name, parent, anchor, size, offset);
    AddColour(*edge, {1, 1, 1, 0.16f}, 22)->raycastTarget = true;  // a panel catches the taps on it
    // Centred and 4 units smaller each way, the fill leaves a 2 unit rim of the edge showing. Its
    // corner radius is smaller by the same 2, 20 against 22, which keeps the rim even round the
    // corners.
    GameObject* inner = Node(world, "Fill", *edge, {0.5f, 0.5f}, size - Vec2(4, 4));
    AddColour(*inner, fill, 20);
    return edge;
}

GameObject* MakeWindow(engine::World& world, const std::string& name, GameObject& canvas, Vec2 size,
                       const std::string& title) {
    GameObject* window = Fill(world, name, canvas);
    AddColour(*Fill(world, "Dim", *window), colour::kDim)->raycastTarget = true;
    GameObject* panel = MakePanel(world, "Panel", *window, {0.5f, 0.5f}, size, {0, 0});
    // Fits inside the panel's rim: 4 narrower than the panel and 2 below its top.
    GameObject* bar = Node(world, "TitleBar", *panel, {0.5f, 1.0f}, {size.x - 4, 78}, {0, -2});
    AddColour(*bar, {0.98f, 0.45f, 0.12f, 1}, 20);
    // The bar is rounded at all four corners; this square strip along its bottom, 22 high against
    // a radius of 20, covers the lower curves so the bar ends in a straight line.
    GameObject* barLower = Node(world, "TitleBarEdge", *bar, {0.5f, 0.0f}, {size.x - 4, 22}, {0, 0});
    AddColour(*barLower, {0.98f, 0.45f, 0.12f, 1});
    ui::Text* t = Label(world, "Title", *bar, {0.5f, 0.5f}, {size.x - 160, 70}, {0, 0}, title, 40, colour::kWhite,
                        engine::TextAnchor::MiddleCenter, TitleFont());
    t->outline = true;
    t->outlineColor = {0.35f, 0.08f, 0.0f, 0.6f};
    t->outlineDistance = {0, -3};
    return window;
}

// The window must have a child "Panel", as MakeWindow gives it; the result of Find is dereferenced
// directly.
GameObject& WindowPanel(GameObject& window) { return window.transform().Find("Panel")->gameObject(); }

ui::Text* MakeCounter(engine::World& world, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                      const std::string& icon, const std::string& caption) {
    GameObject* pill = Node(world, name, parent, anchor, {210, 62}, offset);
    // A radius of 31 is half the height of 62, which makes the ends full half circles. The icon
    // spans x = 4 to 62, and the texts run from 66 to 206 of the 210 units.
    AddColour(*pill, {0.02f, 0.03f, 0.06f, 0.72f}, 31);
    Icon(world, "Icon", *pill, {0.0f, 0.5f}, {58, 58}, {4, 0}, icon);
    Label(world, "Caption", *pill, {0.0f, 1.0f}, {140, 22}, {66, -4}, caption, 16, colour::kMuted,
          engine::TextAnchor::UpperLeft, ButtonFont());
    // Shows "0" until the caller writes to the returned text. The pill itself is not returned; it
    // is the text's parent.
    return Label(world, "Value", *pill, {0.0f, 0.0f}, {140, 40}, {66, 4}, "0", 32, colour::kWhite,
                 engine::TextAnchor::LowerLeft, ButtonFont());
}

GameObject* MakeTitle(engine::World& world, GameObject& parent, Vec2 anchor, float width, Vec2 offset) {
    // The rest scales from the width: at 800 the title is 200 high and the name sits 16 right and
    // 4 up from the centre.
    const float height = width * 0.25f;
    GameObject* title = Node(world, "Title", parent, anchor, {width, height}, offset);
    AddImage(*Fill(world, "Slash", *title), "ui_title_slash");
    ui::Text* t = Label(world, "Name", *title, {0.5f, 0.5f}, {width * 0.9f, height * 0.8f}, {width * 0.02f, height * 0.02f},
                        "KORVANTA", static_cast<int>(height * 0.52f), colour::kWhite, engine::TextAnchor::MiddleCenter,
                        TitleFont());
    t->outline = true;
    t->outlineColor = {0.25f, 0.02f, 0.0f, 0.75f};
    t->outlineDistance = {3, -4};
    return title;
}

// --- scene pieces ------------------------------------------------------------------------

GameObject* MakeScreenCamera(engine::World& world, Vec4 background) {
    GameObject* o = world.CreateGameObject("_MenuCamera");
    o->tag = "MainCamera";
    auto* camera = o->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    return o;
}

GameObject* AddMusicPlayer(engine::World& world) {
    GameObject* o = world.CreateGameObject("SoundManager");
    auto* menu = o->AddComponent<engine::AudioSource>();
    menu->clip = ProceduralAssets::Clip("music_menu");
    menu->loop = true;
    menu->volume = 0.55f;
    auto* race = o->AddComponent<engine::AudioSource>();
    race->clip = ProceduralAssets::Clip("music_race");
    race->loop = true;
    // Keeps the race loop silent when the scene starts, so it does not play over the menu music.
    race->playOnAwake = false;
    race->volume = 0.5f;
    // The script is handed each source by field, because a lookup by type could not tell the two
    // apart.
    auto* player = o->AddComponent<game::SoundScript>();
    player->sakumaMuzons = menu;
    player->fonaMuzons = race;
    return o;
}

GameObject* MakeFocusRing(engine::World& world) {
    GameObject* canvasObject = world.CreateGameObject("_FocusCanvas");
    auto* canvas = canvasObject->AddComponent<ui::Canvas>();
    canvas->uiScaleMode = ui::ScaleMode::ConstantPixelSize;  // one unit per pixel: the ring follows screen rectangles
    canvas->sortingOrder = 80;
    canvasObject->AddComponent<ui::RectTransform>()->Stretch();
    GameObject* ring = world.CreateGameObject("FocusRing", &canvasObject->transform());
    // Anchored at the canvas's bottom left with a centred pivot, so the ring's position is the
    // pixel its centre sits on, counted from that corner.
    ring->AddComponent<ui::RectTransform>()->Set({0, 0}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    AddImage(*ring, "ui_focus_ring", {1.0f, 0.85f, 0.3f, 1});
    ring->SetActive(false);
    return ring;
}

}  // namespace content::screens
