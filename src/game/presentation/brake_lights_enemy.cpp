/*
 * Turns the brake key of the controller now driving the car into a glow level, kept in
 * intensityValue between physics steps and written to the material.
 */
#include "game/presentation/brake_lights_enemy.hpp"

#include <algorithm>

#include "carvex/car_controller.hpp"
#include "carvex/car_dynamics.hpp"
#include "carvex/drivetrain.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/material.hpp"

namespace game {

void BrakeLightsEnemy::Awake() {
    carController = GetComponent<Carvex::CarController>();
    if (brakeLights) startValue = brakeLights->GetFloat("_Intensity", 0.0f);
}

bool BrakeLightsEnemy::Braking() {
    Carvex::CarController* c = carController.Get();
    if (!c || !c->isActiveAndEnabled()) {
        auto* dynamics = GetComponent<Carvex::CarDynamics>();
        c = dynamics ? dynamics->activeController() : nullptr;
    }
    return c && c->brakeKey;
}

void BrakeLightsEnemy::FixedUpdate() {
    if (!brakeLights) return;
    const float dt = world().time.fixedDeltaTime;
    if (Braking()) {
        if (intensityValue < startValue + 1.0f) {
            delay = 0;
            // The limit is tested before the step is added, so the level can pass it: with a
            // resting glow of 0.5 and steps of 0.02 s it goes 0, 1, 2 and stops.
            intensityValue += dt / 0.02f;
            brakeLights->SetFloat("_Intensity", intensityValue);
        }
    } else if (intensityValue > startValue) {
        // Counted in tenths of a second: a 0.02 s step adds 0.2, so the sum passes 4 after about
        // 0.4 s.
        delay += dt / 0.1f;
        if (delay > 4.0f) intensityValue -= dt / 0.1f;
        // The last step may fall below the resting glow; the lamp never goes darker than unlit.
        brakeLights->SetFloat("_Intensity", std::max(intensityValue, startValue));
    }
}

}  // namespace game
