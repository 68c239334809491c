#pragma once
// Track and terrain surfaces, made in code. All of them repeat seamlessly in
// both directions (the arrow panel only left-right) and come out the same on
// every run (fixed seeds). Sizes are powers of two.

#include "content/procedural/texture_data.hpp"

namespace content::textures {

/// Dark grey road surface with fine grain, light stones and worn patches.
TextureData Asphalt(int size = 256);
/// Meadow grass: dark and light tufts and blades.
TextureData Grass(int size = 256);
/// Warm sand with wind ripples.
TextureData Sand(int size = 256);
/// Snow with soft blue shadows and glints.
TextureData Snow(int size = 256);
/// Loose stones of many shades with dark gaps.
TextureData Gravel(int size = 256);
/// Brown earth with pebbles and tyre-worn streaks.
TextureData Dirt(int size = 256);
/// Kerb blocks along x in two colours (two of each across; red and white by
/// default), shaded as a raised edge along y.
TextureData Kerb(int width = 256, int height = 64, unsigned colourA = 0xC8201E, unsigned colourB = 0xF2F0EA);
/// Black and white squares, 8 across (finish line).
TextureData Checker(int size = 256);
/// The white bracket of one grid box painted on `asphalt` (a tiling square texture).
TextureData StartGrid(const TextureData& asphalt);
/// Yellow chevrons on black pointing right (+x); scroll its texture offset in x.
TextureData ArrowPanel(int width = 256, int height = 128);

}  // namespace content::textures
