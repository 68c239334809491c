/*
 * Keeps advertising off until consent allows it. Start hands a callback to the consent controller;
 * that callback does no ad work itself but raises startAds, which the next Update consumes to
 * initialise the provider and activate openad. The unit identifiers are read from the current
 * services configuration on every call, with testMode picking the variant.
 */
#include "game/ads/load_ad_network.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/services/ads.hpp"
#include "engine/services/services_config.hpp"
#include "game/ads/ad_units.hpp"

namespace game {

bool LoadAdNetwork::testMode = false;

namespace ad_units {
namespace {
const engine::services::AdsConfig& Ads() { return engine::services::ServicesConfig::Current().ads; }
}  // namespace
std::string AppOpen() { return Ads().appOpen.Pick(LoadAdNetwork::testMode); }
std::string Banner() { return Ads().banner.Pick(LoadAdNetwork::testMode); }
std::string Interstitial() { return Ads().interstitial.Pick(LoadAdNetwork::testMode); }
}  // namespace ad_units

void LoadAdNetwork::Start() {
    world().DontDestroyOnLoad(&gameObject());
    AdConsentController* consent = _consentController.Get();
    if (!consent) {
        engine::Log::Warning("LoadAdNetwork on \"" + name() + "\": no AdConsentController set; ads stay off");
        return;
    }
    // The answer can arrive after this component is gone, so the callback holds a Ref and checks
    // it instead of capturing this.
    engine::Ref<LoadAdNetwork> self(this);
    consent->GatherConsent([self](std::optional<std::string> error) {
        if (error) engine::Log::Error("Failed to gather consent" + *error);
        LoadAdNetwork* me = self.Get();
        // An error is only logged: ads still start if the controller reports that they can be
        // requested.
        if (me && me->_consentController && me->_consentController->CanRequestAds()) me->startAds = true;
    });
}

void LoadAdNetwork::Update() {
    if (!startAds) return;
    // Cleared first, so one consent answer leads to one initialisation and not one per frame.
    startAds = false;
    if (engine::services::AdProvider* ads = engine::services::Ads()) ads->Initialize([](const auto&) {});
    if (engine::GameObject* o = openad.Get()) o->SetActive(true);
}

void startAdNetwork::Start() {
    if (engine::services::AdProvider* ads = engine::services::Ads()) ads->Initialize([](const auto&) {});
}

}  // namespace game
