#pragma once
// Artwork of the tracks, made in code: the racing line's strip and the start
// gantry's banners. Same data on every run.

#include "content/procedural/texture_data.hpp"

namespace content::textures {

/// The racing line: a soft-edged white band across u (alpha fades to the
/// edges) with two forward-pointing chevrons along v, tiling in v. Tinted by
/// its material.
TextureData RacingLine(int width = 64, int height = 128);

}  // namespace content::textures
