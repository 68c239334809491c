/*
 * Switches the camera on the same object to orthographic transparency sorting once, at start;
 * without a camera it logs a warning and changes nothing.
 */
#include "game/scenery/force_orthographic_sort_mode.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"

namespace game {

void ForceOrthographicSortMode::Start() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) {
        engine::Log::Warning("Scenery: ForceOrthographicSortMode on \"" + name() + "\" has no camera to set");
        return;
    }
    camera->transparencySortMode = engine::TransparencySortMode::Orthographic;
}

}  // namespace game
