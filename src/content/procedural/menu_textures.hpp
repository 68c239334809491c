#pragma once
// Pictures for the screens between races — the consent screen, the main menu,
// settings, the garage, the track carousel and the loading screen — drawn in
// code on the vector canvas (straight alpha).
//
// Icons are white on transparent so an Image tints them with its colour;
// buttons and panels are light greys for the same reason; backdrops, the coin,
// star and flag, and the promotion banners are in full colour.

#include <string>
#include <utility>
#include <vector>

#include "content/procedural/texture_data.hpp"

namespace content::textures {

enum class MenuIcon {
    Settings,      ///< a gear
    Trophy,        ///< achievements
    Leaderboard,   ///< three podium bars
    SoundOn,       ///< a speaker with waves
    SoundOff,      ///< a speaker with a cross
    Back,          ///< an arrow pointing left
    Home,          ///< a house
    Play,          ///< a triangle
    Power,         ///< quit
    Info,          ///< an "i" in a ring
    Reset,         ///< a circular arrow
    Music,         ///< a note (credits)
    Shield,        ///< privacy
    Tilt,          ///< a phone held at an angle
    SteerButtons,  ///< two arrow pads
    Quality,       ///< a gem (graphics quality)
    RacingLine,    ///< a dashed curve through a corner
    Check,         ///< a tick
};

/// One icon, white on transparent (128 × 128).
TextureData Icon(MenuIcon icon, int size = 128);
/// A gold coin with a ridge (money), full colour (128 × 128).
TextureData Coin(int size = 128);
/// A five-pointed gold star (points), full colour (128 × 128).
TextureData PointsStar(int size = 128);
/// A chequered flag on a pole (score), full colour (128 × 128).
TextureData ScoreFlag(int size = 128);

/// A wide rounded button face, light grey with a bevel and a gloss, to tint (512 × 128).
TextureData ButtonFace(int width = 512, int height = 128);
/// A round button face to tint (192 × 192).
TextureData RoundButtonFace(int size = 192);
/// A soft ring that marks the button the keyboard has selected (256 × 96, to stretch).
TextureData FocusRing(int width = 256, int height = 96);

/// The night-time race backdrop behind the consent and loading screens: a sky
/// over a city skyline and a road running into the distance with light trails (1024 × 576).
TextureData NightBackdrop(int width = 1024, int height = 576);
/// The racing slash behind the game's title: red into orange with speed cuts (1024 × 256).
TextureData TitleSlash(int width = 1024, int height = 256);
/// Dark edges fading to a clear centre, to lay over a picture (256 × 256).
TextureData Vignette(int size = 256);
/// A soft vertical shade, opaque at the bottom and clear at the top (16 × 256), for text over pictures.
TextureData ShadeUp(int width = 16, int height = 256);

/// The concrete floor of the garage, tileable (512 × 512).
TextureData GarageFloor(int size = 512);
/// The garage's back wall: dark panels with light strips, tileable across (512 × 256).
TextureData GarageWall(int width = 512, int height = 256);

/// Promotion banner k (1..6) for the maker's other games: a picture and a title (512 × 160).
TextureData PromoBanner(int k, int width = 512, int height = 160);
/// The badge of the partner games portal (256 × 256).
TextureData PortalBadge(int size = 256);

/// Every texture of this file with the name ProceduralAssets knows it by
/// ("menu_icon_settings", "ui_backdrop_night", "promo_banner_1", ...).
using TextureMaker = TextureData (*)();
std::vector<std::pair<std::string, TextureMaker>> MenuTextureMakers();

}  // namespace content::textures
