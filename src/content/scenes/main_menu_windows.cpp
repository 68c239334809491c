/*
 * Builds the settings, steering, reset, info and credits windows for the main menu, and a smaller
 * settings and steering pair for the garage. Both builders lay out fixed panels with the same row,
 * switch and steering helpers, and return raw pointers to the windows and to the buttons that
 * leave them. Clicks go to different receivers: menu ids to the handler maker the caller passes
 * in, sound to a SettingsScreen, and graphics and racing line to a GameOptionButtons. Each
 * receiver numbers its ids for itself, so the same number means different things on different
 * buttons. The settings window has to exist before the steering window, which keeps a pointer to
 * it.
 */
#include "content/scenes/main_menu_windows.hpp"

#include <string>

#include "content/scenes/screen_kit.hpp"
#include "engine/core/world.hpp"
#include "game/audio/sound_script.hpp"
#include "game/controls/controls_pogas.hpp"
#include "game/menus/game_option_buttons.hpp"
#include "game/menus/scene_objects.hpp"
#include "game/menus/settings_screen.hpp"
#include "game/progress/main_variables.hpp"

namespace content {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;
namespace ui = engine::ui;
using namespace screens;

namespace {

// Row i starts 126 + 86 * i below the panel's top; rows are 76 high, so 10 units stay between
// them. Row 3 ends at 460 in a window of 600, above the bottom buttons, whose tops are at 504. A
// fifth row would end at 546 and run into them.
constexpr float kRowTop = -126;
constexpr float kRowStep = 86;

/// A settings row: its name on the left; returns the row for the control on the right.
GameObject* Row(engine::World& world, GameObject& panel, const std::string& name, const std::string& label,
                const std::string& icon, int index) {
    GameObject* row = Node(world, name, panel, {0.5f, 1.0f}, {680, 76}, {0, kRowTop - index * kRowStep});
    AddColour(*row, {1, 1, 1, 0.05f}, 16);
    Icon(world, "Icon", *row, {0.0f, 0.5f}, {48, 48}, {16, 0}, icon, {1.0f, 0.7f, 0.35f, 1});
    Label(world, "Label", *row, {0.0f, 0.5f}, {330, 60}, {80, 0}, label, 28, colour::kWhite, TextAnchor::MiddleLeft,
          ButtonFont());
    return row;
}

/// The caption text of a button made by MakeButton.
ui::Text* CaptionOf(GameObject& button) {
    // Relies on MakeButton naming its text child "Caption". Without such a child the result is
    // null, which the callers store as it is.
    engine::Transform* t = button.transform().Find("Caption");
    return t ? t->gameObject().GetComponent<ui::Text>() : nullptr;
}

/// The sound row's switch: a round button whose face shows the speaker on or crossed out.
GameObject* SoundSwitch(engine::World& world, GameObject& row, game::SettingsScreen& screen) {
    // The handler copies this pointer, so the SettingsScreen must outlive the button. Both callers
    // see to that by putting it on the settings window or on the canvas above it.
    game::SettingsScreen* s = &screen;
    GameObject* button = MakeButton(world, "SoundButton", row, {1.0f, 0.5f}, {72, 72}, {-8, 0},
                                    {"", "", ButtonStyle::Secondary, true}, [s] { s->clickButton(3); });
    // The two icons lie on the same spot, and SettingsScreen gets both so that it can show the one
    // that fits the sound's state.
    screen.volumeOn = &Icon(world, "VolumeOn", *button, {0.5f, 0.5f}, {44, 44}, {0, 2}, "menu_icon_sound_on")->gameObject();
    screen.volumeOff = &Icon(world, "VolumeOff", *button, {0.5f, 0.5f}, {44, 44}, {0, 2}, "menu_icon_sound_off")->gameObject();
    return button;
}

// Both objects go back to the caller, since the window is shown and hidden from outside and the
// back button is also pressed by key.
struct SteeringParts {
    GameObject* window;
    GameObject* back;
};

/// The steering choice: three tiles (wheel, tilt, buttons), the one in use
/// marked; choosing stores it and goes back to the settings. `back` is the
/// back button's click; empty: back to the settings.
SteeringParts SteeringWindow(engine::World& world, GameObject& canvas, GameObject& settings,
                             game::GameOptionButtons& options, const engine::AudioClipPtr& click,
                             std::function<void()> back) {
    GameObject* window = MakeWindow(world, "SteeringWindow", canvas, {860, 470}, "STEERING");
    GameObject& panel = WindowPanel(*window);
    struct Tile {
        const char* name;
        const char* caption;
        const char* icon;
        const char* hint;
    };
    // The order is the scheme number: index 0 is the wheel, 1 tilt, 2 buttons. It decides both the
    // id sent on a click and the slot in schemeMarks, so reordering the tiles changes what they
    // select.
    static const Tile kTiles[3] = {{"WheelTile", "WHEEL", "ui_steering_wheel", "Turn the wheel on the screen"},
                                   {"TiltTile", "TILT", "menu_icon_tilt", "Tilt the device to steer"},
                                   {"ButtonsTile", "BUTTONS", "menu_icon_steer_buttons", "Left and right buttons"}};
    GameObject* settingsWindow = &settings;
    // The scheme buttons: stored at once, then back to the settings (the race's
    // pause screen has the same buttons; outside a race no car is touched).
    auto* schemes = window->AddComponent<game::ControlsPogas>();
    // One ControlsPogas serves all three tiles. It gets this window as the one to leave and the
    // settings as the one to return to.
    schemes->kliks = click;
    schemes->logs = window;
    schemes->pauseLogs = settingsWindow;
    for (int scheme = 0; scheme < 3; ++scheme) {
        const Tile& t = kTiles[scheme];
        // The factor (scheme - 1) centres the middle tile: the offsets are -262, 0 and 262, with
        // 22 units between tiles of 240. The handler sends scheme + 1, so the tilt tile, index 1,
        // sends id 2.
        GameObject* tile = MakeButton(world, t.name, panel, {0.5f, 0.5f}, {240, 240}, {(scheme - 1) * 262.0f, 6},
                                      {"", "", ButtonStyle::Secondary, false},
                                      [schemes, scheme] { schemes->clickButton(scheme + 1); });
        Icon(world, "Picture", *tile, {0.5f, 0.5f}, {124, 124}, {0, 28}, t.icon);
        Label(world, "Name", *tile, {0.5f, 0.0f}, {220, 40}, {0, 54}, t.caption, 32, colour::kWhite,
              TextAnchor::MiddleCenter, ButtonFont());
        Label(world, "Hint", *tile, {0.5f, 0.0f}, {220, 30}, {0, 22}, t.hint, 16, {0.85f, 0.9f, 1.0f, 1},
              TextAnchor::MiddleCenter);
        // Each tile gets its own check mark, and GameOptionButtons holds all three under the
        // scheme's index to mark the one in use.
        options.schemeMarks[scheme] =
            &Icon(world, "InUse", *tile, {1.0f, 1.0f}, {52, 52}, {-6, -6}, "menu_icon_check", {0.45f, 1.0f, 0.5f, 1})->gameObject();
    }
    // An empty std::function tests false, which is how a caller asks for this default. The handler
    // copies the two window pointers and the clip, because it runs long after this function has
    // returned.
    if (!back)  // back to the settings without choosing
        back = [window, settingsWindow, click] {
            game::SoundScript::Play(click);
            window->SetActive(false);
            settingsWindow->SetActive(true);
        };
    GameObject* backButton = MakeButton(world, "BackButton", panel, {0.5f, 0.0f}, {240, 64}, {0, 22},
                                        {"BACK", "menu_icon_back", ButtonStyle::Dark, false, 28}, std::move(back));
    window->SetActive(false);
    return {window, backButton};
}

// The box hangs from the middle of the panel's top edge, so `top` is negative; the callers use
// -104 to clear the title. The text is not fitted to the box here, so longer wording needs a
// larger size.
void Paragraphs(engine::World& world, GameObject& panel, const std::string& text, Vec2 size, float top) {
    ui::Text* t = Label(world, "Text", panel, {0.5f, 1.0f}, size, {0, top}, text, 23, {0.88f, 0.91f, 0.97f, 1},
                        TextAnchor::UpperLeft);
    t->lineSpacing = 1.15f;
}

}  // namespace

// Ids passed to menuButton belong to the menu's script, while the lambdas on `o` and the sound
// switch have ids of their own. Id 3, for example, is the steering button through menuButton but
// the sound switch on SettingsScreen. Check the receiver before reusing or changing a number.
MenuWindows BuildMenuWindows(engine::World& world, GameObject& canvas, const engine::AudioClipPtr& click,
                             const ButtonIds& menuButton) {
    MenuWindows w;
    // Placed on the canvas and not in a window, so that hiding a window does not switch it off; it
    // serves the settings and the steering window alike.
    auto* options = canvas.AddComponent<game::GameOptionButtons>();
    options->kliks = click;
    game::GameOptionButtons* o = options;

    // --- settings ---
    w.settings = MakeWindow(world, "SettingsWindow", canvas, {760, 600}, "SETTINGS");
    GameObject& settings = WindowPanel(*w.settings);
    // This SettingsScreen is given no windows to manage, unlike the garage's, because here opening
    // and closing goes through menuButton.
    auto* sound = w.settings->AddComponent<game::SettingsScreen>();
    sound->mainPoga = true;
    sound->kliks = click;
    SoundSwitch(world, *Row(world, settings, "SoundRow", "SOUND", "menu_icon_sound_on", 0), *sound);
    GameObject* steering = MakeButton(world, "SteeringButton", *Row(world, settings, "SteeringRow", "STEERING", "menu_icon_tilt", 1),
                                      {1.0f, 0.5f}, {250, 62}, {-8, 0}, {"TILT", "", ButtonStyle::Secondary, false, 28},
                                      menuButton(3));
    // The caption passed to MakeButton is just the text at the start. GameOptionButtons keeps the
    // Text itself so that it can write the current choice there; the graphics and racing line
    // buttons work the same way.
    options->steeringText = CaptionOf(*steering);
    GameObject* quality = MakeButton(world, "QualityButton", *Row(world, settings, "QualityRow", "GRAPHICS", "menu_icon_quality", 2),
                                     {1.0f, 0.5f}, {250, 62}, {-8, 0}, {"AUTO", "", ButtonStyle::Secondary, false, 28},
                                     [o] { o->clickButton(1); });
    options->qualityText = CaptionOf(*quality);
    GameObject* line = MakeButton(world, "RacingLineButton",
                                  *Row(world, settings, "RacingLineRow", "RACING LINE", "menu_icon_racing_line", 3),
                                  {1.0f, 0.5f}, {250, 62}, {-8, 0}, {"FIRST TRACK", "", ButtonStyle::Secondary, false, 26},
                                  [o] { o->clickButton(2); });
    options->racingLineText = CaptionOf(*line);
    // Three buttons of 220 at -232, 0 and 232 leave gaps of 12 and take 684 of the window's 760
    // units, so there is no room for a fourth in this line.
    MakeButton(world, "ResetButton", settings, {0.5f, 0.0f}, {220, 66}, {-232, 30},
               {"RESET", "menu_icon_reset", ButtonStyle::Danger, false, 28}, menuButton(5));
    MakeButton(world, "InfoButton", settings, {0.5f, 0.0f}, {220, 66}, {0, 30},
               {"HOW TO PLAY", "menu_icon_info", ButtonStyle::Secondary, false, 26}, menuButton(8));
    MakeButton(world, "CreditsButton", settings, {0.5f, 0.0f}, {220, 66}, {232, 30},
               {"CREDITS", "menu_icon_music", ButtonStyle::Secondary, false, 28}, menuButton(10));
    w.settingsClose = MakeButton(world, "CloseButton", settings, {1.0f, 1.0f}, {62, 62}, {-10, -10},
                                 {"", "menu_icon_back", ButtonStyle::Dark, true}, menuButton(4));
    w.settings->SetActive(false);

    // --- steering: back (id 16) reloads the menu ---
    SteeringParts s = SteeringWindow(world, canvas, *w.settings, *options, click, menuButton(16));
    // The back button was given menu id 16, so SteeringWindow's own way back to the settings is
    // not used here.
    w.steering = s.window;
    w.steeringBack = s.back;

    // --- reset of progress ---
    w.reset = MakeWindow(world, "ResetWindow", canvas, {700, 380}, "RESET PROGRESS?");
    GameObject& reset = WindowPanel(*w.reset);
    Paragraphs(world, reset,
               "Your money, cars, best results and options will be cleared, and the privacy question comes back "
               "at the next start. This cannot be undone.",
               {620, 150}, -104);
    MakeButton(world, "ConfirmButton", reset, {0.5f, 0.0f}, {260, 72}, {-146, 30},
               {"RESET", "menu_icon_reset", ButtonStyle::Danger, false, 30}, menuButton(6));
    // Only the cancel button is returned, and not the confirm button. The caller binds Escape from
    // this struct, so that key can leave the window but cannot clear the progress.
    w.resetCancel = MakeButton(world, "CancelButton", reset, {0.5f, 0.0f}, {260, 72}, {146, 30},
                               {"CANCEL", "menu_icon_back", ButtonStyle::Dark, false, 30}, menuButton(7));
    w.reset->SetActive(false);

    // --- how to play ---
    w.info = MakeWindow(world, "InfoWindow", canvas, {860, 560}, "HOW TO PLAY");
    GameObject& info = WindowPanel(*w.info);
    // The rules are written out as plain text: rivals, keys and the points 10, 5 and 2. Nothing
    // ties them to the game's values, so a change there must be repeated here by hand.
    Paragraphs(world, info,
               "Pick a car in the garage, then a track, and race against up to seven rivals.\n"
               "Steer by tilting the device, with the wheel or with the buttons (Settings > Steering); "
               "the pedals are on the right. On a keyboard: arrows or WASD, Space for the handbrake, "
               "R puts the car back on the road, Escape pauses.\n"
               "Prize money buys new cars. Points for the first three places open new tracks: "
               "10 for a win, 5 for second, 2 for third.",
               {780, 340}, -104);
    w.infoBack = MakeButton(world, "BackButton", info, {0.5f, 0.0f}, {240, 66}, {0, 28},
                            {"BACK", "menu_icon_back", ButtonStyle::Dark, false, 28}, menuButton(9));
    w.info->SetActive(false);

    // --- credits ---
    w.credits = MakeWindow(world, "CreditsWindow", canvas, {760, 520}, "CREDITS");
    GameObject& credits = WindowPanel(*w.credits);
    // The text box ends 104 + 220 = 324 below the top, and the two buttons under it begin at 520 -
    // 182 = 338. Only 14 units are left, so another line of credits needs a taller window.
    Paragraphs(world, credits,
               "KORVANTA\nMade by the Korvanta team.\n\nCars, tracks, pictures and sounds are made by the game "
               "itself, in code.\nThe music's author is named on the music page.",
               {660, 220}, -104);
    MakeButton(world, "MusicButton", credits, {0.5f, 0.0f}, {300, 66}, {-160, 116},
               {"MUSIC", "menu_icon_music", ButtonStyle::Secondary, false, 28}, menuButton(12));
    MakeButton(world, "PolicyButton", credits, {0.5f, 0.0f}, {300, 66}, {160, 116},
               {"PRIVACY POLICY", "menu_icon_shield", ButtonStyle::Secondary, false, 26}, menuButton(13));
    w.creditsBack = MakeButton(world, "BackButton", credits, {0.5f, 0.0f}, {240, 66}, {0, 28},
                               {"BACK", "menu_icon_back", ButtonStyle::Dark, false, 28}, menuButton(11));
    w.credits->SetActive(false);
    return w;
}

// A single SettingsScreen runs both garage windows: `logs` is the settings window and
// `controlsLogs` the steering window. It sits on the canvas, so hiding a window does not switch
// off the component that has to open it again.
GarageWindows BuildGarageWindows(engine::World& world, GameObject& canvas, const engine::AudioClipPtr& click) {
    GarageWindows w;
    auto* options = canvas.AddComponent<game::GameOptionButtons>();
    options->kliks = click;

    w.settings = MakeWindow(world, "SettingsWindow", canvas, {720, 520}, "SETTINGS");
    GameObject& panel = WindowPanel(*w.settings);
    auto* screen = canvas.AddComponent<game::SettingsScreen>();
    screen->mainPoga = true;
    screen->kliks = click;
    screen->logs = w.settings;
    w.screen = screen;
    game::SettingsScreen* s = screen;
    // These ids are SettingsScreen's and differ from the main menu's: closing the settings is 5
    // here and 4 there.
    auto id = [s](int n) { return [s, n] { s->clickButton(n); }; };
    SoundSwitch(world, *Row(world, panel, "SoundRow", "SOUND", "menu_icon_sound_on", 0), *screen);
    GameObject* steering = MakeButton(world, "SteeringButton", *Row(world, panel, "SteeringRow", "STEERING", "menu_icon_tilt", 1),
                                      {1.0f, 0.5f}, {250, 62}, {-8, 0}, {"TILT", "", ButtonStyle::Secondary, false, 28}, id(6));
    options->steeringText = CaptionOf(*steering);
    MakeButton(world, "MenuButton", panel, {0.5f, 0.0f}, {290, 70}, {-160, 110},
               {"MAIN MENU", "menu_icon_home", ButtonStyle::Secondary, false, 28}, id(2));
    MakeButton(world, "QuitButton", panel, {0.5f, 0.0f}, {290, 70}, {160, 110},
               {"QUIT GAME", "menu_icon_power", ButtonStyle::Danger, false, 28}, id(4));
    w.settingsClose = MakeButton(world, "CloseButton", panel, {0.5f, 0.0f}, {290, 66}, {0, 26},
                                 {"CLOSE", "menu_icon_back", ButtonStyle::Dark, false, 28}, id(5));

    // The empty handler makes SteeringWindow supply its own, which hides the choice and shows
    // these settings again without choosing.
    SteeringParts st = SteeringWindow(world, canvas, *w.settings, *options, click, {});
    GameObject* steeringWindow = st.window;
    // Can be set only now, since the steering window in turn needed the settings window to be
    // built first.
    screen->controlsLogs = steeringWindow;
    w.steering = steeringWindow;
    w.steeringBack = st.back;
    return w;
}

}  // namespace content
