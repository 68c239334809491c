/*
 * Passes each option straight to the preference store, with no copy in memory. Quality is
 * range-checked both ways, so 7 becomes auto whether it is stored or passed in.
 */
#include "game/progress/game_options.hpp"

#include "engine/core/prefs.hpp"

namespace game {

namespace {
constexpr const char* kGraphicsQualityKey = "graphicsQuality";
constexpr const char* kRacingLineKey = "racingLine";
}  // namespace

int GameOptions::GraphicsQuality() {
    const int q = engine::Prefs::GetInt(kGraphicsQualityKey, kQualityAuto);
    return q >= kQualityLow && q <= kQualityHigh ? q : kQualityAuto;
}

void GameOptions::SetGraphicsQuality(int quality) {
    if (quality < kQualityLow || quality > kQualityHigh) quality = kQualityAuto;
    engine::Prefs::SetInt(kGraphicsQualityKey, quality);
}

// Just an exact 1 turns it on; a stored 2 reads as false.
bool GameOptions::RacingLineEverywhere() { return engine::Prefs::GetInt(kRacingLineKey, 0) == 1; }

void GameOptions::SetRacingLineEverywhere(bool on) { engine::Prefs::SetInt(kRacingLineKey, on ? 1 : 0); }

}  // namespace game
