/*
 * Builds link names, such as "promoted_game_3" for 3, and passes names to the platform's opener.
 */
#include "game/menus/menu_links.hpp"

#include "engine/platform/url_opener.hpp"

namespace game {

std::string links::PromotedGame(int n) { return "promoted_game_" + std::to_string(n); }

bool OpenConfiguredLink(const std::string& name) { return engine::platform::OpenLink(name); }

}  // namespace game
