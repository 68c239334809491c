/*
 * Keeps one app-open ad ready and shows it when the application returns to the foreground. Start
 * requests the ad, and the load callback stores it with an expiry time and attaches its event
 * handlers. Closing a shown ad requests the next one, which keeps the cycle going. Callbacks that
 * touch the component hold a Ref and check it, because they can run after the component is gone.
 */
#include "game/ads/app_open_ad_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "game/ads/ad_units.hpp"

namespace game {

using engine::Log;
using engine::services::AdError;
using engine::services::AppOpenAd;

std::function<AppOpenAdController::Clock::time_point()> AppOpenAdController::now = [] { return Clock::now(); };

void AppOpenAdController::Awake() {
    // The subscription is never taken back (it stays when the object goes);
    // a handler whose component is gone does nothing.
    engine::services::AdProvider* ads = engine::services::Ads();
    // Without a provider there is no subscription, so foreground changes never reach this
    // component.
    if (!ads) return;
    engine::Ref<AppOpenAdController> self(this);
    ads->SubscribeAppStateChanged([self](engine::services::AppState state) {
        if (AppOpenAdController* me = self.Get()) me->OnAppStateChanged(state);
    });
}

void AppOpenAdController::Start() { LoadAppOpenAd(); }

void AppOpenAdController::LoadAppOpenAd() {
    // The old ad is given up before the new one is requested, so until the load succeeds there is
    // none to show and ShowAd only logs an error.
    if (appOpenAd) DestroyAd();
    Log::Message("Loading app open ad.");
    engine::services::AdProvider* ads = engine::services::Ads();
    if (!ads) {
        Log::Error("App open ad failed to load an ad with error : ads are off (no usable ad configuration)");
        return;
    }
    engine::Ref<AppOpenAdController> self(this);
    ads->LoadAppOpenAd(ad_units::AppOpen(), {},
                       [self](std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error) {
                           if (error) {
                               Log::Error("App open ad failed to load an ad with error : " + error->GetMessage());
                               return;
                           }
                           if (!ad) {
                               Log::Error("Unexpected error: App open ad load event fired with  null ad and null error.");
                               return;
                           }
                           Log::Message("App open ad loaded with response : " + ad->GetResponseInfo());
                           // The component may have gone while the ad was loading; the ad is then
                           // not stored.
                           AppOpenAdController* me = self.Get();
                           if (!me) return;
                           me->appOpenAd = ad;
                           // Counted from the moment the ad arrives, not from the request: one
                           // loaded at 10:00 can be shown until just before 14:00.
                           me->_expireTime = now() + TIMEOUT;
                           me->RegisterEventHandlers(*ad);
                       });
}

void AppOpenAdController::ShowAd() {
    // The ad must exist, be ready according to the provider and be younger than the timeout; the
    // first test also guards the call after it.
    if (appOpenAd && appOpenAd->CanShowAd() && now() < _expireTime) {
        Log::Message("Showing app open ad.");
        appOpenAd->Show();
    } else {
        Log::Error("App open ad is not ready yet.");
    }
}

void AppOpenAdController::DestroyAd() {
    // Makes a call without an ad, or a repeated call, do nothing.
    if (!appOpenAd) return;
    Log::Message("Destroying app open ad.");
    appOpenAd->Destroy();
    appOpenAd.reset();
}

void AppOpenAdController::LogResponseInfo() {
    if (appOpenAd) Log::Message(appOpenAd->GetResponseInfo());
}

void AppOpenAdController::OnAppStateChanged(engine::services::AppState state) {
    Log::Message(std::string("App State changed to : ") + engine::services::ToString(state));
    // A return to the foreground before the first load has finished ends in ShowAd's error message
    // and shows nothing.
    if (state == engine::services::AppState::Foreground) ShowAd();
}

// Called once for each ad that is stored, since the handlers belong to the ad object and a fresh
// ad starts without them.
void AppOpenAdController::RegisterEventHandlers(AppOpenAd& ad) {
    engine::Ref<AppOpenAdController> self(this);
    ad.OnAdPaid = [](engine::services::AdValue v) {
        Log::Message("App open ad paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
    };
    ad.OnAdImpressionRecorded = [] { Log::Message("App open ad recorded an impression."); };
    ad.OnAdClicked = [] { Log::Message("App open ad was clicked."); };
    ad.OnAdFullScreenContentOpened = [] { Log::Message("App open ad full screen content opened."); };
    ad.OnAdFullScreenContentClosed = [self] {
        Log::Message("App open ad full screen content closed.");
        // A fresh ad for the next time the game comes back.
        if (AppOpenAdController* me = self.Get()) me->LoadAppOpenAd();
    };
    ad.OnAdFullScreenContentFailed = [](const AdError& error) {
        Log::Error("App open ad failed to open full screen content with error : " + error.GetMessage());
    };
}

}  // namespace game
