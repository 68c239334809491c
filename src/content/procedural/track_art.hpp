#pragma once
// Artwork of the tracks, made in code: the racing line's strip and the start
// gantry's banners. Same data on every run.

#include "content/procedural/texture_data.hpp"

namespace content::textures {

/// The racing line: a soft-edged white band across u (alpha fades to the
/// edges) with two forward-pointing chevrons along v, tiling in v. Tinted by
/// its material.
TextureData RacingLine(int width = 64, int height = 128);

/// Dressed stone blocks in staggered courses with mortar joints, in light
/// neutral greys (walls take their colour from the vertex colours); tiles
/// both ways, four courses across its height.
TextureData Masonry(int size = 128);

/// The start gantry's banner: the game's name in white italic capitals on a
/// deep blue board with a speed stripe, chequered ends and a yellow rim.
TextureData Banner(int width = 512, int height = 128);

}  // namespace content::textures
