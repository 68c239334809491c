#pragma once
// The configuration of the platform services, shipped with the game as one
// JSON file (assets/config/platform.json): the ad unit identifiers
// (production and test), the game-services identifiers (the leaderboard and
// the achievements, with the texts the local overlay shows), the links the
// game may open, and the settings of the local providers.
//
// Reading never fails the game: a missing or broken file, or a broken
// section, is logged with what is wrong and that part is simply off (no ads,
// no game services, no links).

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::services {

struct AdUnit {
    std::string production;
    std::string test;
    /// The identifier to load with.
    const std::string& Pick(bool testMode) const { return testMode ? test : production; }
};

struct AdsConfig {
    bool enabled = false;
    AdUnit appOpen, banner, interstitial;
    /// Local provider: real seconds a load takes to fill.
    float fillSeconds = 0.6f;
    /// Local provider: every load fails (tests of the failure paths).
    bool failLoads = false;
};

struct AchievementConfig {
    std::string constant;     ///< the game's name for it ("achievement_3_days")
    std::string id;           ///< the identifier on the service
    std::string title;
    std::string description;
    int steps = 0;            ///< steps of an incremental achievement; 0: unlocked outright
};

struct LeaderboardConfig {
    std::string constant;
    std::string id;
    std::string title;
};

struct GameServicesConfig {
    bool enabled = false;
    std::string localPlayerName = "Driver";
    /// Local provider: sign-in fails (tests).
    bool failSignIn = false;
    std::vector<LeaderboardConfig> leaderboards;
    std::vector<AchievementConfig> achievements;  ///< in the order the game reports them

    const AchievementConfig* FindAchievementById(const std::string& id) const;
    const AchievementConfig* FindAchievement(const std::string& constant) const;
    const LeaderboardConfig* FindLeaderboard(const std::string& constant) const;
    const LeaderboardConfig* FindLeaderboardById(const std::string& id) const;
};

struct ServicesConfig {
    AdsConfig ads;
    GameServicesConfig gameServices;
    /// Links by name, complete with their campaign query when they have one.
    std::map<std::string, std::string> links;

    /// The link named `name`, or nothing.
    std::optional<std::string> Link(const std::string& name) const;

    /// Reads a configuration text; `source` names it in the log.
    static ServicesConfig Parse(const std::string& jsonText, const std::string& source);
    /// Reads the file at `path` (see Parse); a missing file logs and gives everything off.
    static ServicesConfig Load(const std::string& path);
    /// The shipped file: assets/config/platform.json.
    static std::string DefaultPath();

    /// The configuration of the process (everything off until one is set).
    static const ServicesConfig& Current();
    static void SetCurrent(ServicesConfig config);
};

/// Appends utm_source, utm_medium and utm_campaign to a link, percent-encoded.
std::string WithCampaign(const std::string& url, const std::string& source, const std::string& medium,
                         const std::string& campaign);

}  // namespace engine::services
