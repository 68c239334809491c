/*
 * Puts a chase camera on the track scene's camera object, which stays idle until the grid camera
 * has a target and the race has started, then trails that target each late update.
 */
#include "content/scenes/stand_in_driving.hpp"

#include <cmath>

#include "content/scenes/grid_view_camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "velmora/race/race_manager.hpp"

namespace content {

void AddStandInDriving(engine::World& world) {
    if (engine::GameObject* camera = world.Find("_GameCamera"))
        if (!camera->GetComponent<StandInChaseCamera>()) camera->AddComponent<StandInChaseCamera>();
}

void StandInChaseCamera::LateUpdate() {
    auto* grid = GetComponent<GridViewCamera>();
    engine::Transform* target = grid ? grid->targetVehicle.Get() : nullptr;
    if (!target) return;
    // Latched, so the search for the manager stops once the race is on.
    if (!following_) {
        auto* manager = world().FindObjectOfType<Velmora::Race_Manager>();
        if (!manager || !manager->IsRaceStarted) return;  // the grid view until the start
        following_ = true;
    }
    engine::Vec3 forward = engine::Normalized(engine::ProjectOnPlane(target->forward(), engine::vec3::up));
    if (forward == engine::Vec3(0)) forward = engine::vec3::forward;
    const engine::Vec3 wanted = target->position() - forward * distance + engine::vec3::up * height;
    // Eases alike at any frame rate: at stiffness 5, one 0.1 s frame closes 1 - e^-0.5, about 39 %
    // of the gap, as do two of 0.05 s.
    const float blend = 1.0f - std::exp(-stiffness * engine::Time::deltaTime());
    engine::Transform& t = transform();
    t.SetPosition(engine::Lerp(t.position(), wanted, blend));
    t.LookAt(target->position() + forward * 3.0f + engine::vec3::up * 0.8f);
}

}  // namespace content
