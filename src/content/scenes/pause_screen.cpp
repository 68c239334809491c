/*
 * Builds the race's fade overlay and pause screen, the latter with two panels in the same place:
 * the pause window and the steering choice. Buttons swap the panels by hiding one and showing the
 * other, and PauseWindowFirst puts the pause window back in front whenever the screen is enabled.
 * Clicks reach small script components, one on each scripted button, through handlers that hold an
 * engine::Ref and test it before the call. The steering marks and the auto-throttle caption are
 * not set by the clicks but read again from the stored options in every update.
 */
#include "content/scenes/pause_screen.hpp"

#include <string>

#include "content/procedural/procedural_assets.hpp"
#include "content/scenes/ui_sprites.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/controls/auto_throttle_option.hpp"
#include "game/controls/controls_pogas.hpp"
#include "game/pause/pause_script.hpp"
#include "game/pause/screen_fade.hpp"
#include "game/pause/volume_script.hpp"
#include "game/progress/main_variables.hpp"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;

namespace {

// kAccent and kPlain work as a pair: accent marks the resume button and the steering scheme in
// use, plain the others beside them.
const Vec4 kWindow{0.09f, 0.11f, 0.16f, 0.97f};
const Vec4 kAccent{0.96f, 0.55f, 0.10f, 1};
const Vec4 kPlain{0.22f, 0.27f, 0.38f, 1};
const Vec4 kWhite{1, 1, 1, 1};
const Vec4 kCaption{0.78f, 0.84f, 0.95f, 1};

/// Marks the steering choice in use, and keeps the auto-throttle caption true.
class SteeringChoiceMarks : public engine::Component {
public:
    // The index is the value of accSteering, so the images must be stored in the order wheel,
    // tilt, buttons.
    engine::Ref<engine::ui::Image> choices[3];
    engine::Ref<engine::ui::Text> autoThrottleCaption;

    // Reads the options anew each time, so the display is right no matter what changed them. With
    // accSteering at 1 the tilt tile gets the accent and the other two go plain; a value outside 0
    // to 2 marks none.
    void Update() override {
        for (int i = 0; i < 3; ++i)
            if (engine::ui::Image* image = choices[i].Get())
                image->color = game::MainVariables::accSteering == i ? kAccent : kPlain;
        if (engine::ui::Text* t = autoThrottleCaption.Get())
            t->text = game::AutoThrottleOption::Get() ? "Auto throttle: On" : "Auto throttle: Off";
    }
};

/// Each time the pause screen opens it shows the pause window, not a choice
/// window left open when the game was resumed from it (by key, say).
class PauseWindowFirst : public engine::Component {
public:
    // Both are set after the component has been added. The checks in OnEnable let it do nothing if
    // it runs while they are still empty.
    engine::Ref<GameObject> window, choice;
    void OnEnable() override {
        if (GameObject* c = choice.Get()) c->SetActive(false);
        if (GameObject* w = window.Get()) w->SetActive(true);
    }
};

// The base of both windows, the text buttons and the choice tiles: an element placed from its
// parent's centre, with a plain coloured picture and rounded corners.
GameObject* Panel(engine::World& world, const std::string& name, GameObject& parent, Vec2 size, Vec2 position,
                  Vec4 color, float radius) {
    GameObject* o = UiElement(world, name, parent, {0.5f, 0.5f}, size, position);
    auto* image = UiPicture(*o, "", color);
    image->cornerRadius = radius;
    return o;
}

/// A rounded button with a caption; `onClick` runs on a click.
GameObject* TextButton(engine::World& world, const std::string& name, GameObject& parent, Vec2 size, Vec2 position,
                       const std::string& caption, int fontSize, Vec4 color, std::function<void()> onClick) {
    GameObject* o = Panel(world, name, parent, size, position, color, 16);
    o->AddComponent<engine::ui::Button>()->onClick.AddListener(std::move(onClick));
    // The caption takes the button's full size, so its text is centred on it. It is the button's
    // first child, which the auto-throttle code below depends on.
    UiLabel(*UiElement(world, "Caption", *o, {0.5f, 0.5f}, size, {0, 0}), caption, fontSize, kWhite, true);
    return o;
}

/// A round icon button with a caption under it.
GameObject* IconButton(engine::World& world, const std::string& name, GameObject& parent, Vec2 position,
                       const std::string& icon, const std::string& caption) {
    // Adds no Button, unlike TextButton, so the caller must add one before wiring a click. The
    // caption's centre is 64 below the icon's: 46 for half the icon, 14 for half the caption and a
    // gap of 4.
    GameObject* o = UiElement(world, name, parent, {0.5f, 0.5f}, {92, 92}, position);
    UiPicture(*o, icon);
    UiLabel(*UiElement(world, "Caption", *o, {0.5f, 0.5f}, {160, 28}, {0, -64}), caption, 22, kCaption);
    return o;
}

}  // namespace

// The scripts need pointers to one another, which sets the order: the fade, the screen and both
// panels first, then the buttons that refer to them. `parts` supplies the race controls that each
// PauseScript is given.
PauseScreenObjects BuildPauseScreen(engine::World& world, const RaceScreenParts& parts) {
    PauseScreenObjects out;
    GameObject* fade = RaceCanvas(world, "_Fade", 90);
    GameObject* overlay = world.CreateGameObject("Overlay", &fade->transform());
    overlay->AddComponent<engine::ui::RectTransform>()->Stretch();
    // The overlay covers everything from canvas 90, above the pause screen at 40. It must not
    // catch the pointer, or it would swallow the taps meant for the buttons beneath it.
    UiPicture(*overlay, "", {0, 0, 0, 1})->raycastTarget = false;
    fade->AddComponent<game::ScreenFade>();
    out.fade = fade;

    GameObject* screen = RaceCanvas(world, "_PauseScreen", 40);
    out.pauseScreen = screen;
    GameObject* dim = world.CreateGameObject("Dim", &screen->transform());
    dim->AddComponent<engine::ui::RectTransform>()->Stretch();
    UiPicture(*dim, "", {0.02f, 0.03f, 0.06f, 0.66f});

    GameObject* window = Panel(world, "PauseWindow", *screen, {560, 620}, {0, 0}, kWindow, 28);
    GameObject* choice = Panel(world, "ControlsWindow", *screen, {760, 500}, {0, 0}, kWindow, 28);
    engine::AudioClipPtr click = ProceduralAssets::Clip("click");

    // --- the pause window: one PauseScript per button, each with its id ---
    UiLabel(*UiElement(world, "Title", *window, {0.5f, 0.5f}, {500, 70}, {0, 252}), "PAUSED", 56, kWhite, true);
    // Gives a button its own PauseScript with the full set of references and connects the click.
    // The object must already have a Button, as the result is used without a check. The handler
    // copies a Ref and the id and not the lambda's surroundings, which are gone once this function
    // returns. The script is returned so that the caller can set the one flag that tells which
    // button it is.
    auto scripted = [&](GameObject& o, int id) {
        auto* s = o.AddComponent<game::PauseScript>();
        s->pauseScreen = screen;
        s->WheelButton = parts.wheel;
        s->ButtonsButton = parts.steerButtons;
        s->ScreenButtons = parts.controls;
        s->fadOut = fade;
        s->kliks = click;
        o.GetComponent<engine::ui::Button>()->onClick.AddListener(
            [r = engine::Ref<game::PauseScript>(s), id] { if (r) r->clickButton(id); });
        return s;
    };
    // `role` is a pointer to a member and names the PauseScript flag to set, so one loop can wire
    // all the rows. The ids do not follow the order on screen: Restart is 4 and Garage below it is
    // 3.
    struct Row { const char* name; const char* caption; int id; float y; bool game::PauseScript::*role; };
    const Row rows[] = {
        {"Resume", "RESUME", 2, 150, &game::PauseScript::resumeButton},
        {"Restart", "Restart", 4, 64, &game::PauseScript::restartButton},
        {"Garage", "Garage", 3, -6, &game::PauseScript::garageButton},
        {"MainMenu", "Main menu", 5, -76, &game::PauseScript::mainButton},
        {"Quit", "Quit", 6, -146, &game::PauseScript::quitButton},
    };
    for (const Row& r : rows) {
        const bool first = r.id == 2;
        // The empty handler is a filler, because the PauseScript can be added only after the
        // button exists; scripted then attaches the real click as a second listener. Resume, id 2,
        // is the larger one, 78 high against 60.
        GameObject* b = TextButton(world, r.name, *window, {420, first ? 78.0f : 60.0f}, {0, r.y}, r.caption,
                                   first ? 34 : 28, first ? kAccent : kPlain, [] {});
        scripted(*b, r.id)->*r.role = true;
    }

    GameObject* view = IconButton(world, "ViewButton", *window, {-150, -226}, "ui_icon_camera", "View");
    // The Button has to come first, since scripted looks it up on the object.
    view->AddComponent<engine::ui::Button>();
    scripted(*view, 9)->cameraButton = true;

    GameObject* sound = IconButton(world, "SoundButton", *window, {0, -226}, "ui_icon_sound_on", "Sound");
    // Sound goes to a VolumeScript and not to a PauseScript. It gets both speaker pictures and the
    // object that shows them.
    auto* volume = sound->AddComponent<game::VolumeScript>();
    volume->texture1 = UiSprite("ui_icon_sound_on");
    volume->texture2 = UiSprite("ui_icon_sound_off");
    volume->poga = sound;
    volume->kliks = click;
    sound->AddComponent<engine::ui::Button>()->onClick.AddListener(
        [r = engine::Ref<game::VolumeScript>(volume)] { if (r) r->buttonDown(); });

    const char* schemeIcons[3] = {"ui_icon_wheel", "ui_icon_tilt", "ui_icon_buttons"};
    // The stored value is used as an index below, so it is checked first: 0 to 2 pick their own
    // icon, and anything else, such as -1 or 3, falls back to the wheel.
    const int scheme = game::MainVariables::accSteering;
    GameObject* steering = IconButton(world, "SteeringButton", *window, {150, -226},
                                      schemeIcons[scheme >= 0 && scheme <= 2 ? scheme : 0], "Steering");
    steering->AddComponent<engine::ui::Button>()->onClick.AddListener(
        [w = engine::Ref<GameObject>(window), c = engine::Ref<GameObject>(choice)] {
            if (w) w->SetActive(false);
            if (c) c->SetActive(true);
        });

    // --- the steering choice (ControlsPogas in the pause window) ---
    UiLabel(*UiElement(world, "Title", *choice, {0.5f, 0.5f}, {700, 60}, {0, 200}), "STEERING", 48, kWhite, true);
    auto* marks = choice->AddComponent<SteeringChoiceMarks>();
    const char* names[3] = {"WheelChoice", "TiltChoice", "ButtonsChoice"};
    const char* captions[3] = {"Wheel", "Tilt", "Buttons"};
    for (int i = 0; i < 3; ++i) {
        // Offsets of -235, 0 and 235 with tiles of 210 leave gaps of 25 and take 680 of the
        // window's 760 units.
        GameObject* c = Panel(world, names[i], *choice, {210, 210}, {(i - 1) * 235.0f, 40}, kPlain, 22);
        marks->choices[i] = c->GetComponent<engine::ui::Image>();
        // The icon lies over the tile that carries the Button, so it lets the pointer through;
        // otherwise a tap on the picture could miss the button.
        UiPicture(*UiElement(world, "Icon", *c, {0.5f, 0.5f}, {120, 120}, {0, 22}), schemeIcons[i])->raycastTarget =
            false;
        UiLabel(*UiElement(world, "Caption", *c, {0.5f, 0.5f}, {200, 40}, {0, -74}), captions[i], 28, kWhite, true);
        // Each tile has its own ControlsPogas, told which panel to leave and which to return to.
        // The id is the index plus one: tilt, index 1, sends 2.
        auto* pogas = c->AddComponent<game::ControlsPogas>();
        pogas->pauseWindow = true;
        pogas->kliks = click;
        pogas->logs = choice;
        pogas->pauseLogs = window;
        c->AddComponent<engine::ui::Button>()->onClick.AddListener(
            [r = engine::Ref<game::ControlsPogas>(pogas), id = i + 1] { if (r) r->clickButton(id); });
    }
    // Built without a caption because SteeringChoiceMarks writes it. The click flips the stored
    // option and passes the world along by reference, so the world must outlive this button.
    GameObject* autoThrottle =
        TextButton(world, "AutoThrottle", *choice, {380, 60}, {0, -120}, "", 26, kPlain,
                   [&world] { game::AutoThrottleOption::Set(!game::AutoThrottleOption::Get(), &world); });
    // Takes the first child on trust: TextButton creates just the caption. A child added there
    // before it would make this pick the wrong object.
    marks->autoThrottleCaption = autoThrottle->transform().children()[0]->gameObject().GetComponent<engine::ui::Text>();
    // Undoes the swap made by the steering button, leaving the scheme as it is.
    TextButton(world, "Back", *choice, {220, 56}, {0, -200}, "Back", 26, {0.30f, 0.32f, 0.36f, 1},
               [w = engine::Ref<GameObject>(window), c = engine::Ref<GameObject>(choice)] {
                   if (c) c->SetActive(false);
                   if (w) w->SetActive(true);
               });
    choice->SetActive(false);
    // Sits on the screen and not on a panel, because it is the screen's own enabling that should
    // reset the two panels.
    auto* first = screen->AddComponent<PauseWindowFirst>();
    first->window = window;
    first->choice = choice;
    return out;
}

}  // namespace content
