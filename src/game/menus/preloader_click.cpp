/*
 * Shows the badge's container at start and sends each tap to one configured link.
 */
#include "game/menus/preloader_click.hpp"

#include "game/menus/menu_links.hpp"
#include "game/menus/scene_objects.hpp"

namespace game {

void PreloaderClick::Start() { SetShown(container, true); }

void PreloaderClick::OnPointerClick(engine::ui::PointerEventData&) { OpenConfiguredLink(links::kMakerGames); }

}  // namespace game
