#pragma once
// Helpers the race screen's builders share: procedural pictures as UI
// sprites, and elements placed the way the builders read (anchor, size,
// position in reference units of a 1280 x 720 landscape screen).

#include <memory>
#include <string>

#include "engine/core/math.hpp"

namespace engine {
class GameObject;
class World;
namespace render {
class Texture;
}
namespace ui {
class Canvas;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace content {

/// The procedural texture `name` as a UI sprite, made once and shared; null
/// headless (nothing is drawn there, so no pixels are made).
std::shared_ptr<engine::render::Texture> UiSprite(const std::string& name);

/// A root canvas object `name` scaled from 1280 x 720 (half width, half height), drawn at `sortingOrder`.
engine::GameObject* RaceCanvas(engine::World& world, const std::string& name, int sortingOrder);

/// A child element centred (pivot 0.5) at `position` from `anchor` of its parent.
engine::GameObject* UiElement(engine::World& world, const std::string& name, engine::GameObject& parent,
                              engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position);

/// An image showing `sprite` (the procedural texture name; empty for a plain colour).
engine::ui::Image* UiPicture(engine::GameObject& o, const std::string& sprite, engine::Vec4 color = {1, 1, 1, 1});

/// A centred label.
engine::ui::Text* UiLabel(engine::GameObject& o, const std::string& text, int size, engine::Vec4 color,
                          bool bold = false);

}  // namespace content
