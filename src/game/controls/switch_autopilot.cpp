#include "game/controls/switch_autopilot.hpp"

#include <limits>
#include <vector>

#include "carvex/car_controller.hpp"
#include "carvex/drivetrain.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/ai/velmora_racer_ai_awareness.hpp"
#include "velmora/ai/velmora_racer_pro_ai.hpp"
#include "velmora/carvex/carvex20_ai_controller.hpp"
#include "velmora/race/race_manager.hpp"

namespace game {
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

void SwitchAutopilot::Update() {
    if (!MainVariables::raceFinished) return;
    HandCarToComputer(gameObject());
    SetEnabled(false);
}

bool SwitchAutopilot::HandCarToComputer(engine::GameObject& car) {
    auto* driver = car.GetComponent<Velmora::Velmora_Racer_Pro_AI>();
    auto* adapter = car.GetComponent<Velmora::Carvex20_AIController>();
    if (!driver || !adapter) return false;
    if (driver->enabled() && adapter->enabled()) return true;
    // Any other controller (the player's adapter) would answer the car's input requests first.
    for (Carvex::CarController* c : car.GetComponents<Carvex::CarController>())
        if (c != adapter) c->SetEnabled(false);
    driver->currentWaypoint = WaypointAhead(car.world(), car.transform());
    driver->WillReCalculate = true;
    driver->SetEnabled(true);
    adapter->SetEnabled(true);
    if (auto* drivetrain = car.GetComponent<Carvex::Drivetrain>()) {
        adapter->VelmoraGear = drivetrain->gear();
        adapter->VelmoraRPM = drivetrain->rpm();
    }
    if (auto* self = car.GetComponent<SwitchAutopilot>()) self->SetEnabled(false);
    if (auto* awareness = car.GetComponent<Velmora::Velmora_Racer_AI_Awareness>()) awareness->SetEnabled(false);
    return true;
}

}  // namespace game
