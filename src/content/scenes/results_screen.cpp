/*
 * Builds the results screen as a tree of canvas objects under one root and wires it to the
 * RaceResults controller on that root. The controller is created first, because the buttons need
 * it for their clicks, and then receives pointers to the texts, medals, banner and button frame as
 * each is made. Nothing here fills in results: the texts for place, time, prize and points start
 * empty, and the parts shown later start switched off. The root itself is switched off last and
 * returned together with the controller.
 */
#include "content/scenes/results_screen.hpp"

#include "content/procedural/procedural_assets.hpp"
#include "content/scenes/race_screen_parts.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/results/race_results.hpp"
#include "game/ads/load_interestial.hpp"

namespace content {

namespace {

using namespace race_screen;

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;

// Above the dashboard's canvas (15) and below the fade overlay (90), so the fade can darken this
// screen too.
constexpr int kResultsSortingOrder = 50;
// With its top at 112 the panel ends at 112 + 590 = 702, which leaves 18 of the 720 reference
// pixels below it.
constexpr Vec2 kPanelSize{820, 590};
/// The panel's top stays below the race buttons' row in the top right corner.
constexpr float kPanelTop = 112;

const Vec4 kPanelColour{0.07f, 0.09f, 0.13f, 0.97f};
const Vec4 kHeaderColour{0.86f, 0.20f, 0.15f, 1};
const Vec4 kGold{1.0f, 0.80f, 0.25f, 1};
const Vec4 kSoftWhite{0.88f, 0.91f, 0.96f, 1};

// The empty picture name means no sprite, only the colour. A plate ignores touches, so those on
// the panel fall through to the backdrop.
ui::Image* Plate(GameObject& o, Vec4 colour, float cornerRadius) {
    ui::Image* image = Picture(o, "", colour);
    image->cornerRadius = cornerRadius;
    return image;
}

/// A box of the stats row with its icon over its line.
ui::Text* StatBox(engine::World& world, GameObject& row, const std::string& name, float x, const std::string& icon,
                  Vec4 colour) {
    GameObject* box = Element(world, name, row, {0.5f, 0.5f}, {240, 112}, {x, 0});
    Plate(*box, {1, 1, 1, 0.06f}, 16);
    Picture(*Element(world, "Icon", *box, {0.5f, 1}, {0.5f, 1}, {40, 40}, {0, -10}), icon);
    ui::Text* line = Caption(*Element(world, "Line", *box, {0.5f, 0}, {0.5f, 0}, {224, 50}, {0, 10}), "",
                             {30, colour, true});
    // The line is filled in later with text of unknown length, so its size may drop from 30 to 16
    // to fit the 224 pixels of width.
    line->resizeTextForBestFit = true;
    line->resizeTextMinSize = 16;
    line->resizeTextMaxSize = 30;
    return line;
}

/// A results button: the button picture tinted, its caption, a click to `id`.
void ResultsButton(engine::World& world, GameObject& frame, const std::string& name, float x, const std::string& label,
                   Vec4 tint, Vec4 textColour, game::RaceResults& results, int id) {
    GameObject* b = Element(world, name, frame, {0.5f, 0.5f}, {300, 78}, {x, 0});
    ui::Image* image = Picture(*b, "ui_button", tint);
    // Picture turns this off, and without it the button would get no clicks. The caption stays
    // off, so a touch on the label still reaches this image.
    image->raycastTarget = true;
    auto* button = b->AddComponent<ui::Button>();
    button->targetGraphic = image;
    // The listener keeps a Ref and tests it on each click instead of holding the plain reference,
    // so a click does nothing once the Ref yields null.
    engine::Ref<game::RaceResults> target = &results;
    button->onClick.AddListener([target, id] {
        if (game::RaceResults* r = target.Get()) r->clickButton(id);
    });
    Caption(*Filled(world, "Caption", *b), label, {30, textColour, true});
}

}  // namespace

ResultsScreen BuildResultsScreen(engine::World& world, const std::string& trackName, GameObject* raceOverlay) {
    GameObject* root = RaceCanvas(world, "_ResultsScreen", kResultsSortingOrder);
    auto* results = root->AddComponent<game::RaceResults>();
    results->mainObject = true;
    results->screenText = raceOverlay;
    results->kliks = ProceduralAssets::Clip("click");

    // Made before the panel so that it lies behind it, and set to take touches so that they do not
    // reach the race controls underneath.
    Picture(*Filled(world, "Backdrop", *root), "", {0.01f, 0.02f, 0.04f, 0.72f})->raycastTarget = true;
    GameObject* panel = Element(world, "Panel", *root, {0.5f, 1}, {0.5f, 1}, kPanelSize, {0, -kPanelTop});
    Plate(*panel, kPanelColour, 26);

    // As wide as the panel and with the same corner radius, so the top corners of the two
    // coincide.
    GameObject* header = Element(world, "Header", *panel, {0.5f, 1}, {0.5f, 1}, {kPanelSize.x, 100}, {0, 0});
    Plate(*header, kHeaderColour, 26);
    Caption(*Element(world, "Title", *header, {0.5f, 0.5f}, {780, 52}, {0, 16}), "RACE COMPLETE",
            {42, {1, 1, 1, 1}, true, engine::TextAnchor::MiddleCenter, true});
    Caption(*Element(world, "Track", *header, {0.5f, 0.5f}, {780, 30}, {0, -28}), trackName,
            {22, {1, 0.90f, 0.86f, 1}, true});

    // The place: the medal of the first three on the left, the position line in the middle.
    GameObject* place = Element(world, "Place", *panel, {0.5f, 1}, {0.5f, 1}, {760, 170}, {0, -112});
    const char* medals[3][2] = {{"Zelts", "ui_medal_gold"}, {"Sudrabs", "ui_medal_silver"}, {"Bronza", "ui_medal_bronze"}};
    GameObject* medal[3];
    for (int i = 0; i < 3; ++i) {
        // All three medals share one rectangle at the left of the row, so no more than one should
        // be active at a time. It spans 10 to 170 of the row's 760, and the centred position text
        // starts at 180.
        medal[i] = Element(world, medals[i][0], *place, {0, 0.5f}, {0, 0.5f}, {160, 160}, {10, 0});
        Picture(*medal[i], medals[i][1])->preserveAspect = true;
        medal[i]->SetActive(false);
    }
    results->Zelts = medal[0];
    results->Sudrabs = medal[1];
    results->Bronza = medal[2];
    // Centred on the panel, clear of the medal, so it also stands well alone (places 4-8).
    results->positionText = Caption(*Element(world, "Position", *place, {0.5f, 0.5f}, {400, 100}, {0, 0}), "",
                                    {60, {1, 1, 1, 1}, true, engine::TextAnchor::MiddleCenter, true});

    GameObject* stats = Element(world, "Stats", *panel, {0.5f, 1}, {0.5f, 1}, {760, 112}, {0, -300});
    // Boxes 240 wide at steps of 256 leave gaps of 16, and the three span 752 of the row's 760. A
    // wider box needs a wider step and row.
    results->timeText = StatBox(world, *stats, "Time", -256, "ui_icon_time", kSoftWhite);
    results->moneyText = StatBox(world, *stats, "Prize", 0, "ui_cup_gold", kGold);
    results->pointText = StatBox(world, *stats, "Points", 256, "ui_icon_position", kSoftWhite);

    // Between the stats (down to 412) and the buttons (from 483).
    GameObject* unlocked = Element(world, "TrackUnlocked", *panel, {0.5f, 1}, {0.5f, 1}, {600, 54}, {0, -420});
    Plate(*unlocked, kGold, 18);
    Picture(*Element(world, "Icon", *unlocked, {0, 0.5f}, {0, 0.5f}, {48, 48}, {18, 0}), "ui_icon_lap");
    // Shifted right by 30 to make room for the icon: the icon ends at 66 from the left, and the
    // caption's rectangle starts at 80.
    Caption(*Element(world, "Caption", *unlocked, {0.5f, 0.5f}, {500, 48}, {30, 0}), "NEW TRACK UNLOCKED!",
            {32, {0.12f, 0.08f, 0.02f, 1}, true});
    unlocked->SetActive(false);
    results->trackUnlockedText = unlocked;

    // The frame's top is at 590 - 18 - 100 = 472 from the panel's top, and the 78 high buttons
    // centred in it start 11 lower, at 483.
    GameObject* frame = Element(world, "Ramitis", *panel, {0.5f, 0}, {0.5f, 0}, {kPanelSize.x, 100}, {0, 18});
    // The last argument is all that tells clickButton which button was pressed: 2 for this one, 1
    // for Continue. Keep the numbers in step with RaceResults when changing the buttons.
    ResultsButton(world, *frame, "RaceAgain", -176, "RACE AGAIN", {0.80f, 0.86f, 0.96f, 1}, {0.10f, 0.12f, 0.18f, 1},
                  *results, 2);
    ResultsButton(world, *frame, "Continue", 176, "CONTINUE", {0.36f, 0.86f, 0.42f, 1}, {1, 1, 1, 1}, *results, 1);
    frame->SetActive(false);
    results->Ramitis = frame;

    // The race screen's one fade overlay and its driving controls, when the scene has them.
    results->Fade = world.Find("_Fade");
    // Both lookups run once, here, so an object created under either name later is not picked up.
    results->touchButtons = world.Find("_TouchControls");
    // The interstitial loads as the screen opens and shows on the way out.
    results->interestitial = root->AddComponent<game::LoadInterestial>();
    root->SetActive(false);
    return {root, results};
}

}  // namespace content
