/*
 * Assembles the whole main menu in one call to BuildMainMenuScene: first the night stage, then the
 * lightning sheet, then the canvases with buttons, windows and fades. The parts meet in two
 * components. MenuScript on the canvas gets pointers to the counters, windows and fades, and
 * receives most clicks through small handlers that carry an id; AnimationComands on "_MenuIntro"
 * gets the smoke, flames, storm and title. The stage has to come first, because the title is
 * handed to the intro by looking that object up by name. The canvases take the numbers -1, 0, 30
 * and 90, rising from the lightning to the fades.
 */
#include "content/scenes/main_menu_scene.hpp"

#include <string>

#include "content/procedural/procedural_assets.hpp"
#include "content/scenes/garage_car_model.hpp"
#include "content/scenes/screen_kit.hpp"
#include "content/scenes/main_menu_windows.hpp"
#include "content/tracks/mesh_builder.hpp"
#include "content/tracks/track_materials.hpp"
#include "engine/animation/animation.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "game/menus/animation_comands.hpp"
#include "game/menus/fade_in.hpp"
#include "game/menus/fade_out.hpp"
#include "game/menus/game_option_buttons.hpp"
#include "game/menus/just_fade_in.hpp"
#include "game/menus/menu_keyboard.hpp"
#include "game/menus/menu_script.hpp"
#include "game/menus/my_banner_buttons.hpp"
#include "game/menus/my_banners.hpp"
#include "game/menus/preloader_click.hpp"
#include "game/menus/qobo_script.hpp"
#include "game/menus/settings_screen.hpp"
#include "game/progress/main_variables.hpp"

namespace content {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
namespace ui = engine::ui;
using namespace screens;

namespace {

// --- the stage behind the menu -----------------------------------------------------------

/// The car on show: the best car the player owns.
int CarOnShow() {
    // Tests run from the highest car down, so with both flags set the answer is 3. Car 1 has no
    // flag and is the fallback, which means there is always a car to show.
    if (game::MainVariables::car3unlocked) return 3;
    if (game::MainVariables::car2unlocked) return 2;
    return 1;
}

// Writes the sky, fog and ambient light straight into the Renderer's settings, then creates the
// camera, sun, floor, turntable with the car, and the intro. It leaves AnimationComands::fade
// unset, since the title does not exist yet.
void BuildStage(engine::World& world) {
    engine::RenderSettings& s = world.GetSubsystem<engine::Renderer>().settings;
    s.skyZenithColor = {0.02f, 0.02f, 0.06f};
    s.skyHorizonColor = {0.16f, 0.08f, 0.22f};
    s.skyGroundColor = {0.05f, 0.04f, 0.08f};
    s.fog = true;
    s.fogColor = {0.08f, 0.06f, 0.12f};
    // The camera is about 11.9 units from the turntable's centre, so the car stands just inside
    // the fog. The floor's far edge at z = 30 is more than 41 units away, past the end at 40, and
    // so melts into the fog colour instead of showing a hard border.
    s.fogStartDistance = 8;
    s.fogEndDistance = 40;
    s.ambientLight = {0.30f, 0.30f, 0.40f};

    GameObject* camera = world.CreateGameObject("_MenuCamera");
    camera->tag = "MainCamera";
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = 34;
    cam->clearFlags = engine::CameraClearFlags::Skybox;
    // The car stands a little below the middle of the screen, between the title above and the promotions below.
    const Vec3 eye{0.0f, 2.9f, -11.5f};
    // The target minus the eye is (0, -1.45, 11.5), a look down of about 7 degrees. The view is
    // centred on x = 0 while the turntable is at -0.9, which keeps the car clear of the buttons.
    camera->transform().SetPositionAndRotation(eye, engine::LookRotation(Vec3{0, 1.45f, 0} - eye, engine::vec3::up));

    GameObject* sun = world.CreateGameObject("_Sun");
    sun->transform().SetRotation(engine::Euler(52, 25, 0));
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {0.80f, 0.85f, 1.0f};
    light->intensity = 1.05f;

    MeshBuilder floor;
    // The texture coordinates run from 0 to 60 over 60 units, one per world unit. If the floor is
    // resized they must change by the same amount, or the pattern stretches.
    floor.AddQuadUV({-30, 0, -30}, {30, 0, -30}, {30, 0, 30}, {-30, 0, 30}, {0, 0}, {60, 0}, {60, 60}, {0, 60},
                    engine::vec3::up, {1, 1, 1, 1});
    int triangles = 0;
    AddMeshObject(world, *world.CreateGameObject("_Stage"), "Floor", floor,
                  SurfaceMaterial("menu floor", "garage_floor", {0.32f, 0.32f, 0.40f, 1}, 6.0f), triangles);

    // The turntable: a dark disc with a glowing rim, turning slowly.
    GameObject* turntable = world.CreateGameObject("_Turntable");
    turntable->transform().SetPosition({-0.9f, 0, 0});  // between the totals and the buttons
    MeshBuilder disc, rim;
    // The disc is 0.14 high and the rim only 0.1, with a radius of 3.28 against 3.2. The glow
    // therefore shows as a thin band around the foot of the disc and never covers its top.
    disc.AddFrustum({0, 0, 0}, 3.2f, 3.1f, 0.14f, 48, engine::IdentityQuat(), {0.16f, 0.17f, 0.2f, 1});
    rim.AddFrustum({0, 0.0f, 0}, 3.28f, 3.28f, 0.1f, 48, engine::IdentityQuat(), {1.0f, 0.45f, 0.12f, 1}, false);
    AddMeshObject(world, *turntable, "Disc", disc, VertexColourMaterial("turntable"), triangles);
    AddMeshObject(world, *turntable, "Rim", rim, GlowMaterial("turntable rim"), triangles);
    // The car is a child of the turntable, so the one spin animation carries it and, later, the
    // flames. Its local height of 0.14 is the disc's height; change the two together or the car
    // floats or sinks.
    GameObject* car = BuildShowroomCar(world, CarOnShow(), &turntable->transform(), "ShowCar");
    car->transform().SetLocalPosition({0, 0.14f, 0});
    auto spin = engine::AnimationClip::Create("spin");
    spin->wrapMode = engine::AnimationWrapMode::Loop;
    // From 215 to 575 degrees is exactly one turn, so the loop restarts at the same angle without
    // a jump. Linear tangents keep the speed even: 360 degrees in 40 seconds is 9 degrees a
    // second.
    spin->SetVectorKeys("", engine::AnimatedProperty::LocalEuler, {{0, {0, 215, 0, 0}}, {40, {0, 575, 0, 0}}},
                        engine::TangentMode::Linear);
    auto* turn = turntable->AddComponent<engine::Animation>();
    turn->clip = spin;

    // --- the intro: smoke on the floor, the storm, the exhaust's flames ---
    GameObject* intro = world.CreateGameObject("_MenuIntro");
    GameObject* smoke = world.CreateGameObject("Smoke", &intro->transform());
    auto* fog = smoke->AddComponent<engine::ParticleSystem>();
    // The particle cap has to stay above rate times lifetime, or emission stalls. Here 14 a second
    // for 5 seconds gives about 70 alive, under the cap of 80.
    fog->emissionRate = 14;
    fog->maxParticles = 80;
    fog->startLifetime = 5;
    fog->startSize = 2.2f;
    fog->endSizeScale = 2.2f;
    fog->startSpeed = 0.25f;
    fog->spreadAngle = 60;
    fog->emitBoxExtents = {5, 0.1f, 4};
    fog->startColor = {0.50f, 0.50f, 0.65f, 0.10f};
    smoke->transform().SetPosition({0, 0.2f, 0});

    GameObject* storm = world.CreateGameObject("Storm", &intro->transform());
    // The pitch of 90 degrees turns the object's +z, along which the drops move, straight down. A
    // drop covers 18 * 0.7 = 12.6 units in its life, enough to reach the floor from a height of
    // 10. About 900 * 0.7 = 630 drops are alive at once, below the cap of 1000.
    storm->transform().SetPositionAndRotation({0, 10, 2}, engine::Euler(90, 0, 0));
    auto* rain = storm->AddComponent<engine::ParticleSystem>();
    rain->emissionRate = 900;
    rain->maxParticles = 1000;
    rain->startLifetime = 0.7f;
    rain->startSpeed = 18;
    rain->direction = {0, 0, 1};
    rain->spreadAngle = 3;
    rain->emitBoxExtents = {14, 8, 0.5f};
    rain->startSize = 0.03f;
    rain->startColor = {0.75f, 0.80f, 0.95f, 0.45f};
    rain->endAlpha = 0.8f;
    rain->velocityStretch = 0.04f;
    rain->worldSpace = false;

    // The flames come out of the tail pipe; the car's tail is at its -z end.
    GameObject* flames = world.CreateGameObject("Flames", &car->transform());
    flames->transform().SetLocalPosition({0.35f, 0.32f, -2.2f});
    auto* fire = flames->AddComponent<engine::ParticleSystem>();
    fire->emissionRate = 90;
    fire->maxParticles = 60;
    fire->startLifetime = 0.22f;
    fire->startSize = 0.45f;
    fire->endSizeScale = 0.3f;
    fire->startSpeed = 3.5f;
    fire->direction = {0, 0.1f, -1};
    fire->spreadAngle = 10;
    fire->startColor = {1.0f, 0.55f, 0.12f, 0.9f};
    // Off at first, because the exhaust fires during the intro: the clip below raises showFire at
    // 0.9 seconds, and AnimationComands holds this object.
    flames->SetActive(false);

    auto* commands = intro->AddComponent<game::AnimationComands>();
    commands->smoke = smoke;
    commands->flames = flames;
    commands->storm = storm;
    // `fade` (the title) is set once the canvas is built.
    auto clip = engine::AnimationClip::Create("intro");
    // Events are matched by name, so these strings must agree with what AnimationComands answers
    // to. Their order sets the course of the intro: flames, title, then smoke and storm cleared
    // away.
    clip->AddEvent(0.9f, "showFire");
    clip->AddEvent(1.3f, "startGame");
    clip->AddEvent(2.6f, "hideSmoke");
    clip->AddEvent(3.0f, "hideStorm");
    clip->AddEvent(3.4f, "showInterstial");
    // The clip has events but no curves to give it a length, so the length is set by hand. It must
    // stay beyond the last event at 3.4 seconds, or that event would fall outside the clip.
    clip->SetLength(3.5f);
    intro->AddComponent<engine::Animation>()->clip = clip;
}

/// Lightning over the stage: a white sheet that flashes twice every few seconds.
void BuildLightning(engine::World& world) {
    // The number -1 places the sheet under the menu's canvas at 0, so a flash lights up the stage
    // without washing out the buttons.
    GameObject* canvas = MakeCanvas(world, "_Storm", -1);
    GameObject* flash = Fill(world, "Flash", *canvas);
    AddColour(*flash, {0.85f, 0.88f, 1.0f, 0.0f});
    auto clip = engine::AnimationClip::Create("lightning");
    clip->wrapMode = engine::AnimationWrapMode::Loop;
    // Component 3 of the colour is alpha; the tint itself stays fixed. Alpha jumps to 0.55 at 0.34
    // s, dips to 0.05, returns to 0.35 at 0.58 s and is gone by 0.72 s; a single weaker flash
    // follows at 6.04 s. The last key at 9 s only sets the dark pause, and since both ends are 0
    // the loop has no visible seam.
    clip->SetCurve("", engine::AnimatedProperty::Color, 3,
                   engine::AnimationCurve::FromPoints({{0, 0}, {0.30f, 0}, {0.34f, 0.55f}, {0.45f, 0.05f}, {0.58f, 0.35f},
                                                     {0.72f, 0}, {6.0f, 0}, {6.04f, 0.4f}, {6.15f, 0.0f}, {9.0f, 0}},
                                                    engine::TangentMode::Linear));
    flash->AddComponent<engine::Animation>()->clip = clip;
}

// --- the promotions ----------------------------------------------------------------------

void BuildPromotions(engine::World& world, GameObject& canvas, const engine::AudioClipPtr& click) {
    // Indexed by game number minus one, so the order must match the numbered banner pictures and
    // the game1 to game6 flags below.
    static const char* kGames[6] = {"KORVANTA RALLY", "KORVANTA HILLS", "KORVANTA SNOW",
                                    "KORVANTA TRUCKS", "KORVANTA DRIFT", "KORVANTA GP"};
    GameObject* strip = Node(world, "_Promotions", canvas, {0.0f, 0.0f}, {760, 96}, {kEdge, kEdge});
    strip->SetActive(false);  // the "more games" line shows it
    auto* banners = strip->AddComponent<game::MyBanners>();
    for (int group = 0; group < 2; ++group) {
        GameObject* slot = Node(world, "Slot" + std::to_string(group + 1), *strip, {0.0f, 0.5f}, {300, 94},
                                {group * 312.0f, 0});
        for (int k = 0; k < 3; ++k) {
            // Numbers the games from 1 across both slots: group 0 holds 1 to 3 and group 1 holds 4
            // to 6, so group 1 with k = 2 gives 6.
            const int game = group * 3 + k + 1;
            GameObject* banner = Fill(world, "Banner" + std::to_string(game), *slot);
            AddImage(*banner, "promo_banner_" + std::to_string(game))->raycastTarget = true;
            Label(world, "Name", *banner, {0.62f, 0.62f}, {180, 40}, {0, 0}, kGames[game - 1], 22, colour::kWhite,
                  TextAnchor::MiddleCenter, ButtonFont())
                ->outline = true;
            auto* link = banner->AddComponent<game::MyBannerButtons>();
            // MyBannerButtons has six separate flags in place of a number. The table of pointers
            // turns the game number into the right flag, and exactly one is set on each banner.
            bool* flags[6] = {&link->game1, &link->game2, &link->game3, &link->game4, &link->game5, &link->game6};
            *flags[game - 1] = true;
            link->kliks = click;
            // The three banners of a slot fill the same area, so they are built hidden and
            // MyBanners gets all six to choose from.
            banner->SetActive(false);
            banners->banners[game - 1] = banner;
        }
    }
    // The second slot ends at 312 + 300 = 612, which leaves a gap of 24 before the portal.
    // Widening a slot means moving the portal and its caption too.
    GameObject* portal = Node(world, "PortalButton", *strip, {0.0f, 0.5f}, {94, 94}, {636, 0});
    AddImage(*portal, "promo_portal")->raycastTarget = true;
    portal->AddComponent<game::QoboScript>()->kliks = click;
    Label(world, "Caption", *strip, {0.0f, 0.5f}, {120, 60}, {736, 0}, "GAMES\nPORTAL", 18, colour::kMuted,
          TextAnchor::MiddleLeft, ButtonFont());

    ui::Text* more = Label(world, "MoreGames", canvas, {0.0f, 0.0f}, {420, 34}, {kEdge + 4, kEdge + 104},
                           "MORE GAMES FROM THE MAKERS  >", 20, {1.0f, 0.75f, 0.4f, 1}, TextAnchor::MiddleLeft, ButtonFont());
    // The line of text is itself the control, so it has to catch the pointer for PreloaderClick,
    // which is given the hidden strip.
    more->raycastTarget = true;
    more->gameObject().AddComponent<game::PreloaderClick>()->container = strip;
}

}  // namespace

// Keep the order of the steps: the title needs "_MenuIntro" from BuildStage, the windows need the
// id maker, and the key bindings at the end need both the windows' exit buttons and the play
// button.
void BuildMainMenuScene(engine::World& world) {
    AddMusicPlayer(world);
    BuildStage(world);
    BuildLightning(world);
    const engine::AudioClipPtr click = ProceduralAssets::Clip("click");

    GameObject* canvas = MakeCanvas(world, "Canvas", 0);
    auto* menu = canvas->AddComponent<game::MenuScript>();
    menu->kliks = click;
    // Makes a click handler from an id. The MenuScript pointer is copied into the handler, so the
    // handler may outlive this function, but the script must live as long as the buttons that call
    // it.
    auto id = [menu](int n) { return [menu, n] { menu->clickButton(n); }; };

    // --- top left: the totals ---
    menu->moneyT = MakeCounter(world, "MoneyT", *canvas, {0, 1}, {kEdge, -kEdge}, "ui_coin", "MONEY");
    menu->pointsT = MakeCounter(world, "PointsT", *canvas, {0, 1}, {kEdge, -kEdge - 74}, "ui_points_star", "POINTS");
    menu->scoreT = MakeCounter(world, "ScoreT", *canvas, {0, 1}, {kEdge, -kEdge - 148}, "ui_score_flag", "SCORE");

    // --- the title, faded in by the intro ---
    GameObject* title = MakeTitle(world, *canvas, {0.5f, 1.0f}, 560, {0, -14});
    // "Slash" and "Name" are children that MakeTitle creates, and the results are used without a
    // check, so the names must stay in step with it. The tagline gets no JustFadeIn and appears as
    // soon as the title is switched on.
    title->transform().Find("Slash")->gameObject().AddComponent<game::JustFadeIn>();
    title->transform().Find("Name")->gameObject().AddComponent<game::JustFadeIn>();
    Label(world, "Tagline", *title, {0.5f, 0.0f}, {560, 34}, {10, -26}, "NIGHT STREET RACING", 24, {1, 0.85f, 0.7f, 1},
          TextAnchor::MiddleCenter, ButtonFont());
    title->SetActive(false);
    // Completes the wiring that BuildStage left open. The title is hidden just before this, so it
    // is first seen when the intro shows it.
    world.Find("_MenuIntro")->GetComponent<game::AnimationComands>()->fade = title;

    // --- right: the buttons ---
    GameObject* buttons = Node(world, "_MenuButtons", *canvas, {1.0f, 0.5f}, {420, 420}, {-kEdge, -10});
    menu->menuPogas = buttons;
    // The column is laid out by hand from the top: PLAY is 120 high, so SETTINGS at -138 leaves
    // 18; that ends at -224, the round buttons start at -246 and end at -356, and their captions
    // follow at -360. A change of one height moves everything below it.
    MakeButton(world, "PlayButton", *buttons, {0.5f, 1.0f}, {400, 120}, {0, 0},
               {"PLAY", "menu_icon_play", ButtonStyle::Primary, false, 56}, id(1));
    MakeButton(world, "SettingsButton", *buttons, {0.5f, 1.0f}, {400, 86}, {0, -138},
               {"SETTINGS", "menu_icon_settings", ButtonStyle::Secondary, false, 34}, id(2));
    // Awards and ranking call their own MenuScript methods and have no id, unlike the other
    // buttons here.
    MakeButton(world, "AchievementsButton", *buttons, {0.0f, 1.0f}, {110, 110}, {10, -246},
               {"", "menu_icon_trophy", ButtonStyle::Dark, true}, [menu] { menu->ShowAchievements(); });
    MakeButton(world, "LeaderboardButton", *buttons, {0.5f, 1.0f}, {110, 110}, {0, -246},
               {"", "menu_icon_leaderboard", ButtonStyle::Dark, true}, [menu] { menu->ShowLeaderboard(); });
    MakeButton(world, "QuitButton", *buttons, {1.0f, 1.0f}, {110, 110}, {-10, -246},
               {"", "menu_icon_power", ButtonStyle::Dark, true}, id(14));
    Label(world, "AchievementsCaption", *buttons, {0.0f, 1.0f}, {130, 24}, {0, -360}, "AWARDS", 18, colour::kMuted,
          TextAnchor::MiddleCenter, ButtonFont());
    Label(world, "LeaderboardCaption", *buttons, {0.5f, 1.0f}, {130, 24}, {0, -360}, "RANKING", 18, colour::kMuted,
          TextAnchor::MiddleCenter, ButtonFont());
    Label(world, "QuitCaption", *buttons, {1.0f, 1.0f}, {130, 24}, {0, -360}, "QUIT", 18, colour::kMuted,
          TextAnchor::MiddleCenter, ButtonFont());

    // --- bottom left: the promotions ---
    BuildPromotions(world, *canvas, click);

    // --- the windows ---
    GameObject* windows = MakeCanvas(world, "_Windows", 30);
    MenuWindows w = BuildMenuWindows(world, *windows, click, id);
    // The script needs these pointers because the ids on the windows' buttons lead back to its
    // clickButton.
    menu->settingsLogs = w.settings;
    menu->controlsLogs = w.steering;
    menu->resetPogas = w.reset;
    menu->infoLogs = w.info;
    menu->creditsPogas = w.credits;

    // --- the fades ---
    GameObject* fades = MakeCanvas(world, "_Fades", 90);
    // This sheet starts opaque and FaderDark below starts clear, as one uncovers the menu and the
    // other covers it. Both are built inactive, so neither hides the menu at once.
    GameObject* fadeOut = Fill(world, "FadeOut", *fades);
    AddColour(*fadeOut, {0, 0, 0, 1});
    fadeOut->AddComponent<game::FadeOut>();
    fadeOut->SetActive(false);
    menu->fadeOut = fadeOut;
    GameObject* faderDark = Fill(world, "FaderDark", *fades);
    AddColour(*faderDark, {0, 0, 0, 0})->raycastTarget = true;  // no more taps once the fade starts
    faderDark->AddComponent<game::FadeIn>();
    faderDark->SetActive(false);
    menu->faderDark = faderDark;

    // --- keys ---
    auto* keys = canvas->AddComponent<game::MenuKeyboard>();
    keys->focusRing = MakeFocusRing(world)->GetComponent<ui::RectTransform>();
    // The exits of the windows reached from the settings come before the settings' own close
    // button. Put a new window's exit ahead of settingsClose as well.
    keys->Bind("Escape", {w.resetCancel, w.infoBack, w.creditsBack, w.steeringBack, w.settingsClose});
    keys->Bind("Return", {world.Find("PlayButton")});
}

}  // namespace content
