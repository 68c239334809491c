/*
 * Rewrites the label from the current money on every update, so purchases need not notify it.
 */
#include "game/garage/money_counter.hpp"

#include <string>

#include "game/menus/scene_objects.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

void MoneyCounter::Update() { SetText(label, std::to_string(MainVariables::money)); }

}  // namespace game
