/*
 * Keeps one interstitial ad ready and shows it on demand. RequestInterstitial drops the ad held
 * before and starts a load; the load callback stores the new ad and attaches its event handlers.
 * ShowInterstitial works only on a stored ad, so it has to come after a load that succeeded. The
 * handlers live on the ad and not on this component, which lets them run after the component is
 * gone.
 */
#include "game/ads/load_interestial.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "game/ads/ad_units.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

using engine::Log;
using engine::services::AdError;
using engine::services::InterstitialAd;

void LoadInterestial::Start() { RequestInterstitial(); }

void LoadInterestial::RequestInterstitial() {
    // The ad is destroyed explicitly before the pointer is dropped, because the shared pointer may
    // not be its only owner.
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    Log::Message("Loading the interstitial ad.");
    engine::services::AdProvider* ads = engine::services::Ads();
    if (!ads) {
        Log::Error("interstitial ad failed to load an ad with error : ads are off (no usable ad configuration)");
        return;
    }
    // The load can outlast this component, so the callback resolves a Ref when it runs.
    engine::Ref<LoadInterestial> self(this);
    ads->LoadInterstitialAd(ad_units::Interstitial(), {},
                            [self](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                                // A missing ad and a reported error both count as failure. Nothing
                                // is stored then, and there is no retry until RequestInterstitial
                                // is called again.
                                if (!ad || error) {
                                    Log::Error("interstitial ad failed to load an ad with error : " +
                                               (error ? error->GetMessage() : std::string()));
                                    return;
                                }
                                Log::Message("Interstitial ad loaded with response : " + ad->GetResponseInfo());
                                LoadInterestial* me = self.Get();
                                if (!me) return;  // the results screen is gone
                                me->_interstitialAd = ad;
                                me->RegisterEventHandlers(*ad);
                            });
}

void LoadInterestial::ShowInterstitial() {
    // Covers a load that is still running or has failed (no pointer) as well as a stored ad that
    // can no longer be shown.
    if (!_interstitialAd || !_interstitialAd->CanShowAd()) {
        Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    Log::Message("Showing interstitial ad.");
    _interstitialAd->Show();
}

void LoadInterestial::RegisterEventHandlers(InterstitialAd& ad) {
    // The ad is shown as the results screen leaves: these handlers use nothing
    // of the screen, so the sound comes back even after it is gone.
    ad.OnAdPaid = [](engine::services::AdValue v) {
        Log::Message("Interstitial ad paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
    };
    ad.OnAdImpressionRecorded = [] { Log::Message("Interstitial ad recorded an impression."); };
    ad.OnAdClicked = [] { Log::Message("Interstitial ad was clicked."); };
    ad.OnAdFullScreenContentOpened = [] {
        Log::Message("Interstitial ad full screen content opened.");
        // The flag is read when the event fires, not when the handler is attached, so a sound
        // setting changed after loading still counts.
        if (MainVariables::skana) engine::AudioSystem::SetPaused(true);
    };
    ad.OnAdFullScreenContentClosed = [] {
        Log::Message("Interstitial ad full screen content closed.");
        if (MainVariables::skana) engine::AudioSystem::SetPaused(false);
    };
    ad.OnAdFullScreenContentFailed = [](const AdError& error) {
        Log::Error("Interstitial ad failed to open full screen content with error : " + error.GetMessage());
    };
}

}  // namespace game
