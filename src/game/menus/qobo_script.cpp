/*
 * Answers a tap with the click sound, then requests the partner portal's configured link.
 */
#include "game/menus/qobo_script.hpp"

#include "game/audio/sound_script.hpp"
#include "game/menus/menu_links.hpp"

namespace game {

void QoboScript::OnPointerClick(engine::ui::PointerEventData&) {
    SoundScript::Play(kliks);
    OpenConfiguredLink(links::kPartnerPortal);
}

}  // namespace game
