/*
 * Gives the consent panel's two links a method each, opening separately configured pages.
 */
#include "game/menus/cooky_script_details.hpp"

#include "game/menus/menu_links.hpp"

namespace game {

void CookyScriptDetails::seeDetails() { OpenConfiguredLink(links::kAdPartnerPrivacy); }

void CookyScriptDetails::seePrivacy() { OpenConfiguredLink(links::kAppPrivacy); }

}  // namespace game
