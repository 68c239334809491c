#pragma once
// The loading screen's banner: a 300 x 250 medium rectangle at the top of the
// screen, requested when the component starts and destroyed by the loading
// screen before it leaves.

#include <memory>

#include "engine/core/component.hpp"
#include "engine/services/ads.hpp"

namespace game {

class LoadLargeBanner : public engine::Component {
public:
    /// The banner, or none.
    std::shared_ptr<engine::services::BannerView> _bannerView;

    void RequestBanner();
    void destroyBanner();

    void Start() override;
    /// A banner still held when the screen goes is taken down with it.
    void OnDestroy() override;
};

}  // namespace game
