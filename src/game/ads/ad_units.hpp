#pragma once
// The ad unit identifiers the glue loads with: from the game's configuration
// (assets/config/platform.json), production ones unless LoadAdNetwork::testMode.

#include <string>

namespace game::ad_units {

std::string AppOpen();
std::string Banner();
std::string Interstitial();

}  // namespace game::ad_units
