#pragma once
// Gathers the player's consent through the ad provider's consent service:
// first an update of what is known, then the consent form when one is
// needed. Sits beside LoadAdNetwork, which asks it.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.hpp"

namespace game {

class AdConsentController : public engine::Component {
public:
    /// The consent service's answer whether ads may be requested (false without ads).
    bool CanRequestAds() const;
    /// Updates the consent information (default parameters); on an error,
    /// `onComplete` gets its message. Otherwise shows the form if required and
    /// `onComplete` gets the form's error message, or none.
    void GatherConsent(std::function<void(std::optional<std::string>)> onComplete);
};

}  // namespace game
