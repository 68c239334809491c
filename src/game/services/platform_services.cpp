/*
 * Turns one configuration into process-wide service state: the current configuration, the allowed
 * links, the ad provider and the game-services provider. An enabled provider is created from its
 * settings, attached to the world and then published through its setter; a disabled one is
 * published as null, which PlayServices and SubmitScores test for. RemovePlatformServices empties
 * the same four again.
 */
#include "game/services/platform_services.hpp"

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/platform/url_opener.hpp"
#include "engine/services/local_ad_provider.hpp"
#include "engine/services/local_game_services.hpp"
#include "game/services/game_service_ids.hpp"
#include "game/services/submit_scores.hpp"

namespace game {

namespace services = engine::services;

namespace {
// An empty folder gives an empty path, not a bare file name that would land in the working
// directory.
std::string InSaveFolder(const std::string& dir, const char* file) {
    return dir.empty() ? std::string() : (std::filesystem::path(dir) / file).string();
}
}  // namespace

void InstallPlatformServices(engine::World& world, const services::ServicesConfig& config,
                             const PlatformServicesOptions& options) {
    services::ServicesConfig::SetCurrent(config);
    engine::platform::SetAllowedLinks(config.links);
    engine::platform::InstallUrlOpener();

    if (config.ads.enabled) {
        services::LocalAdProvider::Settings s;
        s.fillSeconds = config.ads.fillSeconds;
        const char* env = std::getenv("KORVANTA_ADS_FAIL_LOADS");
        // One switch is enough; the variable counts when its text is exactly 1, and may be unset
        // (null).
        s.failLoads = config.ads.failLoads || options.adsFailLoads || (env && std::string(env) == "1");
        s.consentFile = InSaveFolder(options.saveDirectory, "ads_consent.json");
        auto ads = services::LocalAdProvider::Create(s);
        ads->Attach(world);
        services::SetAdProvider(ads);
    } else {
        services::SetAdProvider(nullptr);
        engine::Log::Message("Ads: off");
    }

    if (config.gameServices.enabled) {
        services::LocalGameServices::Settings s;
        s.file = InSaveFolder(options.saveDirectory, "services.json");
        s.failSignIn = config.gameServices.failSignIn;
        auto gs = services::LocalGameServices::Create(s, config.gameServices);
        gs->Attach(world);
        services::SetGameServicesProvider(gs);
        // The identifiers are filled before the hook is installed, since SubmitScores skips empty
        // ones.
        GameServiceIds::Configure(config.gameServices);
        InstallScoreSubmission();
    } else {
        services::SetGameServicesProvider(nullptr);
        engine::Log::Message("Game services: off");
    }
}

// The score hook stays set; SubmitScores returns at its null check.
void RemovePlatformServices() {
    services::SetAdProvider(nullptr);
    services::SetGameServicesProvider(nullptr);
    services::ServicesConfig::SetCurrent({});
    engine::platform::SetAllowedLinks({});
}

}  // namespace game
