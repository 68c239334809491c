#pragma once
// Where the local providers' overlays get their pictures. The engine makes
// no artwork; the content layer sets a source that returns the game's own
// pictures by name (house-ad posters of our cars and tracks, trophies,
// padlocks). Without a source, or for a name it does not know, the overlays
// draw plain colour panels instead.
//
// Names asked for: "house_banner_1".."house_banner_3" (300 x 250),
// "house_poster_1".."house_poster_3" (16:9), "house_splash" (16:9),
// "ui_cup_gold", "ui_lock", "ui_medal_silver" (square icons).

#include <functional>
#include <memory>
#include <string>

#include "engine/render/texture.hpp"

namespace engine::services {

using ArtworkSource = std::function<std::shared_ptr<render::Texture>(const std::string& name)>;

void SetArtworkSource(ArtworkSource source);
/// The picture called `name`, or nullptr.
std::shared_ptr<render::Texture> Artwork(const std::string& name);

}  // namespace engine::services
