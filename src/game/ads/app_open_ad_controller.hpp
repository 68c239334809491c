#pragma once
// App-open ads: one is loaded when the component starts and kept for up to
// four hours; each time the application comes back to the foreground a valid
// one is shown, and after it closes a fresh one is loaded for the next time.
// Lives on LoadAdNetwork's `openad` object, switched on after consent.

#include <chrono>
#include <functional>
#include <memory>

#include "engine/core/component.hpp"
#include "engine/services/ads.hpp"

namespace game {

class AppOpenAdController : public engine::Component {
public:
    using Clock = std::chrono::system_clock;
    /// How long a loaded app-open ad may be shown: 4 hours.
    static constexpr std::chrono::hours TIMEOUT{4};
    /// The clock the expiry is measured on (tests replace it).
    static std::function<Clock::time_point()> now;

    /// Moment after which the loaded ad is not shown.
    Clock::time_point _expireTime{};
    /// The loaded ad, or none.
    std::shared_ptr<engine::services::AppOpenAd> appOpenAd;

    void LoadAppOpenAd();
    void ShowAd();
    void DestroyAd();
    void LogResponseInfo();
    void OnAppStateChanged(engine::services::AppState state);
    void RegisterEventHandlers(engine::services::AppOpenAd& ad);

    void Awake() override;
    void Start() override;
};

}  // namespace game
