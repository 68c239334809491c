#pragma once
// Sets up the platform services of the game at start-up, from the shipped
// configuration: the links the game may open (and the URL opener that holds
// to them), the local ad provider with its consent file, the local
// game-services provider with services.json, the GameServiceIds and the
// score submission after every save. A part the configuration leaves off
// (or cannot describe) is simply not set up; the game runs without it.

#include <string>

#include "engine/services/services_config.hpp"

namespace engine {
class World;
}

namespace game {

struct PlatformServicesOptions {
    /// The save folder: ads_consent.json and services.json go there (empty: nothing is kept).
    std::string saveDirectory;
    /// Every ad load fails (tests of the failure paths); also $KORVANTA_ADS_FAIL_LOADS=1.
    bool adsFailLoads = false;
};

void InstallPlatformServices(engine::World& world, const engine::services::ServicesConfig& config,
                             const PlatformServicesOptions& options);
/// Removes the providers again (tests).
void RemovePlatformServices();

}  // namespace game
