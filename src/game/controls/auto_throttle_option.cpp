/*
 * Keeps a flag in the preferences and copies it to the touch adapter of the object tagged Player;
 * a key never written reads as off.
 */
#include "game/controls/auto_throttle_option.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "velmora/carvex/carvex20_touch_drive.hpp"

namespace game {

bool AutoThrottleOption::Get() { return engine::Prefs::GetInt(kKey, 0) == 1; }

void AutoThrottleOption::Set(bool on, engine::World* world) {
    engine::Prefs::SetInt(kKey, on ? 1 : 0);
    // Without a world the option is only stored, and a later Apply hands it over.
    if (world) Apply(*world);
}

void AutoThrottleOption::Apply(engine::World& world) {
    engine::GameObject* car = world.FindWithTag("Player");
    if (auto* adapter = car ? car->GetComponent<Velmora::Carvex20_TouchDrive>() : nullptr)
        adapter->AutoThrottle = Get();
}

}  // namespace game
