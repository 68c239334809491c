/*
 * Times how long the car stays off its wheels and sets a shared reset flag, with startTimer1
 * remembering that the car was once slow.
 */
#include "game/controls/reset_my_car.hpp"

#include "carvex/car_dynamics.hpp"
#include "carvex/drivetrain.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

void ResetMyCar::Start() {
    if (!cardynamics) cardynamics = GetComponent<Carvex::CarDynamics>();
}

void ResetMyCar::Update() {
    Carvex::CarDynamics* dynamics = cardynamics.Get();
    if (!dynamics) return;
    if (dynamics->AllWheelsGrounded()) {
        startTimer1 = false;
        timer1 = 0;
        return;
    }
    auto* body = GetComponent<engine::Rigidbody>();
    const engine::Vec3 v = body ? body->velocity() : engine::Vec3(0);
    // Compares the squared speed with 1, which needs no square root; a car without a Rigidbody
    // counts as standing still.
    if (v.x * v.x + v.y * v.y + v.z * v.z <= 1) {
        startTimer1 = true;
    } else if (!startTimer1) {
        timer1 = 0;
        return;
    }
    timer1 += engine::Time::deltaTime();
    if (timer1 >= kResetSeconds) {
        MainVariables::resetCar = true;
        // Clearing both means another request needs a new slow moment and the full wait again.
        timer1 = 0;
        startTimer1 = false;
    }
}

}  // namespace game
