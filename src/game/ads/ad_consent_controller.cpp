/*
 * Passes consent questions to the ad provider, running the information update and then the consent
 * form as chained callbacks that end in one onComplete call.
 */
#include "game/ads/ad_consent_controller.hpp"

#include "engine/services/ads.hpp"

namespace game {

using engine::services::AdError;

bool AdConsentController::CanRequestAds() const {
    engine::services::AdProvider* ads = engine::services::Ads();
    return ads && ads->Consent().CanRequestAds();
}

void AdConsentController::GatherConsent(std::function<void(std::optional<std::string>)> onComplete) {
    engine::services::AdProvider* ads = engine::services::Ads();
    if (!ads) {
        // Without a provider the answer comes before GatherConsent returns.
        if (onComplete) onComplete(std::string(": ads are off (no usable ad configuration)"));
        return;
    }
    engine::services::ConsentService& consent = ads->Consent();
    // The service is captured by reference and must outlive the update; onComplete is copied, so
    // the caller's function object needn't.
    consent.Update({}, [&consent, onComplete](std::optional<AdError> updateError) {
        if (updateError) {
            if (onComplete) onComplete(updateError->GetMessage());
            return;
        }
        consent.LoadAndShowConsentFormIfRequired([onComplete](std::optional<AdError> formError) {
            if (onComplete) onComplete(formError ? std::optional<std::string>(formError->GetMessage()) : std::nullopt);
        });
    });
}

}  // namespace game
