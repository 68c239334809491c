/*
 * Turns a CarDef into a tree of game objects: a root with the rigid body and driving components, a
 * child for the chassis colliders and four wheel children. One build scope spans the whole
 * function, so fields may be set after AddComponent and still be ready when the components wake.
 */
#include "carvex/car_factory.hpp"

#include "carvex/car_controller.hpp"
#include "carvex/car_dynamics.hpp"
#include "carvex/drivetrain.hpp"
#include "carvex/wheel.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace Carvex {

engine::GameObject* CreateCar(engine::World& world, const CarDef& def, const engine::Vec3& position,
                              const engine::Quat& rotation, const CarOptions& options) {
    engine::BuildScope scope(world);
    engine::GameObject* car = world.CreateGameObject(def.name);
    car->layer = options.layer;
    car->transform().SetPositionAndRotation(position, rotation);

    engine::GameObject* body = world.CreateGameObject("Body", &car->transform());
    body->layer = options.layer;
    body->transform().SetLocalPosition(def.bodyCenter);
    const engine::Vec3 size = def.bodySize;
    auto* box = body->AddComponent<engine::BoxCollider>();
    box->material.friction = 0.3f;  // bodywork scrapes along walls
    // Splits the height into two stacked boxes. With size.y 1.2 and hullHeight 0.7, the hull spans
    // -0.6 to 0.1 and the cabin 0.1 to 0.6. Hull height must stay below size.y, and twice each
    // inset below its side, or the cabin has no positive size.
    if (def.hullHeight > 0) {
        const float bottom = -0.5f * size.y;
        box->size = {size.x, def.hullHeight, size.z};
        box->center = {0, bottom + 0.5f * def.hullHeight, 0};
        auto* cabin = body->AddComponent<engine::BoxCollider>();
        cabin->material.friction = box->material.friction;
        const float cabinHeight = size.y - def.hullHeight;
        cabin->size = {size.x - 2 * def.cabinInsetSide, cabinHeight, size.z - 2 * def.cabinInsetEnds};
        cabin->center = {0, bottom + def.hullHeight + 0.5f * cabinHeight, 0};
    } else {
        box->size = size;
    }

    auto* rb = car->AddComponent<engine::Rigidbody>();
    rb->mass = def.mass;
    rb->drag = 0.0f;  // the air is CarDynamics' job
    rb->angularDrag = 0.1f;
    rb->canSleep = false;
    rb->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
    rb->SetCenterOfMass(def.centerOfMass);

    auto* drivetrain = car->AddComponent<Drivetrain>();
    drivetrain->engine = def.engine;
    drivetrain->gearbox = def.gearbox;
    // Drivetrain::Step tests this flag, not the one inside gearbox.
    drivetrain->automatic = def.gearbox.automatic;

    // Index order must match kWheelNames: 0 and 1 are front, even is left, so 2 is RL.
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const bool left = i % 2 == 0;
        const AxleDef& axle = front ? def.front : def.rear;
        engine::GameObject* wo = world.CreateGameObject(kWheelNames[i], &car->transform());
        wo->layer = options.layer;
        auto* wheel = wo->AddComponent<Wheel>();
        wheel->axle = axle;
        wheel->left = left;
        wheel->mountPoint = {(left ? -0.5f : 0.5f) * axle.track, axle.height, axle.offset};
        // Starts the wheel at full droop: height 0.6 with travel 0.2 puts it at 0.4, while
        // mountPoint stays at 0.6.
        wo->transform().SetLocalPosition(wheel->mountPoint - engine::vec3::up * axle.suspensionTravel);
    }

    auto* dynamics = car->AddComponent<CarDynamics>();
    dynamics->def = def;
    if (options.addController) car->AddComponent<CarController>();
    return car;
}

}  // namespace Carvex
