#pragma once
// The consent panel's two links: the advertising partner's privacy policy
// (what the consent covers) and the game's app privacy policy.

#include "engine/core/component.hpp"

namespace game {

class CookyScriptDetails : public engine::Component {
public:
    /// Opens the advertising partner's privacy-policy page.
    void seeDetails();
    /// Opens the game's app privacy policy.
    void seePrivacy();
};

}  // namespace game
