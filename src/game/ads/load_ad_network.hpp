#pragma once
// Starts advertising once the player's consent allows it. Its object is kept
// across scene changes; at start it gathers consent through the
// AdConsentController, and the frame after consent allows ads it
// initialises the ad provider and switches `openad` (the object with the
// AppOpenAdController) on.

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "game/ads/ad_consent_controller.hpp"

namespace game {

class LoadAdNetwork : public engine::Component {
public:
    /// Use the test unit identifiers; false (nothing sets it).
    static bool testMode;
    /// The object carrying AppOpenAdController, switched on after consent.
    engine::Ref<engine::GameObject> openad;
    /// Consent gathered and ads may be requested; consumed by the next frame.
    bool startAds = false;
    /// Set in the scene.
    engine::Ref<AdConsentController> _consentController;

    void Start() override;
    void Update() override;
};

/// Initialises the ad provider when it starts (its completion does nothing).
class startAdNetwork : public engine::Component {
public:
    void Start() override;
};

/// Empty: its start and its state handler do nothing.
class LoadOpenAds : public engine::Component {};

}  // namespace game
