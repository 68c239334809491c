#pragma once
// The stand-in screen of the scenes whose menus are not built yet (consent,
// main menu, garage, loading): the game's title over a track picture, and a
// button for each of the nine tracks that loads its race, so a player can
// race now. Buttons are named "Track1" … "Track9" and "Quit" for scripts.

namespace engine {
class World;
}

namespace content {

void BuildStartScreen(engine::World& world, int scene);

}  // namespace content
