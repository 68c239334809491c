#pragma once
// SceneryBuilder: the objects beside the road, from the layout's scenery spots,
// in the track theme's look.
//
//   _Scenery
//     <material> x,z    static scenery merged per material, layer and 200 m
//                       patch (scenery_chunks.hpp): trees, rocks, bushes, props,
//                       fences and lamp posts on "Trees"; panel legs on
//                       "Obstacles"; landmarks, stands, buildings, towers and
//                       every light (unlit) on "Towers"; pools of lamp light
//                       (see-through) on "Other"
//     Stand<k>/Crowd<j> each grandstand's spectators in three groups, each with
//                       its clips ("idle", "cheer", "wave", "bounce") and a
//                       RandomCrowdAnimation
//     ArrowPanels x,z   chevron boards facing the cars, per patch, in one shared
//                       material scrolled by each patch's ArrowPanelAnimation
//     Turning<k>/Rotor  windmill sails, a turning sign, a big wheel or a wind
//                       turbine's blades; Rotate turns the rotor
//   _StartGantry        the beam over the line with the game's banner;
//                       Light0..Light4 face the grid
//   _Sky                the far backdrop all round and the sun (or moon),
//                       kept round the camera by a SkyBackdrop
//
// Everything stands on the drawn ground (TerrainField::HeightAt, or the road
// height on the verge) and reaches a little into it.

#include "content/tracks/scenery_chunks.hpp"
#include "content/tracks/terrain_field.hpp"
#include "content/tracks/track_layout.hpp"
#include "content/tracks/track_theme.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

/// Builds the scenery under `root` (and the gantry and sky at the top level),
/// with what `chunks` holds already (the fences) in its patches; returns the
/// triangles it draws.
int BuildScenery(engine::World& world, engine::GameObject& root, const TrackLayout& layout, const TrackTheme& theme,
                 const TerrainField& terrain, SceneryChunks& chunks);

}  // namespace content
