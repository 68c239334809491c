/*
 * Builds the loading screen for the selected track: its map, name, race details and a tip, with a
 * progress bar and a way back. The track and car come from MainVariables, so they must be set
 * before the scene is built. LoadingScript on the canvas handles going back and sets the waiting
 * time, and the bar and banner are tied to it here.
 */
#include "content/scenes/loading_scene.hpp"

#include <optional>
#include <string>

#include "content/procedural/procedural_assets.hpp"
#include "content/scenes/garage_car_model.hpp"
#include "content/scenes/garage_track_cards.hpp"
#include "content/scenes/screen_kit.hpp"
#include "content/tracks/track_def.hpp"
#include "engine/core/world.hpp"
#include "game/ads/load_large_banner.hpp"
#include "game/audio/sound_script.hpp"
#include "game/loading/loading_bar.hpp"
#include "game/loading/loading_script.hpp"
#include "game/menus/menu_keyboard.hpp"
#include "game/progress/main_variables.hpp"

namespace content {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;
namespace ui = engine::ui;
using namespace screens;

namespace {

// Picks the tip by track number, wrapping round the list: with six tips, track 7 gets the second.
// The unsigned cast keeps the index in range for a negative number too. The list's size is
// computed, so adding a tip needs no other change.
const char* TipFor(int track) {
    static const char* kTips[] = {
        "Brake before the corner, not in it: you leave it faster.",
        "A win gives 10 points, second place 5 and third 2. Points open new tracks.",
        "Stuck against a wall? The car is put back on the road after a few seconds.",
        "Prize money buys faster cars in the garage.",
        "Follow the racing line through the corners to keep your speed.",
        "The handbrake swings the tail round in a hairpin.",
    };
    return kTips[static_cast<unsigned>(track) % (sizeof(kTips) / sizeof(kTips[0]))];
}

}  // namespace

void BuildLoadingScene(engine::World& world) {
    MakeScreenCamera(world);
    AddMusicPlayer(world);
    const engine::AudioClipPtr click = ProceduralAssets::Clip("click");
    const int track = game::MainVariables::selectedTrack;
    // Guards the lookups below. A number outside the range gets the night backdrop, an empty name
    // and no race line instead of a track's data.
    const bool known = track >= 1 && track <= game::MainVariables::kTrackCount;

    GameObject* canvas = MakeCanvas(world, "Canvas", 0);
    auto* loading = canvas->AddComponent<game::LoadingScript>();

    // --- the track's picture under a shade ---
    GameObject* picture = Fill(world, "Picture", *canvas);
    auto* image = picture->AddComponent<ui::Image>();
    image->sprite = known ? TrackMapPicture(track) : Sprite("ui_backdrop_night");
    // The full-screen picture must not take presses meant for the controls above it.
    image->raycastTarget = false;
    AddImage(*Fill(world, "Vignette", *canvas), "ui_vignette");
    GameObject* shade = Node(world, "Shade", *canvas, {0.5f, 0.0f}, {2400, 420}, {0, 0});
    AddImage(*shade, "ui_shade_up", {1, 1, 1, 0.95f});

    // --- the banner's place at the top (the advertisement draws itself there) ---
    GameObject* banner = world.CreateGameObject("_Banner");
    banner->AddComponent<game::LoadLargeBanner>();
    // Created inactive; loading keeps the pointer so the banner can be shown later.
    banner->SetActive(false);
    loading->showBanner = banner;

    // --- back ---
    game::LoadingScript* l = loading;
    // The lambda holds the raw LoadingScript pointer, which is valid as long as the canvas that
    // carries both it and this button.
    GameObject* back = MakeButton(world, "BackButton", *canvas, {0.0f, 1.0f}, {90, 90}, {kEdge, -kEdge},
                                  {"", "menu_icon_back", ButtonStyle::Dark, true}, [l, click] {
                                      game::SoundScript::Play(click);
                                      l->backPoga();
                                  });

    // --- the race ahead ---
    std::optional<TrackDef> def = known ? LoadTrackDef(track) : std::nullopt;
    const CarFigures car = FiguresOf(game::MainVariables::selectedCar);
    GameObject* info = Node(world, "RaceInfo", *canvas, {0.5f, 0.0f}, {1100, 300}, {0, kEdge});
    Label(world, "TrackCaption", *info, {0.0f, 1.0f}, {600, 34}, {20, 0}, "TRACK " + std::to_string(track), 26,
          {1.0f, 0.7f, 0.35f, 1}, TextAnchor::MiddleLeft, ButtonFont());
    ui::Text* name = Label(world, "TrackName", *info, {0.0f, 1.0f}, {1060, 90}, {20, -30}, known ? TrackName(track) : "",
                           72, colour::kWhite, TextAnchor::MiddleLeft, TitleFont());
    name->outline = true;
    name->outlineDistance = {3, -4};
    const std::string race = def ? std::to_string(def->race.RaceLaps) + " LAPS  -  " +
                                       std::to_string(def->race.RacePlayers) + " CARS  -  YOUR CAR: " + car.name
                                 : "";
    Label(world, "Race", *info, {0.0f, 1.0f}, {1060, 36}, {20, -124}, race, 28, colour::kWhite, TextAnchor::MiddleLeft,
          ButtonFont());
    GameObject* bar = Node(world, "Bar", *info, {0.5f, 0.0f}, {1060, 18}, {0, 88});
    AddColour(*bar, {1, 1, 1, 0.16f}, 9);
    GameObject* fill = Fill(world, "Fill", *bar);
    auto* fillImage = AddColour(*fill, colour::kPanelEdge, 9);
    // A filled image shows only its fillAmount share, so the bar starts empty at 0 while the fill
    // keeps the full size of its parent.
    fillImage->type = ui::ImageType::Filled;
    fillImage->fillAmount = 0;
    auto* progress = canvas->AddComponent<game::LoadingBar>();
    progress->fill = fillImage;
    // The bar takes its duration from LoadingScript's own delay, so changing that constant keeps
    // the two in step.
    progress->seconds = game::LoadingScript::kDelaySeconds;
    progress->label = Label(world, "LoadingText", *info, {0.0f, 0.0f}, {400, 40}, {20, 112}, "LOADING", 26, colour::kGold,
                            TextAnchor::MiddleLeft, TitleFont());
    Label(world, "Tip", *info, {0.0f, 0.0f}, {1060, 60}, {20, 16}, std::string("TIP: ") + TipFor(track), 24,
          {0.86f, 0.9f, 0.98f, 1}, TextAnchor::MiddleLeft);

    auto* keys = canvas->AddComponent<game::MenuKeyboard>();
    keys->focusRing = MakeFocusRing(world)->GetComponent<ui::RectTransform>();
    // Escape is bound to the back button itself, so the key and a press share one action.
    keys->Bind("Escape", {back});
}

}  // namespace content
