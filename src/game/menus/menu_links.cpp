#include "game/menus/menu_links.hpp"

#include "engine/core/log.hpp"

namespace game {

std::string links::PromotedGame(int n) { return "promoted_game_" + std::to_string(n); }

bool OpenConfiguredLink(const std::string& name) {
    // Interim: the platform's configured opener is not in this build yet.
    engine::Log::Warning("Menus: the link \"" + name + "\" is not configured");
    return false;
}

}  // namespace game
