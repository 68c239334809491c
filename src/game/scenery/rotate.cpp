/*
 * Turns the object in proportion to frame time: 40 gives 0.8° in 0.02 s.
 */
#include "game/scenery/rotate.hpp"

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace game {

void Rotate::Update() { transform().Rotate(engine::Vec3{0, 0, -1}, turnSpeed * engine::Time::deltaTime()); }

}  // namespace game
