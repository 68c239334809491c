#pragma once
// The house ads' pictures: the game's three cars on its tracks, drawn in code
// like the other UI pictures. "house_banner_1".."3" (600 x 500, shown at
// 300 x 250), "house_poster_1".."3" (1024 x 576) and "house_splash"
// (1024 x 576: the three cars at the start line). Each is made the first time
// it is asked for and kept.

#include <string>
#include <vector>

#include "content/procedural/texture_data.hpp"

namespace content::house_ads {

/// The picture called `name`; an empty one for a name that is not a house-ad picture.
const TextureData& Picture(const std::string& name);
std::vector<std::string> PictureNames();

/// Sets the engine's service artwork source: the house-ad pictures and the
/// game's UI pictures (trophies, medals, padlock), uploaded on first use.
void InstallServiceArtwork();

}  // namespace content::house_ads
