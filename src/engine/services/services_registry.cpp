/*
 * Holds the process's ad provider and game-services provider in function-local statics. Ads and
 * GameServices return a raw pointer, null until one is set; setting another drops the slot's share
 * of the old one, so do not keep that pointer.
 */
#include "engine/services/ads.hpp"
#include "engine/services/game_services.hpp"

namespace engine::services {
namespace {

std::shared_ptr<AdProvider>& AdSlot() {
    static std::shared_ptr<AdProvider> provider;
    return provider;
}

std::shared_ptr<GameServicesProvider>& ServicesSlot() {
    static std::shared_ptr<GameServicesProvider> provider;
    return provider;
}

}  // namespace

const char* ToString(AppState state) { return state == AppState::Background ? "Background" : "Foreground"; }

AdProvider* Ads() { return AdSlot().get(); }
void SetAdProvider(std::shared_ptr<AdProvider> provider) { AdSlot() = std::move(provider); }

GameServicesProvider* GameServices() { return ServicesSlot().get(); }
void SetGameServicesProvider(std::shared_ptr<GameServicesProvider> provider) { ServicesSlot() = std::move(provider); }

}  // namespace engine::services
