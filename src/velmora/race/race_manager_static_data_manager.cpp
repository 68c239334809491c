/*
 * Starts the countdown from outside the race manager: Awake finds the manager, Start arms
 * LetsRaceStarted and Update fires it once.
 */
#include "velmora/race/race_manager_static_data_manager.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "velmora/race/race_manager.hpp"

namespace Velmora {

void RaceManagerStaticDataManager::Awake() {
    RaceManagerObject = world().Find("_RaceManager");
    if (!RaceManagerObject) {
        engine::Log::Message("Cant find RaceManager");
        return;
    }
    oRaceManager = RaceManagerObject->GetComponent<Race_Manager>();
}

void RaceManagerStaticDataManager::Start() {
    if (!oRaceManager) {
        engine::Log::Message("Cant find RaceManager");
        return;
    }
    LetsRaceStarted = true;
}

void RaceManagerStaticDataManager::Update() {
    Race_Manager* manager = oRaceManager.Get();
    if (!manager) return;
    // IsRaceReady is tested first because StartRace returns silently without it, and the flag
    // would then be cleared with no countdown running.
    if (manager->IsRaceReady && !manager->IsRaceStarted && LetsRaceStarted) {
        manager->StartRace();
        LetsRaceStarted = false;
    }
}

}  // namespace Velmora
