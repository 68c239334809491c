/*
 * Builds the garage's track choice and supplies the track names and pictures it shows.
 * BuildTrackSelect makes one card per track through BuildCard, then wires three components
 * together: the snap that pages the cards, the chooser that starts the race and owns the cups, and
 * the indicator whose page event tells the chooser which track's result to show. Map pictures take
 * a separate path, from a track's layout through MapArtOf to a painted texture. Average colours
 * and finished maps stay in static caches for the life of the process.
 */
#include "content/scenes/garage_track_cards.hpp"

#include <algorithm>
#include <map>

#include "content/procedural/procedural_assets.hpp"
#include "content/procedural/track_map_art.hpp"
#include "content/scenes/screen_kit.hpp"
#include "content/scenes/track_scene.hpp"
#include "content/tracks/track_def.hpp"
#include "content/tracks/track_layout.hpp"
#include "content/tracks/track_picture.hpp"
#include "content/tracks/track_theme.hpp"
#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/audio/sound_script.hpp"
#include "game/garage/carousel_indicator.hpp"
#include "game/garage/choose_track.hpp"
#include "game/garage/scroll_snap_rect.hpp"
#include "game/garage/track_info.hpp"
#include "game/menus/scene_objects.hpp"

namespace content {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;
using namespace screens;

namespace {

// Sets the number of cards, the width of the page row and the number of dots together, since page
// i is taken to be track i + 1.
constexpr int kTracks = 9;
// The carousel window and each page share this width, so exactly one page fits in the window.
// Cards are 60 narrower (940), which leaves a gap between neighbours.
constexpr float kPageWidth = 1000;
constexpr float kPageHeight = 440;

/// The average colour of a procedural texture (what a surface looks like from afar).
Rgba AverageOf(const std::string& texture) {
    // Keyed by texture name, so the pixels are generated and summed once per name. Every map asks
    // for "asphalt", and themes may share a ground texture.
    static std::map<std::string, Rgba> cache;
    auto it = cache.find(texture);
    if (it != cache.end()) return it->second;
    const TextureData t = ProceduralAssets::Make(texture);
    double r = 0, g = 0, b = 0;
    // Four bytes make one pixel; the sums below leave the fourth, alpha, out.
    const size_t n = t.pixels.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        r += t.pixels[i * 4];
        g += t.pixels[i * 4 + 1];
        b += t.pixels[i * 4 + 2];
    }
    // Dividing by the pixel count and then by 255 turns byte sums into 0..1, so a mean byte of 102
    // gives 0.4. A texture without pixels gets a dull green instead of a division by zero.
    Rgba c = n ? Rgba{static_cast<float>(r / n / 255), static_cast<float>(g / n / 255), static_cast<float>(b / n / 255), 1}
               : Rgba{0.4f, 0.5f, 0.3f, 1};
    cache.emplace(texture, c);
    return c;
}

// Multiplies channel by channel and sets alpha to 1, whatever alpha the colour or the tint
// carried.
Rgba Tinted(const Rgba& c, const Vec4& tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, 1}; }

// Reduces a track layout to the flat data the map painter takes: the centre line, tree and
// building spots, and colours from the theme. World x and z become the picture's two axes; height
// is dropped.
textures::TrackMapArt MapArtOf(const TrackLayout& layout) {
    const TrackTheme theme = ThemeFor(layout.def);
    textures::TrackMapArt art;
    constexpr int kStep = 2;  // every other sample (about 4 m) is plenty for a picture
    for (int i = 0; i < layout.SampleCount(); i += kStep)
        art.centre.push_back({layout.samples[i].position.x, layout.samples[i].position.z});
    // The start index must shrink by the same step as the centre line, because it points into
    // art.centre and not into the layout's samples. Start sample 101 becomes 50, the point taken
    // from sample 100.
    art.startIndex = layout.startSample / kStep;
    for (const SceneryPlacement& s : layout.scenery) {
        const V2 at(s.position.x, s.position.z);
        // Stands are drawn as buildings; scenery of other kinds is left off the map.
        if (s.kind == SceneryKind::Tree) art.trees.push_back(at);
        else if (s.kind == SceneryKind::Building || s.kind == SceneryKind::Stand) art.buildings.push_back(at);
    }
    // The ground is the texture's average under the theme's tint, so tracks sharing a texture can
    // still differ in colour. The road's average is used untinted.
    art.ground = Tinted(AverageOf(theme.groundTexture), theme.groundTint);
    art.foliage = {theme.foliage.r, theme.foliage.g, theme.foliage.b, 1};
    art.road = AverageOf("asphalt");
    art.night = theme.night;
    return art;
}

/// One card: the picture with the number on it, the name and race, the best result, the lock.
void BuildCard(engine::World& world, GameObject& pages, int track) {
    // The trackInfo sits on the card itself and is handed pointers to the texts and the lock made
    // below, so a part that is renamed or moved here stays connected.
    GameObject* card = Node(world, "Card" + std::to_string(track), pages, {0.5f, 0.5f}, {kPageWidth - 60, 420});
    auto* info = card->AddComponent<game::trackInfo>();
    info->track = track;
    GameObject* face = MakePanel(world, "Face", *card, {0.5f, 0.5f}, {kPageWidth - 60, 420}, {0, 0});

    // The rendered picture is 16:10.
    GameObject* frame = Node(world, "PictureFrame", *face, {0.0f, 0.5f}, {576, 362}, {18, 0});
    // The frame is slightly larger than the picture (576 by 362 against 568 by 355), so a pale
    // border of about 4 units shows round it.
    AddColour(*frame, {1, 1, 1, 0.22f}, 12);
    GameObject* picture = Node(world, "Picture", *frame, {0.5f, 0.5f}, {568, 355});
    picture->AddComponent<ui::Image>()->sprite = TrackCardPicture(track);
    // The picture takes no pointer hits, so it does not get in the way of a drag that starts on
    // it.
    picture->GetComponent<ui::Image>()->raycastTarget = false;

    GameObject* badge = Node(world, "Badge", *frame, {0.0f, 1.0f}, {86, 86}, {-10, 14});
    AddColour(*badge, {0.98f, 0.45f, 0.12f, 1}, 22);
    info->numberText = Label(world, "Number", *badge, {0.5f, 0.5f}, {86, 86}, {0, 2}, std::to_string(track), 54,
                             colour::kWhite, TextAnchor::MiddleCenter, TitleFont());

    // A definition that cannot be read leaves this line empty and the card is still built, with
    // TrackName giving its fallback. Three laps and six cars read "3 LAPS  -  6 CARS".
    std::optional<TrackDef> def = LoadTrackDef(track);
    const std::string laps = def ? std::to_string(def->race.RaceLaps) + " LAPS  -  " +
                                       std::to_string(def->race.RacePlayers) + " CARS"
                                 : "";
    GameObject* side = Node(world, "Side", *face, {1.0f, 0.5f}, {290, 380}, {-18, 0});
    Label(world, "TrackCaption", *side, {0.0f, 1.0f}, {290, 28}, {0, -6}, "TRACK " + std::to_string(track), 20,
          colour::kMuted, TextAnchor::MiddleLeft, ButtonFont());
    ui::Text* name = Label(world, "Name", *side, {0.0f, 1.0f}, {290, 92}, {0, -34}, TrackName(track), 36, colour::kWhite,
                           TextAnchor::UpperLeft, TitleFont());
    // Long names shrink from 36 down to 22 to fit the 290 by 92 box, which ends above the race
    // line.
    name->resizeTextForBestFit = true;
    name->resizeTextMaxSize = 36;
    name->resizeTextMinSize = 22;
    Label(world, "Race", *side, {0.0f, 1.0f}, {290, 28}, {0, -130}, laps, 20, {1.0f, 0.78f, 0.5f, 1},
          TextAnchor::MiddleLeft, ButtonFont());
    AddColour(*Node(world, "Rule", *side, {0.0f, 1.0f}, {290, 3}, {0, -176}), {1, 1, 1, 0.18f});
    // The dashes are placeholders; info keeps the pointer so that the real result can be written
    // later.
    info->positionText = Label(world, "PositionText", *side, {0.0f, 1.0f}, {290, 40}, {0, -196}, "BEST RACE: ---", 28,
                               colour::kWhite, TextAnchor::MiddleLeft, ButtonFont());
    Icon(world, "Star", *side, {0.0f, 1.0f}, {48, 48}, {0, -250}, "ui_points_star");
    info->pointsText = Label(world, "PointsText", *side, {0.0f, 1.0f}, {230, 48}, {58, -250}, "---", 36, colour::kGold,
                             TextAnchor::MiddleLeft, TitleFont());

    // The lock covers the whole card.
    GameObject* lock = Node(world, "Lock", *card, {0.5f, 0.5f}, {kPageWidth - 60, 420});
    // Mostly opaque, so the card still shows dimly behind the padlock. The lock is a sibling of
    // "Face", not its child, so each can be shown or hidden alone.
    AddColour(*lock, {0.02f, 0.02f, 0.05f, 0.78f}, 22);
    Icon(world, "Padlock", *lock, {0.5f, 0.5f}, {140, 140}, {0, 60}, "ui_lock");
    info->requiredText = Label(world, "RequiredText", *lock, {0.5f, 0.5f}, {760, 110}, {0, -80}, "", 34, colour::kGold,
                               TextAnchor::MiddleCenter, TitleFont());
    // A card starts unlocked to the eye; the lock appears only when something activates it through
    // info->lockScreen.
    lock->SetActive(false);
    info->lockScreen = lock;
}

}  // namespace

std::string TrackName(int track) {
    std::optional<TrackDef> def = LoadTrackDef(track);
    return def ? def->name : "Track " + std::to_string(track);
}

std::shared_ptr<engine::render::Texture> TrackCardPicture(int track) {
    std::shared_ptr<engine::render::Texture> picture = TrackPicture(track);
    // A null picture becomes the white texture, so callers can assign the result to a sprite
    // without testing it.
    return picture ? picture : engine::render::Texture::White();
}

std::shared_ptr<engine::render::Texture> TrackMapPicture(int track) {
    static std::map<int, std::shared_ptr<engine::render::Texture>> cache;
    auto it = cache.find(track);
    if (it != cache.end()) return it->second;
    std::shared_ptr<engine::render::Texture> texture = engine::render::Texture::White();
    if (!engine::Application::isHeadless())
        if (std::shared_ptr<const TrackLayout> layout = TrackLayoutFor(track)) {
            const TextureData map = textures::TrackMap(MapArtOf(*layout), 768, 432);
            texture = engine::render::Texture::FromPixels(map.width, map.height, map.pixels.data(), false, true);
            texture->filterMode = engine::render::FilterMode::Trilinear;
        }
    // The white fallback is cached as well, so a track whose layout was not available is not tried
    // again in this process.
    cache.emplace(track, texture);
    return texture;
}

// Creation order follows the wiring: the snap must exist before the arrows and dots are handed to
// it, and the indicator comes last because it needs both the snap and the chooser. The panel is
// hidden at the end, and the caller shows it through parts.panel.
TrackSelectParts BuildTrackSelect(engine::World& world, GameObject& canvas, const engine::AudioClipPtr& click) {
    TrackSelectParts parts;
    GameObject* panel = Fill(world, "TrackSelect", canvas);
    parts.panel = panel;
    AddImage(*Fill(world, "Shade", *panel), "ui_shade_up", {1, 1, 1, 0.9f});
    Label(world, "Heading", *panel, {0.5f, 1.0f}, {700, 64}, {0, -kEdge}, "CHOOSE A TRACK", 52, colour::kWhite,
          TextAnchor::MiddleCenter, TitleFont())
        ->outline = true;

    // --- the carousel: a clipped window one page wide over the row of cards ---
    GameObject* carousel = Node(world, "Carousel", *panel, {0.5f, 0.5f}, {kPageWidth, kPageHeight}, {0, 40});
    AddColour(*carousel, {0, 0, 0, 0})->raycastTarget = true;  // drags anywhere on it
    // Clips the row to the window; without it the neighbouring cards would show beside the current
    // one.
    carousel->AddComponent<ui::RectMask2D>();
    auto* snap = carousel->AddComponent<game::ScrollSnapRect>();
    auto* scroll = carousel->AddComponent<ui::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->inertia = false;  // the snap moves the content once the finger lifts
    scroll->movementType = ui::MovementType::Elastic;
    GameObject* pages = world.CreateGameObject("Pages", &carousel->transform());
    auto* content = pages->AddComponent<ui::RectTransform>();
    // The row stretches to the window's height and is anchored to its middle horizontally. That
    // makes sizeDelta.x the full width, 9 * 1000 = 9000, while a y of 0 means exactly the window's
    // height.
    content->anchorMin = {0.5f, 0.0f};
    content->anchorMax = {0.5f, 1.0f};
    content->pivot = {0.5f, 0.5f};
    content->sizeDelta = {kPageWidth * kTracks, 0};
    scroll->content = content;
    // Cards are added in track order, so child 0 is track 1; the page listener below relies on
    // this.
    for (int track = 1; track <= kTracks; ++track) BuildCard(world, *pages, track);

    // --- arrows and dots ---
    auto arrow = [&](const char* name, const char* sprite, float x) {
        GameObject* b = Node(world, name, *panel, {0.5f, 0.5f}, {100, 100}, {x, 40});
        auto* image = AddImage(*b, sprite);
        image->raycastTarget = true;
        b->AddComponent<ui::Button>()->targetGraphic = image;
        return b;
    };
    // Half the page plus 62 puts the arrows at -562 and 562, outside the window's edges at -500
    // and 500. Their y of 40 matches the carousel's.
    parts.prevButton = arrow("PrevTrack", "ui_arrow_left", -kPageWidth * 0.5f - 62);
    parts.nextButton = arrow("NextTrack", "ui_arrow_right", kPageWidth * 0.5f + 62);
    // These listeners only play the sound; the buttons go to the snap below for paging. The lambda
    // copies the clip handle because it outlives this call.
    for (GameObject* b : {parts.prevButton, parts.nextButton})
        b->GetComponent<ui::Button>()->onClick.AddListener([click] { game::SoundScript::Play(click); });
    snap->prevButton = parts.prevButton;
    snap->nextButton = parts.nextButton;

    // Each dot has a slot of 30 and is 18 wide, so the offset of 6 centres it in its slot. The y
    // is 40 - 220 - 22 = -202, which is 22 below the carousel's lower edge.
    GameObject* dots = Node(world, "PageDots", *panel, {0.5f, 0.5f}, {kTracks * 30.0f, 20}, {0, 40 - kPageHeight * 0.5f - 22});
    for (int i = 0; i < kTracks; ++i) {
        GameObject* dot = Node(world, "Dot" + std::to_string(i + 1), *dots, {0.0f, 0.5f}, {18, 18}, {i * 30.0f + 6, 0});
        AddImage(*dot, "ui_button_round", {1, 1, 1, 0.9f});
    }
    snap->pageSelectionIcons = &dots->transform();
    // The indicator's two looks (plain ones headless, where nothing is drawn, so it runs the same).
    auto look = [](const char* name) {
        std::shared_ptr<engine::render::Texture> t = Sprite(name);
        return t ? t : engine::render::Texture::White();
    };
    snap->unselectedPage = look("ui_button_round");
    snap->selectedPage = look("ui_points_star");

    // --- the race button and the cup of the track's best finish ---
    auto* choose = panel->AddComponent<game::ChooseTrack>();
    choose->kliks = click;
    snap->selectTrackScript = choose;
    // The lambdas below capture this raw pointer. It stays valid for them because the button and
    // the indicator belong to the same panel as the chooser.
    game::ChooseTrack* c = choose;
    parts.raceButton = MakeButton(world, "RaceButton", *panel, {0.5f, 0.0f}, {360, 104}, {0, kEdge - 6},
                                  {"RACE", "ui_score_flag", ButtonStyle::Primary, false, 54}, [c] { c->race(); });
    choose->pogaRace = parts.raceButton;
    GameObject* cups = Node(world, "BestCup", *panel, {0.5f, 0.0f}, {120, 110}, {260, kEdge + 6});
    const char* kCups[3] = {"ui_cup_gold", "ui_cup_silver", "ui_cup_bronze"};
    GameObject* cupObjects[3];
    // The three cups lie on the same spot, so no more than one may show at a time. Each has its
    // own "BEST" caption as a child, which hides with it.
    for (int i = 0; i < 3; ++i) {
        cupObjects[i] = &Icon(world, std::string("Cup") + std::to_string(i + 1), *cups, {0.5f, 1.0f}, {86, 86}, {0, 0},
                             kCups[i])->gameObject();
        Label(world, "Caption", *cupObjects[i], {0.5f, 0.0f}, {120, 24}, {0, -22}, "BEST", 18, colour::kMuted,
              TextAnchor::MiddleCenter, ButtonFont());
        cupObjects[i]->SetActive(false);
    }
    choose->goldCup = cupObjects[0];
    choose->silverCup = cupObjects[1];
    choose->bronzCup = cupObjects[2];

    // Each page shows its track's cup.
    auto* indicator = panel->AddComponent<game::CarouselIndicator>();
    indicator->carousel = snap;
    // All cups are hidden first, so the last page's cup cannot stay on beside the new one. Pages
    // count from 0 and tracks from 1: page 0 asks for track 1's results.
    indicator->onPageChanged.AddListener([c](int page) {
        game::SetShown(c->goldCup, false);
        game::SetShown(c->silverCup, false);
        game::SetShown(c->bronzCup, false);
        c->showResults(page + 1);
    });
    panel->SetActive(false);
    return parts;
}

}  // namespace content
