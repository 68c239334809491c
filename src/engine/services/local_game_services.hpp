#pragma once
// The local game-services provider: sign-in, the leaderboard and the
// achievements kept on this device, in services.json in the save folder
// (written atomically, only when something changed), and its own screens: the
// achievements (all of them with their state: locked, unlocked, or steps of
// an incremental one) and the leaderboard (the player's best score).
//
// Behaves like an online service toward the game: nothing is reported before
// the player is signed in, unknown identifiers are refused, a leaderboard
// keeps the best score, an incremental achievement unlocks when its steps
// are all done, and reporting an unlocked achievement again changes nothing.
// Completions are called at once.
//
// services.json: {"version": 1, "leaderboards": {"<id>": {"best": 1015}},
//   "achievements": {"<id>": {"unlocked": true, "steps": 3, "unlocked_at": <unix time>}}}
// A file that cannot be parsed is kept aside as services.json.corrupt-<unix
// time> and the progress starts empty; one that cannot be read at all is
// left alone and never written over this session.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/services/game_services.hpp"
#include "engine/services/services_config.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace engine::services {

class LocalGameServices : public GameServicesProvider, public std::enable_shared_from_this<LocalGameServices> {
public:
    struct Settings {
        std::string file;       ///< services.json; empty keeps the progress for this run only
        bool failSignIn = false;
    };
    struct AchievementState {
        bool unlocked = false;
        int steps = 0;
        int64_t unlockedAt = 0;  ///< unix seconds
        bool operator==(const AchievementState&) const = default;
    };

    static std::shared_ptr<LocalGameServices> Create(Settings settings, GameServicesConfig config);
    LocalGameServices(Settings settings, GameServicesConfig config);
    ~LocalGameServices() override;

    Settings settings;

    // --- GameServicesProvider ---
    void Activate() override;
    void Authenticate(std::function<void(bool)> onComplete) override;
    bool IsAuthenticated() const override { return signedIn_; }
    void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> onComplete) override;
    void IncrementAchievement(const std::string& achievementId, int steps, std::function<void(bool)> onComplete) override;
    void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> onComplete) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI(const std::string& leaderboardId) override;

    /// Makes the overlay's object in `world` (kept across scene loads).
    void Attach(World& world);

    // --- what is kept and shown ---
    AchievementState Achievement(const std::string& id) const;
    /// The best score on a leaderboard (0 when none).
    int64_t BestScore(const std::string& leaderboardId) const;
    int UnlockedCount() const;
    const GameServicesConfig& config() const { return config_; }
    /// "achievements", "leaderboard" or "" (nothing showing).
    std::string OverlayShowing() const;
    void CloseOverlay();

    /// Called by the overlay's object each frame (keys, deferred close).
    void HostUpdate();
    void HostLateUpdate();

private:
    void Load();
    void Save();
    /// Checks that the player is signed in and the id is known; logs a refusal.
    const AchievementConfig* Known(const std::string& id, const char* what) const;
    void SetAchievement(const AchievementConfig& a, AchievementState state);
    GameObject* OpenOverlay(const std::string& kind);

    GameServicesConfig config_;
    bool activated_ = false;
    bool signedIn_ = false;
    bool writable_ = true;
    std::map<std::string, AchievementState> achievements_;
    std::map<std::string, int64_t> best_;
    Ref<GameObject> host_;
    Ref<GameObject> overlay_;
    Ref<ui::ScrollRect> list_;
    std::string overlayKind_;
    bool closeRequested_ = false;
};

}  // namespace engine::services
