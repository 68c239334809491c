#include "content/scenes/autopilot.hpp"

#include <limits>

#include "carvex/car_controller.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "velmora/ai/velmora_racer_pro_ai.hpp"
#include "velmora/carvex/carvex20_ai_controller.hpp"
#include "velmora/race/race_manager.hpp"

namespace content {
namespace {

/// Index of the waypoint the car should head for: the nearest one, or the one
/// after it when the nearest already lies behind the car.
int WaypointAhead(engine::World& world, const engine::Transform& car) {
    engine::GameObject* managerObject = world.Find("_RaceManager");
    auto* manager = managerObject ? managerObject->GetComponent<Velmora::Race_Manager>() : nullptr;
    engine::GameObject* container = manager ? manager->Waypoints.Get() : nullptr;
    if (!container) return 0;
    // The same list, in the same order, as the driver builds for itself.
    std::vector<engine::Transform*> points;
    container->transform().ForEachDescendant([&](engine::Transform& t) {
        if (t.gameObject().activeInHierarchy()) points.push_back(&t);
    });
    if (points.empty()) return 0;
    int nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < points.size(); ++i) {
        const float d = engine::Distance(points[i]->position(), car.position());
        if (d < best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    if (car.InverseTransformPoint(points[nearest]->position()).z < 0)
        nearest = (nearest + 1) % static_cast<int>(points.size());
    return nearest;
}

}  // namespace

bool EngageAutopilot(engine::World& world) {
    engine::GameObject* car = world.FindWithTag("Player");
    if (!car) return false;
    auto* driver = car->GetComponent<Velmora::Velmora_Racer_Pro_AI>();
    auto* adapter = car->GetComponent<Velmora::Carvex20_AIController>();
    if (!driver || !adapter) {
        engine::Log::Warning("Autopilot: the player's car carries no computer driver");
        return false;
    }
    if (driver->enabled() && adapter->enabled()) return true;
    // Any other controller would answer the car's input requests first.
    for (Carvex::CarController* c : car->GetComponents<Carvex::CarController>())
        if (c != adapter) c->SetEnabled(false);
    driver->currentWaypoint = WaypointAhead(world, car->transform());
    driver->WillReCalculate = true;
    adapter->SetEnabled(true);
    driver->SetEnabled(true);
    engine::Log::Message("Autopilot: the computer drives " + car->name);
    return true;
}

bool AutopilotEngaged(engine::World& world) {
    engine::GameObject* car = world.FindWithTag("Player");
    if (!car) return false;
    auto* driver = car->GetComponent<Velmora::Velmora_Racer_Pro_AI>();
    auto* adapter = car->GetComponent<Velmora::Carvex20_AIController>();
    return driver && adapter && driver->enabled() && adapter->enabled();
}

}  // namespace content
