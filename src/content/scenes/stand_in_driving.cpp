#include "content/scenes/stand_in_driving.hpp"

#include <cmath>

#include "carvex/car_controller.hpp"
#include "carvex/drivetrain.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/race/race_manager.hpp"

namespace content {

void AddStandInDriving(engine::World& world) {
    engine::GameObject* managerObject = world.Find("_RaceManager");
    auto* manager = managerObject ? managerObject->GetComponent<Velmora::Race_Manager>() : nullptr;
    if (!manager) return;
    // Each player's template builds as before, then gets the stand-in driver.
    auto withDriver = [](const engine::PrefabRef& prefab) -> engine::PrefabRef {
        if (!prefab) return prefab;
        return engine::MakePrefab(prefab->name, [prefab](engine::World& w) {
            engine::GameObject* car = prefab->build(w);
            if (car) car->AddComponent<StandInPlayerDriver>();
            return car;
        });
    };
    for (engine::PrefabRef* slot : {&manager->HumanRacerPrefab, &manager->HumanRacerPrefab1,
                                    &manager->HumanRacerPrefab2, &manager->HumanRacerPrefab3})
        *slot = withDriver(*slot);
}

void StandInPlayerDriver::Start() {
    if (auto* controller = GetComponent<Carvex::CarController>()) controller->SetInputProvider(this);
}

void StandInPlayerDriver::GetDriverInput(Carvex::DriverInput& input) {
    auto* manager = world().FindObjectOfType<Velmora::Race_Manager>();
    const bool racing = manager && manager->IsRaceStarted && !game::MainVariables::raceFinished;
    auto* drivetrain = GetComponent<Carvex::Drivetrain>();
    if (!racing || !drivetrain) {
        input.throttle = 0;
        input.brake = 1;
        return;
    }
    float throttle = engine::Clamp01(engine::Input::GetAxis("Throttle"));
    float brake = engine::Clamp01(engine::Input::GetAxis("Brake"));
    const float speed = drivetrain->speed();  // m/s, negative backwards
    // Brake at a standstill: reverse. Throttle at a standstill: forwards again.
    if (!reversing_ && brake > 0.5f && throttle < 0.1f && speed < 0.5f) reversing_ = true;
    if (reversing_ && throttle > 0.1f && speed > -0.5f) reversing_ = false;
    if (reversing_) std::swap(throttle, brake);
    input.throttle = throttle;
    input.brake = brake;
    input.steer = engine::Clamp(engine::Input::GetAxis("Horizontal"), -1.0f, 1.0f);
    input.handbrake = engine::Clamp01(engine::Input::GetAxis("Handbrake"));
    if (reversing_) input.targetGear = Carvex::kReverseGear;
    else if (input.targetGear < Carvex::kFirstGear) input.targetGear = Carvex::kFirstGear;
}

}  // namespace content
