/*
 * Sets the rain's world rotation every frame from the car's speed and its parent's heading.
 */
#include "game/scenery/rain.hpp"

#include <cmath>

#include "engine/core/transform.hpp"
#include "game/progress/main.hpp"

namespace game {

engine::Quat rain::Tilt(float carSpeedKmh, float headingDegrees) {
    return engine::Euler(90.0f + 0.3f * carSpeedKmh, headingDegrees, 0.0f);
}

void rain::Update() {
    float heading = 0;
    if (const engine::Transform* holder = transform().parent()) {
        const engine::Vec3 f = holder->forward();
        // A holder facing straight up or down has no usable heading, so 0 is kept; facing +x gives
        // 90°.
        if (f.x * f.x + f.z * f.z > 1e-8f) heading = std::atan2(f.x, f.z) * engine::kRad2Deg;
    }
    transform().SetRotation(Tilt(Main::carSpeed, heading));
}

}  // namespace game
