/*
 * Holds at most one banner view: a new request takes the old view down first, and without a
 * provider the pointer stays empty and only a warning is logged.
 */
#include "game/ads/load_large_banner.hpp"

#include "engine/core/log.hpp"
#include "game/ads/ad_units.hpp"

namespace game {

using engine::Log;

void LoadLargeBanner::Start() { RequestBanner(); }

void LoadLargeBanner::RequestBanner() {
    if (_bannerView) destroyBanner();
    engine::services::AdProvider* ads = engine::services::Ads();
    if (ads)
        _bannerView = ads->CreateBannerView(ad_units::Banner(), engine::services::AdSize::MediumRectangle(),
                                            engine::services::AdPosition::Top);
    Log::Message("Loading banner ad.");
    // Catches both a missing provider and a provider that returned no view.
    if (!_bannerView) {
        Log::Warning("Banner ad not loaded: ads are off (no usable ad configuration)");
        return;
    }
    _bannerView->LoadAd({});
}

void LoadLargeBanner::destroyBanner() {
    if (!_bannerView) return;
    Log::Message("Destroying banner view.");
    _bannerView->Destroy();
    _bannerView.reset();
}

// Does the same teardown as destroyBanner but without its log message. Whichever runs first
// empties the pointer, so the other returns at once.
void LoadLargeBanner::OnDestroy() {
    if (!_bannerView) return;
    _bannerView->Destroy();
    _bannerView.reset();
}

}  // namespace game
