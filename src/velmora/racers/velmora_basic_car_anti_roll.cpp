/*
 * Turns the difference between two wheels' spring extensions into forces on the car's body.
 * AddToAxles creates and wires the bars; after that each bar's FixedUpdate measures both wheels
 * with Travel and pushes at their suspension mounts. No state is carried from step to step, so a
 * wheel that lifts or lands changes the forces in the very next step.
 */
#include "velmora/racers/velmora_basic_car_anti_roll.hpp"

#include <glm/glm.hpp>

#include "carvex/wheel.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/rigidbody.hpp"

namespace Velmora {
namespace {

/// The top of the wheel's suspension (its mount on the car), in world space.
engine::Vec3 MountPosition(const Carvex::Wheel& wheel) {
    // The mount point is given in the parent's local space; a wheel without a parent falls back to
    // its own position.
    const engine::Transform* car = wheel.transform().parent();
    return car ? car->TransformPoint(wheel.mountPoint) : wheel.transform().position();
}

engine::Vec3 UpOf(const Carvex::Wheel& wheel) {
    const engine::Transform* car = wheel.transform().parent();
    return car ? car->up() : wheel.transform().up();
}

}  // namespace

float Velmora_BasicCar_AntiRoll::Travel(const Carvex::Wheel& wheel) {
    // The early return also keeps a zero suspension travel out of the division below.
    if (!wheel.isGrounded() || wheel.suspensionTravel() <= 0) return 1.0f;
    // Height of the ground contact below the top of the suspension, less the
    // wheel's radius: how far the spring is extended.
    const float h = glm::dot(wheel.contactPoint() - MountPosition(wheel), UpOf(wheel));
    // With the contact 0.5 below the mount, h is -0.5; a radius of 0.3 and a travel of 0.4 then
    // give (0.5 - 0.3) / 0.4 = 0.5.
    return (-h - wheel.radius()) / wheel.suspensionTravel();
}

void Velmora_BasicCar_AntiRoll::FixedUpdate() {
    const Carvex::Wheel* left = WheelLeft.Get();
    const Carvex::Wheel* right = WheelRight.Get();
    auto* body = GetComponent<engine::Rigidbody>();
    if (!left || !right || !body) return;
    const bool leftDown = left->isGrounded(), rightDown = right->isGrounded();
    if (!leftDown && !rightDown) return;
    // Left 0.8 and right 0.3 at 5000 give 2500: down on the left, up on the right. An airborne
    // wheel counts as 1 but gets no force itself.
    const float force = (Travel(*left) - Travel(*right)) * AntiRoll;
    if (leftDown) body->AddForceAtPosition(-UpOf(*left) * force, MountPosition(*left));
    if (rightDown) body->AddForceAtPosition(UpOf(*right) * force, MountPosition(*right));
}

// Each call adds new bars, so a second call on the same car would double the force.
void Velmora_BasicCar_AntiRoll::AddToAxles(engine::GameObject& car, float antiRoll) {
    const char* axles[2][2] = {{"Wheel FL", "Wheel FR"}, {"Wheel RL", "Wheel RR"}};
    for (const auto& axle : axles) {
        engine::Transform* l = car.transform().Find(axle[0]);
        engine::Transform* r = car.transform().Find(axle[1]);
        auto* left = l ? l->gameObject().GetComponent<Carvex::Wheel>() : nullptr;
        auto* right = r ? r->gameObject().GetComponent<Carvex::Wheel>() : nullptr;
        if (!left || !right) continue;
        auto* bar = car.AddComponent<Velmora_BasicCar_AntiRoll>();
        bar->AntiRoll = antiRoll;
        bar->WheelLeft = left;
        bar->WheelRight = right;
    }
}

}  // namespace Velmora
