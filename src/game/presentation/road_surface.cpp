/*
 * Searches the world afresh on each call and caches nothing itself.
 */
#include "game/presentation/road_surface.hpp"

#include "engine/core/world.hpp"

namespace game {

RoadSurface* RoadSurface::Of(engine::World& world) { return world.FindObjectOfType<RoadSurface>(); }

}  // namespace game
