/*
 * Polls the countdown on every update and switches lamps on as it falls. Start looks the race
 * manager up and darkens the lamps; while that reference is null, Update leaves them alone.
 */
#include "game/presentation/start_lights.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "velmora/race/race_manager.hpp"

namespace game {
namespace {
void Switch(const engine::Ref<LampLight>& lamp, bool on) {
    // An unassigned lamp is skipped, so a gantry may have fewer than four.
    if (LampLight* l = lamp.Get()) l->SetEnabled(on);
}
}  // namespace

void StartLights::Start() {
    if (engine::GameObject* o = world().Find("_RaceManager")) RaceManager = o->GetComponent<Velmora::Race_Manager>();
    for (auto* lamp : {&Light3, &Light2, &Light1, &Light0}) Switch(*lamp, false);
}

void StartLights::Update() {
    const Velmora::Race_Manager* manager = RaceManager.Get();
    if (!manager) return;
    switch (manager->CurrentCount) {
        case 3: Switch(Light3, true); break;
        case 2: Switch(Light2, true); break;
        case 1: Switch(Light1, true); break;
        // Repeats harmlessly on each update while the count stays at 0.
        case 0:
            Switch(Light1, false);
            Switch(Light2, false);
            Switch(Light3, false);
            Switch(Light0, true);
            break;
        default: break;
    }
}

}  // namespace game
