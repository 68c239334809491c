#pragma once
// The house ads' screens, built as canvas UI above every game screen (kept
// across scene loads): the consent form, the 300 x 250 banner, the
// interstitial and the app-open screen. Internal to the local ad provider.

#include <functional>

#include "engine/core/game_object.hpp"
#include "engine/services/ads.hpp"
#include "engine/ui/button.hpp"

namespace engine::services::houseads {

/// House-ad pictures in rotation (house_banner_N / house_poster_N).
constexpr int kArtCount = 3;

struct ConsentForm {
    Ref<GameObject> root;
    Ref<ui::Button> accept, decline;
};
ConsentForm BuildConsentForm(World& world, std::function<void()> onAccept, std::function<void()> onDecline);
/// Highlights the button the keyboard would press (0 accept, 1 decline).
void FocusConsentButton(const ConsentForm& form, int focus);

GameObject* BuildBanner(World& world, AdSize size, AdPosition position, int art, std::function<void()> onClick);
GameObject* BuildInterstitial(World& world, int art, std::function<void()> onClose, std::function<void()> onClick);
GameObject* BuildAppOpen(World& world, int art, std::function<void()> onClose, std::function<void()> onClick);

}  // namespace engine::services::houseads
