#pragma once
// Building blocks of the race screen's canvases (the HUD, the results, the
// fade): canvas roots, placed elements, texts and pictures, and the HUD
// pictures of ProceduralAssets as textures for the canvas and the GUI.

#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/text_mesh.hpp"

namespace engine {
class GameObject;
class World;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace content::race_screen {

/// Reference size of the race screen's canvases (a landscape phone).
constexpr float kRaceScreenWidth = 1280, kRaceScreenHeight = 720;
/// Margin kept free along the screen's edges, reference pixels.
constexpr float kRaceScreenMargin = 16;

/// The picture `name` of ProceduralAssets as a texture, made once (a plain
/// white texture headless, where nothing is drawn).
std::shared_ptr<engine::render::Texture> UiTexture(const std::string& name);

/// A root canvas object scaled from the reference size, drawn at `sortingOrder`.
engine::GameObject* RaceCanvas(engine::World& world, const std::string& name, int sortingOrder);

/// A child element: anchored at `anchor` (fractions of the parent), pivot
/// `pivot`, `size` and `position` in reference pixels.
engine::GameObject* Element(engine::World& world, const std::string& name, engine::GameObject& parent,
                            engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 size, engine::Vec2 position);
/// A child element centred on its anchor.
inline engine::GameObject* Element(engine::World& world, const std::string& name, engine::GameObject& parent,
                                   engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position) {
    return Element(world, name, parent, anchor, {0.5f, 0.5f}, size, position);
}
/// A child element stretched over its parent.
engine::GameObject* Filled(engine::World& world, const std::string& name, engine::GameObject& parent);

/// A picture (or, with an empty name, a plain colour) filling the object's rectangle.
engine::ui::Image* Picture(engine::GameObject& o, const std::string& texture, engine::Vec4 tint = {1, 1, 1, 1});

struct TextLook {
    int size = 24;
    engine::Vec4 color{1, 1, 1, 1};
    bool bold = false;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    bool outline = false;
};
/// A text filling the object's rectangle; it never catches pointers.
engine::ui::Text* Caption(engine::GameObject& o, const std::string& text, const TextLook& look);

}  // namespace content::race_screen
