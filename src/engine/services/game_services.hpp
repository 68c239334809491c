#pragma once
// The game-services interface: sign-in, one leaderboard, achievements
// unlocked outright or step by step, and the service's own achievements and
// leaderboard screens. A provider implements it: the local one
// (local_game_services.hpp) keeps everything in the save folder; a phone
// SDK's adapter later. Main thread only; completions come from the frame or
// at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::services {

class GameServicesProvider {
public:
    virtual ~GameServicesProvider() = default;
    /// Makes this the services provider of the game (before any other call).
    virtual void Activate() = 0;
    /// Signs the local player in; completes with success.
    virtual void Authenticate(std::function<void(bool success)> onComplete) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> onComplete) = 0;
    /// Adds `steps` to an incremental achievement.
    virtual void IncrementAchievement(const std::string& achievementId, int steps,
                                      std::function<void(bool)> onComplete) = 0;
    /// Sets an achievement's progress in percent (100 unlocks it).
    virtual void ReportProgress(const std::string& achievementId, double percent,
                                std::function<void(bool)> onComplete) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
};

/// The provider of the process, or nullptr when the services are off.
GameServicesProvider* GameServices();
void SetGameServicesProvider(std::shared_ptr<GameServicesProvider> provider);

}  // namespace engine::services
