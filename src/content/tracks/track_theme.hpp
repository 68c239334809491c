#pragma once
// The look of a track by its theme: ground and run-off surfaces, the road's
// paint, sky, fog, sunlight and the time of day, terrain relief, the colours
// of trees, rocks, walls and barriers, the dressing scattered beside the road
// and the far backdrop. One table entry per theme, so a new theme is one
// entry; each of the nine tracks has a theme of its own.

#include <string>
#include <vector>

#include "content/tracks/track_def.hpp"
#include "engine/core/math.hpp"

namespace content {

enum class TreeStyle { Broadleaf, Conifer, SnowConifer, Palm, Cactus, Cypress, DwarfPine };

/// Small things scattered beside the road, besides trees and rocks.
enum class PropKind { None, HayBale, Bush, Umbrella, BeachHut, Shrub, SnowPole, Snowman, Billboard, LogPile, Stump,
                      VineRow, Barrel, Cairn, Heather };

/// A run of fence or wall along the road, just past the verge.
enum class FenceStyle { None, Wooden, DryStone, SnowFence };

/// What stands on the horizon all round.
enum class Backdrop { None, Hills, Peaks, Mesas, Skyline, Ridges };

/// One kind of thing scattered beside the road and its share of the scenery count.
struct ScatterShare {
    enum class Kind { Tree, Rock, Building, Prop } kind = Kind::Tree;
    float share = 1;
    PropKind prop = PropKind::None;
    float nearMetres = 3, farMetres = 60;  ///< how far past the barrier
};

struct TrackTheme {
    std::string name = "countryside";
    std::string timeOfDay = "morning";     ///< for logs and the track picture's caption

    // --- ground and road ---
    std::string groundTexture = "grass";     ///< procedural texture of the terrain
    std::string shoulderTexture = "grass";   ///< run-off between the road edge and the barrier
    std::string kerbTexture = "kerb";        ///< kerb paint (kerb, kerb_blue, kerb_yellow, kerb_green)
    engine::Vec4 groundTint{1, 1, 1, 1};
    engine::Vec4 shoulderTint{1, 1, 1, 1};
    engine::Vec4 asphaltTint{1, 1, 1, 1};
    float groundTileMetres = 12;             ///< one texture repeat on the terrain

    // --- sky and light ---
    engine::Vec3 skyHorizon{0.72f, 0.80f, 0.88f};
    engine::Vec3 skyZenith{0.25f, 0.45f, 0.78f};
    engine::Vec3 skyGround{0.42f, 0.48f, 0.35f};
    engine::Vec3 fogColor{0.70f, 0.78f, 0.86f};
    float fogStart = 120;                    ///< metres
    float fogEnd = 650;
    engine::Vec3 ambient{0.42f, 0.44f, 0.48f};
    engine::Vec3 sunColor{1.0f, 0.96f, 0.88f};
    float sunIntensity = 1.0f;
    float sunPitchDegrees = 50;              ///< sun height above the horizon
    float sunYawDegrees = 35;                ///< where the light comes from, clockwise from +z
    /// The sun (or moon) drawn in the sky: its colour, 0 alpha for none.
    engine::Vec4 sunDisc{1.0f, 0.97f, 0.88f, 1};
    float sunDiscDegrees = 3.0f;             ///< apparent diameter

    // --- land ---
    float hillHeight = 6;                    ///< relief of the land away from the road, metres
    bool sea = false;                        ///< a water plane where the land falls away
    engine::Vec4 seaColor{0.10f, 0.34f, 0.52f, 1};
    Backdrop backdrop = Backdrop::Hills;
    engine::Vec4 backdropColor{0.45f, 0.55f, 0.50f, 1};
    float backdropHeight = 60;               ///< tallest point, metres at its distance

    // --- what grows and stands ---
    TreeStyle trees = TreeStyle::Broadleaf;
    TreeStyle secondTrees = TreeStyle::Broadleaf;  ///< a second style some trees take
    float secondTreeShare = 0;
    engine::Vec4 foliage{0.20f, 0.45f, 0.16f, 1};
    engine::Vec4 foliageAlt{0.30f, 0.52f, 0.18f, 1};
    engine::Vec4 trunk{0.40f, 0.28f, 0.16f, 1};
    engine::Vec4 rock{0.52f, 0.50f, 0.47f, 1};
    /// Retaining walls, fences of stone, the landmark's stonework.
    engine::Vec4 masonry{0.66f, 0.65f, 0.62f, 1};
    /// Barrier paint: three colours in turn along the road, and the accent at corners.
    engine::Vec4 barrier[3] = {{0.08f, 0.08f, 0.09f, 1}, {0.92f, 0.92f, 0.92f, 1}, {0.08f, 0.08f, 0.09f, 1}};
    engine::Vec4 barrierAccent{0.82f, 0.12f, 0.10f, 1};
    std::vector<ScatterShare> scatter;       ///< what the scenery count is made of (shares add to 1)
    FenceStyle fence = FenceStyle::None;
    bool night = false;
};

/// The theme's look, adjusted by the track's environment (night, rain, fog).
TrackTheme ThemeFor(const TrackDef& def);

}  // namespace content
