/*
 * Puts the race HUD into a track scene in one of two ways, chosen by a stored preference. The
 * canvas way builds panels, countdown and wrong-way sign as scene objects, then hands their
 * pointers to Race_UI, which sits beside the race manager, together with the results screen. The
 * immediate way adds a single HUD component to the manager's object and fills in its textures and
 * skin; the phone variant also gets a small component that copies the car's speed into it each
 * update. The preference is read only when the screen is built, so a change shows in the next
 * scene.
 */
#include "content/scenes/race_hud_screen.hpp"

#include <cmath>

#include "carvex/drivetrain.hpp"
#include "content/scenes/race_gui_skin.hpp"
#include "content/scenes/race_screen_parts.hpp"
#include "content/scenes/results_screen.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/results/race_results.hpp"
#include "velmora/gui/race_ui_mobile_sample.hpp"
#include "velmora/gui/race_ui_sample.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/ui/race_clock_text.hpp"
#include "velmora/ui/race_ui.hpp"

namespace content {

namespace {

using namespace race_screen;

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
namespace ui = engine::ui;

// Between the driving controls (10) and the round race buttons (25).
constexpr int kHudSortingOrder = 20;
const Vec4 kCaptionGrey{0.70f, 0.75f, 0.84f, 1};

/// Feeds the phone HUD's speed box from the player's car, km/h.
class HudSpeedFeed : public engine::Component {
public:
    engine::Ref<Velmora::RaceUIMobileSample> hud;

    // Looks the car up only while none is held, so the tag search stops once a drivetrain is found
    // and resumes if the reference empties. Speed is taken as an absolute value, so reversing at
    // -12 km/h shows 12; without a car it shows 0.
    void Update() override {
        Velmora::RaceUIMobileSample* h = hud.Get();
        if (!h) return;
        if (!car_) {
            if (GameObject* player = world().FindWithTag("Player")) car_ = player->GetComponent<Carvex::Drivetrain>();
        }
        const Carvex::Drivetrain* car = car_.Get();
        h->PlayerSpeed = car ? std::abs(car->speedKmh()) : 0.0f;
    }

private:
    engine::Ref<Carvex::Drivetrain> car_;
};

/// One panel of the HUD's top-left column: the panel picture, its icon, a
/// small caption and the value text (returned).
ui::Text* HudPanel(engine::World& world, GameObject& hud, const std::string& name, float top, Vec2 size,
                   const std::string& icon, const std::string& caption, int valueSize, const std::string& value) {
    // The offset is negated because the panel hangs from the top edge: callers pass a positive
    // distance downwards.
    GameObject* panel = Element(world, name, hud, {0, 1}, {0, 1}, size, {kRaceScreenMargin, -top});
    Picture(*panel, "ui_hud_panel");
    // Icon and text widths follow from the panel size. For 252 by 86 the icon is 64, the text
    // starts at 98 and is 252 - 98 - 10 = 144 wide; for 252 by 66 they are 44, 78 and 164. The
    // icon starts at 22, so the text keeps 12 units clear of it.
    const float iconSize = size.y - 22;
    Picture(*Element(world, "Icon", *panel, {0, 0.5f}, {0, 0.5f}, {iconSize, iconSize}, {22, 0}), icon);
    const float textLeft = 34 + iconSize;
    Caption(*Element(world, "Caption", *panel, {0, 1}, {0, 1}, {size.x - textLeft - 10, 20}, {textLeft, -7}), caption,
            {15, kCaptionGrey, true, engine::TextAnchor::MiddleLeft});
    return Caption(*Element(world, "Value", *panel, {0, 0}, {0, 0}, {size.x - textLeft - 10, size.y - 30}, {textLeft, 5}),
                   value, {valueSize, {1, 1, 1, 1}, true, engine::TextAnchor::MiddleLeft, true});
}

// Carries the parts that change during a race from the builder to the code that wires them into
// the scripts.
struct CanvasHud {
    GameObject* root;
    ui::Text* position;
    ui::Text* lap;
    ui::Text* clock;
    GameObject* countdown;
    GameObject* wrongWay;
};

CanvasHud BuildHudCanvas(engine::World& world) {
    CanvasHud h{};
    h.root = RaceCanvas(world, "_RaceHUD", kHudSortingOrder);
    h.position = HudPanel(world, *h.root, "Position", kRaceScreenMargin, {252, 86}, "ui_icon_position", "POSITION", 46,
                          "0/0");
    // The tops are worked out by hand with gaps of 8: 86 + 8 = 94, then 94 + 66 + 8 = 168. A
    // change to a panel's height must be carried into the offsets below it.
    h.lap = HudPanel(world, *h.root, "Lap", kRaceScreenMargin + 94, {252, 66}, "ui_icon_lap", "LAP", 34, "1/1");
    h.clock = HudPanel(world, *h.root, "Time", kRaceScreenMargin + 168, {252, 66}, "ui_icon_time", "TIME", 30,
                       "00:00:00");

    // The count in the middle, a little above the car.
    h.countdown = Element(world, "Countdown", *h.root, {0.5f, 0.5f}, {270, 270}, {0, 80});
    Picture(*h.countdown, "ui_countdown_ring");
    ui::Text* count = Caption(*Element(world, "Text", *h.countdown, {0.5f, 0.5f}, {200, 170}, {0, 0}), "",
                              {150, {1, 1, 1, 1}, true, engine::TextAnchor::MiddleCenter, true});
    // Best fit picks a size from 60 to 150, so a wider text such as "GO" still fits the 200 by 170
    // box inside the ring.
    count->resizeTextForBestFit = true;
    count->resizeTextMinSize = 60;
    count->resizeTextMaxSize = 150;
    // Starts hidden, like the wrong-way sign; Race_UI receives both objects.
    h.countdown->SetActive(false);

    // The sign above the car, its words on a red plate beneath it.
    h.wrongWay = Element(world, "WrongWay", *h.root, {0.5f, 0.5f}, {380, 250}, {0, 120});
    Picture(*Element(world, "Sign", *h.wrongWay, {0.5f, 1}, {0.5f, 1}, {170, 170}, {0, 0}), "ui_wrong_way");
    GameObject* plate = Element(world, "Plate", *h.wrongWay, {0.5f, 0}, {0.5f, 0}, {340, 66}, {0, 0});
    Picture(*plate, "", {0.80f, 0.10f, 0.08f, 0.92f})->cornerRadius = 16;
    Caption(*Filled(world, "Text", *plate), "WRONG WAY", {44, {1, 1, 1, 1}, true, engine::TextAnchor::MiddleCenter, true});
    h.wrongWay->SetActive(false);
    return h;
}

}  // namespace

RaceHudKind ChosenRaceHud() {
    // The comparison is exact, so "Canvas" with a capital counts as unknown: it logs the warning
    // and still gives the canvas HUD.
    const std::string value = engine::Prefs::GetString(kRaceHudPreference, "canvas");
    if (value == "canvas") return RaceHudKind::Canvas;
    if (value == "mobile") return RaceHudKind::Mobile;
    if (value == "desktop") return RaceHudKind::Desktop;
    engine::Log::Warning(std::string("Race screen: the preference ") + kRaceHudPreference + " holds \"" + value +
                         "\"; it takes \"canvas\", \"mobile\" or \"desktop\". Using the canvas HUD");
    return RaceHudKind::Canvas;
}

// Reads the preference once and passes the kind on, so the choice and the HUD that is built cannot
// disagree.
void AddRaceScreen(engine::World& world, GameObject& managerObject, const std::string& trackName) {
    const RaceHudKind kind = ChosenRaceHud();
    if (kind == RaceHudKind::Canvas) AddCanvasRaceScreen(world, managerObject, trackName);
    else AddImmediateRaceHud(world, managerObject, kind, trackName);
}

// Expects the Race_Manager on managerObject already, since the clock takes its pointer here.
void AddCanvasRaceScreen(engine::World& world, GameObject& managerObject, const std::string& trackName) {
    auto* manager = managerObject.GetComponent<Velmora::Race_Manager>();
    const CanvasHud h = BuildHudCanvas(world);
    // The clock script sits on the same object as the text it writes.
    auto* clock = h.clock->gameObject().AddComponent<Velmora::RaceClockText>();
    clock->raceManager = manager;
    clock->clockText = h.clock;

    // The HUD must exist first, because the results screen is given its root. Race_UI comes last,
    // as it needs parts of both.
    const ResultsScreen results = BuildResultsScreen(world, trackName, h.root);
    auto* hud = managerObject.AddComponent<Velmora::Race_UI>();
    hud->lapText = h.lap;
    hud->posText = h.position;
    hud->countdownObj = h.countdown;
    hud->wrongSign = h.wrongWay;
    hud->resultsScreen = results.root;
    hud->resultsScript = results.controller;
}

// Meant for Mobile or Desktop: each kind other than Desktop takes the mobile branch, so Canvas has
// to go to AddCanvasRaceScreen.
void AddImmediateRaceHud(engine::World& world, GameObject& managerObject, RaceHudKind kind,
                         const std::string& trackName) {
    // A base pointer, so the textures and skin that both HUDs share are set once after the branch.
    Velmora::ImmediateRaceHud* hud = nullptr;
    if (kind == RaceHudKind::Desktop) {
        hud = managerObject.AddComponent<Velmora::RaceUISample>();
    } else {
        auto* mobile = managerObject.AddComponent<Velmora::RaceUIMobileSample>();
        mobile->TrackName = trackName;
        mobile->UI_Rival = UiTexture("ui_icon_position");
        mobile->UI_Lap = UiTexture("ui_icon_lap");
        mobile->UI_Speed = UiTexture("ui_icon_speed");
        mobile->UI_Time = UiTexture("ui_icon_time");
        mobile->_1stPlaceImage = UiTexture("ui_place_1st");
        mobile->_2ndPlaceImage = UiTexture("ui_place_2nd");
        mobile->_3rdPlaceImage = UiTexture("ui_place_3rd");
        mobile->_1pxSeperator = UiTexture("ui_separator");
        // Only the phone HUD has its speed fed from here.
        managerObject.AddComponent<HudSpeedFeed>()->hud = mobile;
        hud = mobile;
    }
    hud->StartRedTexture = UiTexture("ui_light_red");
    hud->StartYellowTexture = UiTexture("ui_light_yellow");
    hud->StartGreenTexture = UiTexture("ui_light_green");
    hud->StartBlankTexture = UiTexture("ui_light_off");
    hud->WrongWayTexture = UiTexture("ui_wrong_way");
    hud->UISkin = RaceGuiSkin();
    (void)world;
}

}  // namespace content
