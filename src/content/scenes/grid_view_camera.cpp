/*
 * Records the transform to follow without moving the view.
 */
#include "content/scenes/grid_view_camera.hpp"

#include "engine/core/transform.hpp"

namespace content {

void GridViewCamera::SetTargetVehicle(engine::Transform* target) { targetVehicle = target; }

}  // namespace content
