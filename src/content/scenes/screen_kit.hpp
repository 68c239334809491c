#pragma once
// The pieces the screens between races are built from: a canvas laid out for
// a 1280 × 720 landscape phone (scaled to any screen, matched half on width
// and half on height, so it reads the same from 800 × 480 to 1920 × 1080),
// elements by anchor and size, the game's fonts, its button faces and
// windows, the procedural pictures as sprites, and the music player.
//
// Every builder takes the parent first and returns the new object, so a scene
// builder reads like the screen's layout, top to bottom.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/render/font.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace engine {
class World;
}

namespace content::screens {

/// The reference size every screen is laid out for.
constexpr float kReferenceWidth = 1280;
constexpr float kReferenceHeight = 720;
/// The smallest canvas (at 800 × 480) is about 1239 × 743 units: keep within 1230 across.
constexpr float kSafeWidth = 1230;
/// Margin kept from the screen's edges.
constexpr float kEdge = 24;

// --- colours ---
namespace colour {
inline const engine::Vec4 kWhite{1, 1, 1, 1};
inline const engine::Vec4 kInk{0.07f, 0.08f, 0.11f, 1};
inline const engine::Vec4 kPanel{0.07f, 0.08f, 0.12f, 0.92f};
inline const engine::Vec4 kPanelEdge{0.98f, 0.45f, 0.12f, 1};
inline const engine::Vec4 kDim{0.0f, 0.0f, 0.02f, 0.62f};
inline const engine::Vec4 kMuted{0.70f, 0.74f, 0.82f, 1};
inline const engine::Vec4 kGold{1.0f, 0.80f, 0.25f, 1};
inline const engine::Vec4 kRed{0.86f, 0.16f, 0.12f, 1};
}  // namespace colour

enum class ButtonStyle {
    Primary,    ///< orange: play, race, buy, accept
    Secondary,  ///< steel blue: settings entries, links
    Danger,     ///< red: reset
    Success,    ///< green: select
    Dark,       ///< a dark glass button: back, close, icons
    Disabled,   ///< grey and not pressable (a buy button without the money)
};

/// Fonts: the title face (heavy italic), the button face (condensed bold) and the body face.
const std::shared_ptr<engine::render::Font>& TitleFont();
const std::shared_ptr<engine::render::Font>& ButtonFont();
const std::shared_ptr<engine::render::Font>& BodyFont();

/// A procedural texture (ProceduralAssets) as a sprite, made once per name.
/// Headless runs draw nothing: they get none, and no pixels are made.
std::shared_ptr<engine::render::Texture> Sprite(const std::string& name);

// --- layout ---
/// A root canvas for one piece of a screen, drawn in `sortingOrder`.
engine::GameObject* MakeCanvas(engine::World& world, const std::string& name, int sortingOrder);
/// A child element: anchored at `anchor` of the parent (0..1 each way), its
/// pivot at the same fraction of itself, `size` units, moved by `offset`.
engine::GameObject* Node(engine::World& world, const std::string& name, engine::GameObject& parent,
                         engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset = {0, 0});
/// A child stretched over the whole parent.
engine::GameObject* Fill(engine::World& world, const std::string& name, engine::GameObject& parent);

// --- graphics ---
engine::ui::Image* AddImage(engine::GameObject& o, const std::string& sprite, engine::Vec4 colour = colour::kWhite);
engine::ui::Image* AddColour(engine::GameObject& o, engine::Vec4 colour, float cornerRadius = 0);
engine::ui::Text* AddText(engine::GameObject& o, const std::string& text, int size, engine::Vec4 colour,
                          engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                          const std::shared_ptr<engine::render::Font>& font = nullptr);
/// A label element in one call (no raycasts: taps go through to what is behind).
engine::ui::Text* Label(engine::World& world, const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                        engine::Vec2 size, engine::Vec2 offset, const std::string& text, int fontSize,
                        engine::Vec4 colour = colour::kWhite, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                        const std::shared_ptr<engine::render::Font>& font = nullptr);
/// An icon element (no raycasts).
engine::ui::Image* Icon(engine::World& world, const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                        engine::Vec2 size, engine::Vec2 offset, const std::string& sprite,
                        engine::Vec4 colour = colour::kWhite);

// --- controls ---
struct ButtonLook {
    std::string caption;            ///< text on the button ("" for an icon button)
    std::string icon;               ///< sprite drawn left of the caption, or centred alone
    ButtonStyle style = ButtonStyle::Secondary;
    bool round = false;             ///< a round face (icon buttons)
    int fontSize = 30;
};
/// A button element with its face, icon and caption; `onClick` runs on a click.
engine::GameObject* MakeButton(engine::World& world, const std::string& name, engine::GameObject& parent,
                               engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset, const ButtonLook& look,
                               std::function<void()> onClick = {});
/// Changes a button's look to `style` (the Disabled style also stops it being pressed).
void StyleButton(engine::GameObject& button, ButtonStyle style);

/// A modal window: a dimmed full-screen backdrop that catches every tap, and
/// a panel of `size` in its centre with a title bar. Returns the window (the
/// object to show and hide); the panel is its child "Panel".
engine::GameObject* MakeWindow(engine::World& world, const std::string& name, engine::GameObject& canvas,
                               engine::Vec2 size, const std::string& title);
/// The panel of a window made by MakeWindow.
engine::GameObject& WindowPanel(engine::GameObject& window);
/// A dark rounded panel with a thin bright edge.
engine::GameObject* MakePanel(engine::World& world, const std::string& name, engine::GameObject& parent,
                              engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset,
                              engine::Vec4 fill = colour::kPanel);
/// A pill with an icon and a number (money, points, score); returns the number's text.
engine::ui::Text* MakeCounter(engine::World& world, const std::string& name, engine::GameObject& parent,
                              engine::Vec2 anchor, engine::Vec2 offset, const std::string& icon,
                              const std::string& caption);
/// The game's title ("KORVANTA" over the racing slash), `width` units wide.
engine::GameObject* MakeTitle(engine::World& world, engine::GameObject& parent, engine::Vec2 anchor, float width,
                              engine::Vec2 offset);

// --- scene pieces ---
/// The camera of a screen without a 3D world (clears to a dark colour).
engine::GameObject* MakeScreenCamera(engine::World& world, engine::Vec4 background = {0.03f, 0.04f, 0.07f, 1});
/// The game's music player: the first one made survives every later scene
/// and plays the menu music; the copies of later scenes remove themselves.
engine::GameObject* AddMusicPlayer(engine::World& world);
/// The canvas with the keyboard's highlight ring, above every other canvas.
engine::GameObject* MakeFocusRing(engine::World& world);

}  // namespace content::screens
