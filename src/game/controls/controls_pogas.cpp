/*
 * Stores the chosen steering scheme, swaps the two windows and, in the pause window, passes the
 * scheme to the car.
 */
#include "game/controls/controls_pogas.hpp"

#include "engine/core/world.hpp"
#include "game/audio/sound_script.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/carvex/carvex20_touch_drive.hpp"

namespace game {

void ControlsPogas::clickButton(int id) {
    if (id < 1 || id > 3) return;
    SoundScript::Play(kliks);
    // Button ids start at 1 and schemes at 0, so button 2 stores 1.
    MainVariables::accSteering = id - 1;
    if (engine::GameObject* o = logs.Get()) o->SetActive(false);
    if (engine::GameObject* o = pauseLogs.Get()) o->SetActive(true);
    // Saved before the pauseWindow check, so both kinds of instance keep the choice.
    MainVariables::writeMemory();
    if (!pauseWindow) return;
    engine::GameObject* car = world().FindWithTag("Player");
    playerCar = car;
    if (auto* adapter = car ? car->GetComponent<Velmora::Carvex20_TouchDrive>() : nullptr)
        adapter->SetSteeringScheme(id - 1);
}

}  // namespace game
