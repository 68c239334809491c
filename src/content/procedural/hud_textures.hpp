#pragma once
// Pictures for the race HUD and the results screen, drawn in code with
// anti-aliased edges on a transparent background (straight alpha).

#include "content/procedural/texture_data.hpp"
#include "content/procedural/ui_textures.hpp"

namespace content::textures {

/// Icons of the HUD's boxes, white with a coloured accent (128 × 128):
/// a podium (place), a chequered flag (lap), a stopwatch (time), a speedometer (speed).
TextureData IconPosition(int size = 128);
TextureData IconLap(int size = 128);
TextureData IconTime(int size = 128);
TextureData IconSpeed(int size = 128);
/// The wrong-way sign: a red disc with a white U-turn arrow (256 × 256).
TextureData WrongWaySign(int size = 256);
/// One start light in its housing (128 × 128); `lit` 0 red, 1 yellow, 2 green, 3 off.
TextureData StartLight(int lit, int size = 128);
/// A place banner: ribbon with a medal-coloured badge and the place's numeral (336 × 142).
TextureData PlaceBanner(Tier tier, int width = 336, int height = 142);
/// A thin bright line that fades out at both ends (256 × 8).
TextureData Separator(int width = 256, int height = 8);
/// A dark glassy HUD panel with a red edge on the left (512 × 128).
TextureData HudPanel(int width = 512, int height = 128);
/// A soft glowing ring behind the countdown numbers (256 × 256).
TextureData CountdownRing(int size = 256);

/// Registers every HUD picture with `add(name, make)`: "ui_icon_position",
/// "ui_icon_lap", "ui_icon_time", "ui_icon_speed", "ui_wrong_way",
/// "ui_light_red", "ui_light_yellow", "ui_light_green", "ui_light_off",
/// "ui_place_1st", "ui_place_2nd", "ui_place_3rd", "ui_separator",
/// "ui_hud_panel", "ui_countdown_ring".
template <class Add>
void RegisterHudTextures(Add&& add) {
    add("ui_icon_position", [] { return IconPosition(); });
    add("ui_icon_lap", [] { return IconLap(); });
    add("ui_icon_time", [] { return IconTime(); });
    add("ui_icon_speed", [] { return IconSpeed(); });
    add("ui_wrong_way", [] { return WrongWaySign(); });
    add("ui_light_red", [] { return StartLight(0); });
    add("ui_light_yellow", [] { return StartLight(1); });
    add("ui_light_green", [] { return StartLight(2); });
    add("ui_light_off", [] { return StartLight(3); });
    add("ui_place_1st", [] { return PlaceBanner(Tier::Gold); });
    add("ui_place_2nd", [] { return PlaceBanner(Tier::Silver); });
    add("ui_place_3rd", [] { return PlaceBanner(Tier::Bronze); });
    add("ui_separator", [] { return Separator(); });
    add("ui_hud_panel", [] { return HudPanel(); });
    add("ui_countdown_ring", [] { return CountdownRing(); });
}

}  // namespace content::textures
