// The platform configuration (assets/config/platform.json: ad units, game
// services, links). Any text reads without a crash, to everything off or to
// a configuration whose lookups answer, and whose links with their campaign
// are still the link they were made from.

#include <cstdint>
#include <string>

#include "engine/services/services_config.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::QuietLog(), true);
    (void)ready;
    const engine::services::ServicesConfig config = engine::services::ServicesConfig::Parse(
        std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    for (const auto& [name, url] : config.links) {
        const auto found = config.Link(name);
        FUZZ_CHECK(found && *found == url);
        const std::string tagged = engine::services::WithCampaign(url, "a b&c", "m=n", "?#%");
        FUZZ_CHECK(tagged.rfind(url.substr(0, url.find_first_of("?#")), 0) == 0);
    }
    for (const auto& a : config.gameServices.achievements) {
        const auto* byId = config.gameServices.FindAchievementById(a.id);
        const auto* byName = config.gameServices.FindAchievement(a.constant);
        FUZZ_CHECK(byId && byName);
    }
    for (const auto& l : config.gameServices.leaderboards)
        FUZZ_CHECK(config.gameServices.FindLeaderboard(l.constant) && config.gameServices.FindLeaderboardById(l.id));
    return 0;
}
