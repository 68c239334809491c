#pragma once
// The interstitial of the results screen: requested when the component
// starts, shown when the player leaves the results. While it covers the
// screen the game's sound is paused (when the sound is on) and resumed when
// it closes; with the sound off the pause simply stays on.

#include <memory>

#include "engine/core/component.hpp"
#include "engine/services/ads.hpp"

namespace game {

class LoadInterestial : public engine::Component {
public:
    /// The loaded ad, or none.
    std::shared_ptr<engine::services::InterstitialAd> _interstitialAd;

    void RequestInterstitial();
    void ShowInterstitial();
    void RegisterEventHandlers(engine::services::InterstitialAd& ad);

    void Start() override;
};

}  // namespace game
