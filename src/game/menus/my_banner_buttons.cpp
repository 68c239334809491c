/*
 * Maps six flags to a link number and opens that link on a tap: with game3 and game5 set, game 3
 * wins.
 */
#include "game/menus/my_banner_buttons.hpp"

#include "game/audio/sound_script.hpp"
#include "game/menus/menu_links.hpp"

namespace game {

int MyBannerButtons::SelectedGame() const {
    const bool flags[6] = {game1, game2, game3, game4, game5, game6};
    for (int i = 0; i < 6; ++i)
        if (flags[i]) return i + 1;
    return 0;
}

void MyBannerButtons::OpenGame() {
    const int game = SelectedGame();
    if (game == 0) return;
    SoundScript::Play(kliks);
    OpenConfiguredLink(links::PromotedGame(game));
}

}  // namespace game
