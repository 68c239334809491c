/*
 * Builds a table of distances indexed by layer number and hands it to the camera once, so changing
 * a field after Start has no effect until the table is assigned again.
 */
#include "game/scenery/layer_culling.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"

namespace game {

std::array<float, 32> LayerCulling::Distances() const {
    // The braces zero all 32 entries, so layers not assigned below have no limit.
    std::array<float, 32> d{};
    d[2] = IgnoreRaycast;
    d[9] = TreesDistance;
    d[10] = RoadDistance;
    d[11] = CarDistance;
    d[13] = ObstacleDistance;
    d[14] = TowerDistance;
    d[15] = ForestDistance;
    d[20] = OtherDistance;
    d[21] = ColliderDistance;
    return d;
}

void LayerCulling::Start() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) {
        engine::Log::Warning("Scenery: LayerCulling on \"" + name() + "\" has no camera to set");
        return;
    }
    camera->layerCullDistances = Distances();
}

}  // namespace game
