/*
 * Finds the car by its "Player" tag on every call and keeps no state of its own, so the answer
 * comes straight from the enabled flags of the car's two driver components.
 */
#include "content/scenes/autopilot.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/controls/switch_autopilot.hpp"
#include "velmora/ai/velmora_racer_pro_ai.hpp"
#include "velmora/carvex/carvex20_ai_controller.hpp"

namespace content {

bool EngageAutopilot(engine::World& world) {
    engine::GameObject* car = world.FindWithTag("Player");
    if (!car) return false;
    // Checked before the hand-over, so a repeated call neither hands the car over again nor logs a
    // second message.
    if (AutopilotEngaged(world)) return true;
    if (!game::SwitchAutopilot::HandCarToComputer(*car)) {
        engine::Log::Warning("Autopilot: the player's car carries no computer driver");
        return false;
    }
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
