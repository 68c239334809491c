#pragma once
// SceneryBuilder: the objects beside the road, from the layout's scenery spots.
//
//   _Scenery
//     Static           trees, rocks, buildings, lamp posts, stands, panel legs,
//                      tower bodies: one vertex-coloured mesh
//     Glow             lamp heads and lit windows (unlit)
//     LightPools       soft pools of lamp light on the road (night only)
//     Stand<k>/Crowd   each grandstand's spectators, one mesh per stand
//     ArrowPanel<k>    chevron boards facing the cars, one material each (they scroll)
//     Turning<k>/Rotor windmill sails, a turning sign or a big wheel; the rotor
//                      turns about its own z axis
//   _StartGantry       the beam over the line; Light0..Light4 face the grid
//
// Everything stands on the drawn ground (TerrainField::HeightAt, or the road
// height on the verge) and reaches a little into it.

#include "content/tracks/terrain_field.hpp"
#include "content/tracks/track_layout.hpp"
#include "content/tracks/track_theme.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

/// Builds the scenery under `root`; returns the triangles it draws.
int BuildScenery(engine::World& world, engine::GameObject& root, const TrackLayout& layout, const TrackTheme& theme,
                 const TerrainField& terrain);

}  // namespace content
