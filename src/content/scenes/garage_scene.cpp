/*
 * Builds the garage: a showroom with three cars on podiums, cages over cars 2 and 3, and the
 * screens for choosing and buying a car and then picking a track. BuildGarageScene hangs a
 * ChooseCar on the camera and wires the cars, cages and screens to it: buttons call it, and it
 * holds references to what it has to show, hide or move. The build order follows these links, so
 * the camera comes before the cages, and the key bindings, which need finished buttons, come last.
 * The shown car and the unlocked cars are read from game::MainVariables.
 */
#include "content/scenes/garage_scene.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "content/procedural/procedural_assets.hpp"
#include "content/scenes/garage_car_model.hpp"
#include "content/scenes/garage_track_cards.hpp"
#include "content/scenes/main_menu_windows.hpp"
#include "content/scenes/screen_kit.hpp"
#include "content/tracks/mesh_builder.hpp"
#include "content/tracks/track_materials.hpp"
#include "engine/animation/animation.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/renderer.hpp"
#include "game/audio/sound_script.hpp"
#include "game/garage/animator_speed.hpp"
#include "game/garage/choose_car.hpp"
#include "game/garage/garage_opening.hpp"
#include "game/garage/kutene_hide.hpp"
#include "game/garage/kutene_hide2.hpp"
#include "game/garage/money_counter.hpp"
#include "game/menus/fade_out.hpp"
#include "game/menus/fade_out_preloader.hpp"
#include "game/menus/menu_keyboard.hpp"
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

// The podium rims are 6.72 m across (radius 3.36), so 7 m leaves a gap of 0.28 m between
// neighbours; a smaller spacing would make them overlap.
constexpr float kCarSpacing = 7.0f;   ///< metres between the podiums along x
constexpr float kCarYaw = 205.0f;     ///< the cars face the camera, a little to its left
constexpr float kPodiumTop = 0.14f;
// Must stay below the podium's top radius of 3.2, or the bars would stand over the edge.
constexpr float kCageRadius = 3.0f;
constexpr float kCageHeight = 2.5f;
/// Seconds of clip time the cage takes to rise away, and the drive-off lasts.
constexpr float kCageHideSeconds = 1.4f;
// Times the last keys of the drive-off as well as the event that ends it, so changing it keeps
// them together. It must stay above 1.0, the time of the key before.
constexpr float kDriveOffSeconds = 1.8f;

// Cars count from 1: car 1 stands at x = 0, car 2 at 7 and car 3 at 14. Podiums, lights, cages,
// cars and camera poses all take their x from here, so they move together.
float CarX(int car) { return (car - 1) * kCarSpacing; }
// Both this and kCameraLook are measured from a car's spot on the floor, not from the world's
// origin, so the same pair frames whichever car is shown.
const Vec3 kCameraOffset{1.3f, 2.0f, -7.6f};
const Vec3 kCameraLook{0.0f, 0.75f, 0.0f};

// --- the showroom ------------------------------------------------------------------------

void BuildRoom(engine::World& world) {
    // Held by reference, so the assignments below change the renderer's own settings rather than a
    // copy.
    engine::RenderSettings& s = world.GetSubsystem<engine::Renderer>().settings;
    s.fog = false;
    s.ambientLight = {0.42f, 0.42f, 0.48f};
    // The room has only a floor and a back wall, and the camera clears to the sky, so these
    // near-black colours are what fills the view beyond them.
    s.skyZenithColor = {0.04f, 0.04f, 0.06f};
    s.skyHorizonColor = {0.10f, 0.10f, 0.13f};
    s.skyGroundColor = {0.04f, 0.04f, 0.05f};

    GameObject* sun = world.CreateGameObject("_Sun");
    sun->transform().SetRotation(engine::Euler(58, 18, 0));
    auto* light = sun->AddComponent<engine::Light>();
    light->color = {1.0f, 0.96f, 0.92f};
    light->intensity = 1.1f;

    GameObject* room = world.CreateGameObject("_Showroom");
    int triangles = 0;
    // The room runs from x = -14 to 28, 14 m past the outer podiums. Car 1 needs that margin: its
    // drive-off ends at x = -13, one metre inside the floor's left edge.
    const float x0 = -14, x1 = CarX(3) + 14;
    MeshBuilder floor;
    floor.AddQuadUV({x0, 0, -16}, {x1, 0, -16}, {x1, 0, 8}, {x0, 0, 8}, {x0, -16}, {x1, -16}, {x1, 8}, {x0, 8},
                    engine::vec3::up, {1, 1, 1, 1});
    AddMeshObject(world, *room, "Floor", floor, SurfaceMaterial("garage floor", "garage_floor", {0.8f, 0.8f, 0.85f, 1}, 4.0f),
                  triangles);
    MeshBuilder wall;
    // The wall stands at z = 7 while the floor runs on to 8, so no gap opens at its foot. Along x
    // the picture repeats every 8 m, and over the 7 m of height it is used once, with v = 0 at the
    // top.
    wall.AddQuadUV({x0, 0, 7}, {x1, 0, 7}, {x1, 7, 7}, {x0, 7, 7}, {x0 / 8, 1}, {x1 / 8, 1}, {x1 / 8, 0}, {x0 / 8, 0},
                   {0, 0, -1}, {1, 1, 1, 1});
    auto wallMaterial = SurfaceMaterial("garage wall", "garage_wall", {1, 1, 1, 1}, 1.0f);
    AddMeshObject(world, *room, "BackWall", wall, wallMaterial, triangles);

    // A glowing light strip over each podium and a ceiling band.
    MeshBuilder strips;
    for (int car = 1; car <= 3; ++car)
        strips.AddBox({CarX(car), 5.6f, 0.5f}, {4.2f, 0.08f, 0.5f}, engine::IdentityQuat(), {1, 0.97f, 0.9f, 1});
    AddMeshObject(world, *room, "Lights", strips, GlowMaterial("garage lights"), triangles);

    for (int car = 1; car <= 3; ++car) {
        MeshBuilder disc, rim;
        disc.AddFrustum({CarX(car), 0, 0}, 3.3f, 3.2f, kPodiumTop, 48, engine::IdentityQuat(), {0.18f, 0.19f, 0.22f, 1});
        // The rim is 0.06 m wider than the disc's foot and 0.05 m lower than its top, so it shows
        // as a glowing band around the base instead of vanishing inside the disc.
        rim.AddFrustum({CarX(car), 0, 0}, 3.36f, 3.36f, 0.09f, 48, engine::IdentityQuat(), {1.0f, 0.45f, 0.12f, 1}, false);
        AddMeshObject(world, *room, "Podium" + std::to_string(car), disc, VertexColourMaterial("podium"), triangles);
        AddMeshObject(world, *room, "PodiumRim" + std::to_string(car), rim, GlowMaterial("podium rim"), triangles);
    }
}

/// A round cage of bars with a roof grid, its base on the ground.
MeshBuilder CageBars() {
    MeshBuilder m;
    const Vec4 steel{0.30f, 0.31f, 0.34f, 1}, yellow{0.95f, 0.72f, 0.10f, 1};
    constexpr int kBars = 22;
    for (int i = 0; i < kBars; ++i) {
        const float a = i * 6.2831853f / kBars;
        m.AddFrustum({std::cos(a) * kCageRadius, 0, std::sin(a) * kCageRadius}, 0.05f, 0.05f, kCageHeight, 6,
                     engine::IdentityQuat(), steel);
    }
    // Three rings tie the bars together, at heights 0.06, 1.25 and 2.5. Only the middle one falls
    // between 0.75 and 1.75, the limits tested below, so it alone is yellow.
    for (float y : {0.06f, kCageHeight * 0.5f, kCageHeight}) {
        for (int i = 0; i < kBars; ++i) {
            const float a0 = i * 6.2831853f / kBars, a1 = (i + 1) * 6.2831853f / kBars;
            const Vec3 p0{std::cos(a0) * kCageRadius, y, std::sin(a0) * kCageRadius};
            const Vec3 p1{std::cos(a1) * kCageRadius, y, std::sin(a1) * kCageRadius};
            const Vec3 mid = (p0 + p1) * 0.5f;
            // The box is long along its own z axis, so atan2 of x over z gives the yaw that lays
            // it along the chord between two neighbouring bars, about 0.85 m. The factor turns
            // radians into the degrees Euler takes, and the extra 0.04 m of length closes the
            // joints.
            const float yaw = std::atan2(p1.x - p0.x, p1.z - p0.z) * 57.29578f;
            m.AddBox(mid, {0.12f, 0.12f, glm::length(p1 - p0) + 0.04f}, engine::Euler(0, yaw, 0),
                     y > kCageHeight * 0.3f && y < kCageHeight * 0.7f ? yellow : steel);
        }
    }
    // Each beam spans the full diameter through the centre, so four of them at 0, 45, 90 and 135
    // degrees make eight spokes.
    for (int i = 0; i < 4; ++i)  // the roof
        m.AddBox({0, kCageHeight, 0}, {0.1f, 0.1f, kCageRadius * 2}, engine::Euler(0, i * 45.0f, 0), steel);
    return m;
}

/// The cage over car 2 (`second` false) or car 3: an idle sway and a hide that lifts it away.
GameObject* BuildCage(engine::World& world, int car, game::ChooseCar& chooser) {
    const bool third = car == 3;
    GameObject* cage = world.CreateGameObject(third ? "Kutene2" : "Kutene");
    cage->transform().SetPosition({CarX(car), kPodiumTop, 0});
    int triangles = 0;
    AddMeshObject(world, *cage, "Bars", CageBars(), VertexColourMaterial("cage"), triangles);

    auto idle = engine::AnimationClip::Create(third ? "kutene2" : "kutene");
    // The clips move the "Bars" child, not the cage itself, so their keys are offsets from the
    // podium top and the same values serve both cages. The name must match the one given to
    // AddMeshObject above. The sway ends in the pose it began with, so a repeat shows no jump.
    idle->SetVectorKeys("Bars", engine::AnimatedProperty::LocalPosition,
                        {{0, {0, 0, 0, 0}}, {1.0f, {0, 0.06f, 0, 0}}, {2.0f, {0, 0, 0, 0}}});
    idle->SetVectorKeys("Bars", engine::AnimatedProperty::LocalEuler,
                        {{0, {0, 0, 0, 0}}, {1.0f, {0, 4, 0, 0}}, {2.0f, {0, 0, 0, 0}}});
    auto hide = engine::AnimationClip::Create(third ? "kutenehide2" : "kutenehide");
    // A dip of 5 cm comes first, as a wind-up, then the bars climb 8 m. That takes their base to
    // 8.14 m, above the top of the 7 m back wall.
    hide->SetVectorKeys("Bars", engine::AnimatedProperty::LocalPosition,
                        {{0, {0, 0, 0, 0}}, {0.25f, {0, -0.05f, 0, 0}}, {kCageHideSeconds, {0, 8, 0, 0}}});
    // Fired on the last key, so whatever answers it runs when the bars have finished rising.
    hide->AddEvent(kCageHideSeconds, "animationComplete");
    auto* anim = cage->AddComponent<engine::Animation>();
    anim->AddClip(idle);
    anim->AddClip(hide);
    // Only the idle clip starts by itself; the hide clip is merely added and waits until it is
    // played.
    anim->clip = idle;
    anim->playAutomatically = true;

    if (third) {
        auto* script = cage->AddComponent<game::KuteneHide2>();
        // Script and chooser point at each other, so both directions have to be set. The two cages
        // use different script classes and different chooser fields, which is why the branches
        // can't be merged.
        script->mainScript = &chooser;
        chooser.kuteneScript2 = script;
        chooser.kutene2 = cage;
    } else {
        auto* script = cage->AddComponent<game::KuteneHide>();
        script->mainScript = &chooser;
        chooser.kuteneScript = script;
        chooser.kutene = cage;
    }
    return cage;
}

/// Car `car` on its podium, with the drive-off that takes it out to the left.
game::animatorSpeed* BuildCar(engine::World& world, GameObject& holder, int car) {
    GameObject* o = BuildShowroomCar(world, car, &holder.transform(), "Car" + std::to_string(car));
    const Vec3 at{CarX(car), kPodiumTop, 0};
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalRotation(engine::Euler(0, kCarYaw, 0));

    const float yaw = glm::radians(kCarYaw);
    // Yaw 0 looks along +z, so 205 degrees gives a nose direction of about (-0.42, 0, -0.91):
    // towards the camera's side of the room and slightly left.
    const Vec3 nose{std::sin(yaw), 0, std::cos(yaw)};
    auto key = [](float t, Vec3 p) { return engine::VectorKey{t, {p.x, p.y, p.z, 0}}; };
    auto drive = engine::AnimationClip::Create("driveOff" + std::to_string(car));
    // The keys are full positions under the holder, not offsets, so each starts from `at`; without
    // it cars 2 and 3 would jump to car 1's place. The car first rolls 1 m and then 3 m along its
    // nose, and leaves 13 m to the left. The last key's z of -4.8 takes it past the front of the
    // neighbouring podium, whose rim reaches -3.36.
    drive->SetVectorKeys("", engine::AnimatedProperty::LocalPosition,
                         {key(0, at), key(0.5f, at + nose * 1.0f), key(1.0f, at + nose * 3.0f + Vec3{-0.8f, 0, 0}),
                          key(kDriveOffSeconds, at + Vec3{-13.0f, 0, -4.8f})});
    // The turn follows the path: 205 + 64 = 269 degrees at the end, which points the nose almost
    // exactly along -x, the way the car is leaving.
    drive->SetVectorKeys("", engine::AnimatedProperty::LocalEuler,
                         {{0, {0, kCarYaw, 0, 0}}, {0.5f, {0, kCarYaw + 6, 0, 0}}, {1.0f, {0, kCarYaw + 36, 0, 0}},
                          {kDriveOffSeconds, {0, kCarYaw + 64, 0, 0}}});
    drive->AddEvent(kDriveOffSeconds, "disableAnim");
    auto* animator = o->AddComponent<engine::Animator>();
    animator->AddState("driveOff", drive);
    // Switched off so that the car stands still on its podium; the drive-off can't run until the
    // animator is enabled.
    animator->SetEnabled(false);
    return o->AddComponent<game::animatorSpeed>();
}

GameObject* BuildCamera(engine::World& world) {
    GameObject* o = world.CreateGameObject("_GarageCamera");
    o->tag = "MainCamera";
    auto* camera = o->AddComponent<engine::Camera>();
    camera->fieldOfView = 42;
    camera->clearFlags = engine::CameraClearFlags::Skybox;
    // Clamped because the value picks the camera's pose: anything outside 1 to 3 would aim it at
    // an empty spot.
    const int shown = std::clamp(game::MainVariables::showCar, 1, 3);
    const GarageCameraPose pose = GarageCameraAt(shown);
    const Vec3 eye{pose.x, pose.y, pose.z};
    // The viewing direction is the same for every car, so the rotation is set once here and the
    // clip below needs position keys only. The camera has no parent, so this world position and
    // the clip's local positions agree.
    o->transform().SetPositionAndRotation(eye, engine::LookRotation(kCameraLook - kCameraOffset, engine::vec3::up));

    // Time k - 1 shows car k; each car's moment calls its stop.
    auto clip = engine::AnimationClip::Create("garageCamera");
    std::vector<engine::VectorKey> keys;
    for (int car = 1; car <= 3; ++car) {
        const GarageCameraPose p = GarageCameraAt(car);
        // One second of clip time lies between neighbours: going from car 2 to car 3 means playing
        // from 1 to 2, where "stopAnimation3" fires. Key and event must share the same time, or
        // the camera would halt off its mark.
        keys.push_back({static_cast<float>(car - 1), {p.x, p.y, p.z, 0}});
        clip->AddEvent(static_cast<float>(car - 1), "stopAnimation" + std::to_string(car));
    }
    clip->SetVectorKeys("", engine::AnimatedProperty::LocalPosition, keys);
    auto* anim = o->AddComponent<engine::Animation>();
    anim->AddClip(clip);
    // Playing from the start would pull the camera to car 1, whichever car was to be shown.
    anim->playAutomatically = false;
    return o;
}

// --- the car choice's panels -------------------------------------------------------------

GameObject* BuildSpecs(engine::World& world, GameObject& parent, int car) {
    const CarFigures f = FiguresOf(car);
    // Car 3 is the yardstick for the bars of all three panels, so its own bars come out full.
    const CarFigures top = FiguresOf(3);
    GameObject* panel = MakePanel(world, "Specs" + std::to_string(car), parent, {0.0f, 0.0f}, {440, 262}, {kEdge, kEdge});
    Label(world, "Name", *panel, {0.0f, 1.0f}, {300, 56}, {22, -12}, f.name, 44, colour::kWhite, TextAnchor::MiddleLeft,
          TitleFont());
    // Car 1 is owned from the start and has no unlock flag. This is read once, while the panel is
    // built; the buy button's handler takes the tag away after a purchase.
    const bool owned = car == 1 || (car == 2 && game::MainVariables::car2unlocked) || (car == 3 && game::MainVariables::car3unlocked);
    if (!owned) {
        // The buy handler finds this node by its name, as a child of the panel, so renaming or
        // moving it would leave the tag showing on a bought car.
        GameObject* tag = Node(world, "Locked", *panel, {1.0f, 1.0f}, {120, 40}, {-18, -20});
        AddColour(*tag, colour::kRed, 12);
        Icon(world, "Padlock", *tag, {0.0f, 0.5f}, {30, 30}, {6, 0}, "ui_lock");
        Label(world, "Caption", *tag, {1.0f, 0.5f}, {80, 36}, {-6, 0}, "LOCKED", 20, colour::kWhite,
              TextAnchor::MiddleCenter, ButtonFont());
    }
    struct Stat {
        const char* name;
        std::string value;
        float share;  // of the fastest car's figure, for the bar (0: no bar)
    };
    // The figures are whole numbers, so one operand is cast to float to keep the fraction, and the
    // divisor is held at 1 or more in case a figure is 0. A car with half of car 3's power gets a
    // share of 0.5 and a bar 125 wide. Weight has share 0 and therefore no bar.
    const Stat stats[4] = {
        {"POWER", std::to_string(f.powerHp) + " HP", static_cast<float>(f.powerHp) / std::max(1, top.powerHp)},
        {"TOP SPEED", std::to_string(f.topSpeedKmh) + " KM/H",
         static_cast<float>(f.topSpeedKmh) / std::max(1, top.topSpeedKmh)},
        {"TORQUE", std::to_string(f.torqueNm) + " NM", static_cast<float>(f.torqueNm) / std::max(1, top.torqueNm)},
        {"WEIGHT", std::to_string(f.massKg) + " KG  -  " + std::to_string(f.gears) + " GEARS", 0},
    };
    // Rows are 44 apart, at y = -78, -122, -166 and -210 from the panel's top edge. Each bar lies
    // 34 below its row's text, which leaves room before the next row.
    for (int i = 0; i < 4; ++i) {
        const float y = -78.0f - i * 44.0f;
        Label(world, std::string("Stat") + std::to_string(i + 1), *panel, {0.0f, 1.0f}, {150, 30}, {22, y}, stats[i].name,
              20, colour::kMuted, TextAnchor::MiddleLeft, ButtonFont());
        Label(world, std::string("Value") + std::to_string(i + 1), *panel, {0.0f, 1.0f}, {250, 30}, {172, y},
              stats[i].value, 24, colour::kWhite, TextAnchor::MiddleLeft, ButtonFont());
        if (stats[i].share > 0) {
            GameObject* track = Node(world, std::string("Bar") + std::to_string(i + 1), *panel, {0.0f, 1.0f}, {250, 6},
                                     {172, y - 34});
            AddColour(*track, {1, 1, 1, 0.12f}, 3);
            // The clamp keeps a tiny share visible, at 12.5 wide, and stops a figure higher than
            // car 3's from running past the 250 of the track.
            GameObject* fill = Node(world, "Fill", *track, {0.0f, 0.5f}, {250 * std::clamp(stats[i].share, 0.05f, 1.0f), 6});
            AddColour(*fill, colour::kPanelEdge, 3);
        }
    }
    return panel;
}

}  // namespace

// Gives both the opening pose and the keys of the camera clip, so the two can't drift apart. For
// car 2 it returns (8.3, 2.0, -7.6).
GarageCameraPose GarageCameraAt(int car) {
    const Vec3 p = Vec3{CarX(car), 0, 0} + kCameraOffset;
    return {p.x, p.y, p.z};
}

void BuildGarageScene(engine::World& world) {
    AddMusicPlayer(world);
    const engine::AudioClipPtr click = ProceduralAssets::Clip("click");
    BuildRoom(world);
    GameObject* camera = BuildCamera(world);
    auto* chooser = camera->AddComponent<game::ChooseCar>();
    chooser->garageCamera = camera;
    chooser->kliks = click;
    camera->AddComponent<game::GarageOpening>();

    GameObject* cars = world.CreateGameObject("_Cars");
    game::animatorSpeed* drives[3];
    // Fills every slot of the array, with car n at index n - 1, before the lines below and the
    // track choice read it.
    for (int car = 1; car <= 3; ++car) drives[car - 1] = BuildCar(world, *cars, car);
    chooser->car1 = drives[0];
    chooser->car2 = drives[1];
    chooser->car3 = drives[2];
    // Car 1 gets no cage because it is owned from the start. The chooser has to exist by now,
    // since BuildCage links each cage to it.
    BuildCage(world, 2, *chooser);
    BuildCage(world, 3, *chooser);

    GameObject* canvas = MakeCanvas(world, "Canvas", 0);
    // The button handlers below keep copies of this plain pointer, so the chooser must live for as
    // long as the buttons can be pressed.
    game::ChooseCar* c = chooser;

    // --- money and settings along the top ---
    ui::Text* money = MakeCounter(world, "Money", *canvas, {1.0f, 1.0f}, {-kEdge - 104, -kEdge - 6}, "ui_coin", "MONEY");
    canvas->AddComponent<game::MoneyCounter>()->label = money;

    // --- the car choice ---
    GameObject* select = Fill(world, "CarSelectScreen", *canvas);
    chooser->carSelectScreen = select;
    // The caption belongs to the car choice: it goes with it, however the car was chosen.
    ui::Text* caption = Label(world, "SelectTxt", *select, {0.5f, 1.0f}, {700, 64}, {0, -kEdge}, "CHOOSE YOUR CAR", 52,
                              colour::kWhite, TextAnchor::MiddleCenter, TitleFont());
    caption->outline = true;
    chooser->selectTxt = &caption->gameObject();
    auto arrow = [&](const char* name, const char* sprite, Vec2 anchor, float x, std::function<void()> onClick) {
        GameObject* b = Node(world, name, *select, anchor, {118, 118}, {x, 40});
        auto* image = AddImage(*b, sprite);
        image->raycastTarget = true;
        auto* button = b->AddComponent<ui::Button>();
        button->targetGraphic = image;
        button->onClick.AddListener(std::move(onClick));
        return b;
    };
    chooser->pogaPaKreisi = arrow("PrevCar", "ui_arrow_left", {0.0f, 0.5f}, kEdge, [c] { c->clickPaKreisi(); });
    chooser->pogaPaLabi = arrow("NextCar", "ui_arrow_right", {1.0f, 0.5f}, -kEdge, [c] { c->clickPaLabi(); });
    chooser->specs1 = BuildSpecs(world, *select, 1);
    chooser->specs2 = BuildSpecs(world, *select, 2);
    chooser->specs3 = BuildSpecs(world, *select, 3);

    GameObject* actions = Node(world, "Actions", *select, {1.0f, 0.0f}, {380, 230}, {-kEdge, kEdge});
    chooser->priceText = Label(world, "PriceText", *actions, {0.5f, 1.0f}, {380, 56}, {0, -10}, "", 40, colour::kGold,
                               TextAnchor::MiddleCenter, TitleFont());
    chooser->priceText->outline = true;
    chooser->selectPoga = MakeButton(world, "SelectButton", *actions, {0.5f, 0.0f}, {360, 104}, {0, 0},
                                     {"SELECT", "menu_icon_check", ButtonStyle::Success, false, 50}, [c] { c->carSelect(); });
    // Plain pointers in a local array, which the handler captures by value; a capture by reference
    // would dangle once this function returns.
    GameObject* specs[3] = {chooser->specs1.Get(), chooser->specs2.Get(), chooser->specs3.Get()};
    chooser->pogaBuy = MakeButton(world, "BuyButton", *actions, {0.5f, 0.0f}, {360, 104}, {0, 0},
                                  {"BUY", "ui_coin", ButtonStyle::Primary, false, 50}, [c, specs] {
                                      c->buyCar();
                                      // Bought: its figures no longer say locked.
                                      const int car = game::MainVariables::showCar;
                                      // Read after buyCar, so a purchase that didn't go through
                                      // leaves the flag false and the tag in place. The test also
                                      // guards the index: only cars 2 and 3 can pass it, giving
                                      // specs[1] or specs[2].
                                      const bool owned = (car == 2 && game::MainVariables::car2unlocked) ||
                                                         (car == 3 && game::MainVariables::car3unlocked);
                                      if (owned)
                                          if (engine::Transform* tag = specs[car - 1]->transform().Find("Locked"))
                                              tag->gameObject().SetActive(false);
                                  });
    GameObject* buyDisabled = MakeButton(world, "BuyButtonDisabled", *actions, {0.5f, 0.0f}, {360, 104}, {0, 0},
                                         {"BUY", "ui_lock", ButtonStyle::Disabled, false, 50});
    Label(world, "NeedMore", *buyDisabled, {0.5f, 1.0f}, {360, 30}, {0, 34}, "NOT ENOUGH MONEY", 22, {1.0f, 0.55f, 0.5f, 1},
          TextAnchor::MiddleCenter, ButtonFont())
        ->outline = true;
    chooser->pogaBuy2 = buyDisabled;
    // Select, buy and the greyed buy share one spot, so all start hidden and no more than one
    // should be shown at a time.
    for (GameObject* o : {chooser->selectPoga.Get(), chooser->pogaBuy.Get(), buyDisabled}) o->SetActive(false);

    // --- home (a fade, then the main menu) and back (once a car is chosen) ---
    GameObject* fades = MakeCanvas(world, "_Fades", 90);
    GameObject* homeFade = world.CreateGameObject("HomeFade");
    homeFade->AddComponent<game::FadeOutPreloader>();
    homeFade->SetActive(false);
    MakeButton(world, "HomeButton", *select, {0.0f, 1.0f}, {90, 90}, {kEdge, -kEdge},
               {"", "menu_icon_home", ButtonStyle::Dark, true}, [homeFade, click] {
                   game::SoundScript::Play(click);
                   homeFade->SetActive(true);
               });
    // Sits in the same corner as the home button but on the canvas itself, so it can stay up when
    // the car choice is hidden. It starts hidden because the two would cover each other.
    chooser->backPoga = MakeButton(world, "BackButton", *canvas, {0.0f, 1.0f}, {90, 90}, {kEdge, -kEdge},
                                   {"", "menu_icon_back", ButtonStyle::Dark, true}, [c] { c->clickBack(); });
    chooser->backPoga->SetActive(false);

    // --- the track choice, opened by the drive-off's end ---
    TrackSelectParts tracks = BuildTrackSelect(world, *canvas, click);
    chooser->trackSelect = tracks.panel;
    // Any of the three cars may be the one that drives off, so each needs the panel.
    for (game::animatorSpeed* d : drives) d->trackSelect = tracks.panel;

    // --- settings ---
    GameObject* windows = MakeCanvas(world, "_Windows", 30);
    GarageWindows w = BuildGarageWindows(world, *windows, click);
    // The cast is unchecked: BuildGarageWindows has to hand back a SettingsScreen here, or the
    // settings button would call into the wrong type.
    auto* screen = static_cast<game::SettingsScreen*>(w.screen);
    MakeButton(world, "SettingsButton", *canvas, {1.0f, 1.0f}, {90, 90}, {-kEdge, -kEdge},
               {"", "menu_icon_settings", ButtonStyle::Dark, true}, [screen] { screen->clickButton(1); });

    GameObject* fadeOut = Fill(world, "FadeOut", *fades);
    AddColour(*fadeOut, {0, 0, 0, 1});
    fadeOut->AddComponent<game::FadeOut>();

    // --- keys ---
    auto* keys = canvas->AddComponent<game::MenuKeyboard>();
    keys->focusRing = MakeFocusRing(world)->GetComponent<ui::RectTransform>();
    // Each key lists buttons from different screens, so Left serves both the previous car and the
    // previous track. The greyed buy button is bound to no key.
    keys->Bind("Left", {chooser->pogaPaKreisi, tracks.prevButton});
    keys->Bind("Right", {chooser->pogaPaLabi, tracks.nextButton});
    keys->Bind("Return", {chooser->selectPoga, chooser->pogaBuy, tracks.raceButton});
    // Listed from the innermost window outwards. No pointer to the home button was kept, so it is
    // looked up by name, which must match the one it was made with.
    keys->Bind("Escape", {w.steeringBack, w.settingsClose, chooser->backPoga, world.Find("HomeButton")});
}

}  // namespace content
