#pragma once
// The look of a track by its theme: ground and run-off surfaces, sky, fog,
// sunlight, terrain relief and the colours of the scenery. One table, so a
// new theme is one entry.

#include <string>

#include "content/tracks/track_def.hpp"
#include "engine/core/math.hpp"

namespace content {

enum class TreeStyle { Broadleaf, Conifer, SnowConifer, Palm, Cactus };

struct TrackTheme {
    std::string groundTexture = "grass";     ///< procedural texture of the terrain
    std::string shoulderTexture = "grass";   ///< run-off between the road edge and the barrier
    engine::Vec4 groundTint{1, 1, 1, 1};
    engine::Vec4 shoulderTint{1, 1, 1, 1};
    float groundTileMetres = 12;             ///< one texture repeat on the terrain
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
    float sunYawDegrees = 35;
    float hillHeight = 6;                    ///< relief of the land away from the road, metres
    bool sea = false;                        ///< a water plane where the land falls away
    TreeStyle trees = TreeStyle::Broadleaf;
    engine::Vec4 foliage{0.20f, 0.45f, 0.16f, 1};
    engine::Vec4 foliageAlt{0.30f, 0.52f, 0.18f, 1};
    engine::Vec4 trunk{0.40f, 0.28f, 0.16f, 1};
    engine::Vec4 rock{0.52f, 0.50f, 0.47f, 1};
    /// Retaining walls, bridge decks and piers.
    engine::Vec4 masonry{0.66f, 0.65f, 0.62f, 1};
    bool night = false;
};

/// The theme's look, adjusted by the track's environment (night, rain, fog).
TrackTheme ThemeFor(const TrackDef& def);

}  // namespace content
