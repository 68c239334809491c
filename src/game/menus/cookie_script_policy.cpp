/*
 * Opens the configured privacy policy link when its object is clicked.
 */
#include "game/menus/cookie_script_policy.hpp"

#include "game/menus/menu_links.hpp"

namespace game {

void CookieScriptPolicy::OnPointerClick(engine::ui::PointerEventData&) { OpenConfiguredLink(links::kPrivacyPolicy); }

}  // namespace game
