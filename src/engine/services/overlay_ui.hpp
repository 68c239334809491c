#pragma once
// Small builders for the local providers' overlays: a canvas of their own
// above every game screen (kept across scene loads), panels, labels,
// pictures and buttons. Internal to src/engine/services.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::services::overlay {

/// Canvas orders: the overlays draw above every game screen, the consent form above the ads.
constexpr int kBannerOrder = 30000;
constexpr int kFullScreenOrder = 31000;
constexpr int kConsentOrder = 32000;

/// A root canvas scaled from 1280 x 720 (`matchHeight` 0.5 blends width and height).
GameObject* MakeCanvas(World& world, const std::string& name, int sortingOrder, float matchHeight = 0.5f);
/// A child element: anchors collapsed to `anchor`, pivot at its centre unless given.
GameObject* Element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 position,
                    Vec2 pivot = {0.5f, 0.5f});
/// A child stretched over the whole parent (with `inset` canvas units of margin).
GameObject* Fill(GameObject& parent, const std::string& name, float inset = 0);
ui::Image* Panel(GameObject& object, Vec4 color, float cornerRadius = 0, bool catchesPointers = true);
/// A picture; a plain `fallback` panel when there is no texture.
ui::Image* Picture(GameObject& object, std::shared_ptr<render::Texture> texture, Vec4 fallback, bool catchesPointers = false);
ui::Text* Label(GameObject& object, const std::string& text, int size, Vec4 color, TextAnchor alignment,
                bool bold = false);
/// A rounded button with a centred label.
ui::Button* MakeButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 anchor,
                       Vec2 size, Vec2 position, Vec4 color, std::function<void()> onClick, int fontSize = 24);

/// Colours the overlays share.
namespace colors {
inline constexpr Vec4 kScrim{0.02f, 0.03f, 0.06f, 0.86f};
inline constexpr Vec4 kPanel{0.09f, 0.11f, 0.17f, 0.98f};
inline constexpr Vec4 kText{0.95f, 0.96f, 0.98f, 1};
inline constexpr Vec4 kMuted{0.66f, 0.70f, 0.78f, 1};
inline constexpr Vec4 kAccent{0.98f, 0.72f, 0.10f, 1};
inline constexpr Vec4 kGo{0.16f, 0.62f, 0.30f, 1};
inline constexpr Vec4 kStop{0.42f, 0.45f, 0.52f, 1};
}  // namespace colors

}  // namespace engine::services::overlay
