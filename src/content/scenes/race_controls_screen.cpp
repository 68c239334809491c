/*
 * Builds what the player touches to drive, in two parts: the input components on the car, and the
 * race screen's canvases of controls. Pedals and arrows push their state into Main through onPress
 * callbacks, while the gear and reset items carry a button name; the touch kit's manager points at
 * the same items. The order of building matters, because later steps take pointers from earlier
 * ones. The driving controls come first, then the kit that refers to them, then the pause screen,
 * and last the round buttons, whose scripts need both the controls and the pause screen.
 */
#include "content/scenes/race_controls_screen.hpp"

#include <string>

#include "content/procedural/procedural_assets.hpp"
#include "content/scenes/pause_screen.hpp"
#include "content/scenes/ui_sprites.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/image.hpp"
#include "game/controls/auto_throttle_option.hpp"
#include "game/controls/reset_my_car.hpp"
#include "game/controls/steering_w.hpp"
#include "game/controls/switch_autopilot.hpp"
#include "game/controls/touch_control_item.hpp"
#include "game/pause/pause_script.hpp"
#include "game/progress/main.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/carvex/carvex20_touch_drive.hpp"
#include "velmora/touchdrive/touch_button.hpp"
#include "velmora/touchdrive/touch_drive_manager.hpp"
#include "velmora/touchdrive/touch_wheel.hpp"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;

namespace {

/// Tilt gain of the player's car: full lock at 0.8 g (about 53 degrees of roll).
constexpr float kTiltSensitivity = 1.5f;

/// A control that is an item of the touch kit, with its picture.
game::TouchControlItem* Control(engine::World& world, const std::string& name, GameObject& parent, Vec2 anchor,
                                Vec2 size, Vec2 position, const std::string& sprite) {
    // The item comes back without a callback or a name; the caller sets onPress, axisName or
    // buttonName according to the kind of control.
    GameObject* o = UiElement(world, name, parent, anchor, size, position);
    UiPicture(*o, sprite);
    return o->AddComponent<game::TouchControlItem>();
}

/// A kit button that only fills its place in the item list.
Velmora::TouchButton* KitButton(engine::World& world, const std::string& name, GameObject& manager) {
    // Made as a child of the manager, with neither picture nor callback, so the manager's field
    // points at a real object instead of null.
    return world.CreateGameObject(name, &manager.transform())->AddComponent<Velmora::TouchButton>();
}

}  // namespace

// The steering scheme and auto-throttle are read once, at this call. A setting changed afterwards
// does not reach the adapter through this function.
void AddPlayerControls(GameObject& car) {
    auto* adapter = car.AddComponent<Velmora::Carvex20_TouchDrive>();
    adapter->SetSteeringScheme(game::MainVariables::accSteering);
    adapter->UseXAxis = true;
    adapter->InvertAxis = false;
    adapter->SteeringSensitivity = kTiltSensitivity;
    adapter->AutoThrottle = game::AutoThrottleOption::Get();
    car.AddComponent<game::ResetMyCar>();
    car.AddComponent<game::SwitchAutopilot>();
}

void BuildRaceControls(engine::World& world) {
    // The onPress callbacks below go through Main's static setters, so they need no pointer to
    // this object.
    world.CreateGameObject("_Main")->AddComponent<game::Main>();

    // --- the driving controls ---
    GameObject* controls = RaceCanvas(world, "_TouchControls", 10);

    // The wheel and the arrows share the bottom left corner and are both built whatever the
    // steering scheme. The pause screen and the round buttons' scripts receive both pointers, so
    // neither may be left out when only one is in use.
    GameObject* wheel = UiElement(world, "Wheel", *controls, {0, 0}, {290, 290}, {175, 175});
    auto* wheelPicture = UiPicture(*wheel, "ui_steering_wheel");
    auto* steering = wheel->AddComponent<game::SteeringW>();
    steering->UI_Element = wheelPicture;

    GameObject* steerButtons = UiElement(world, "SteerButtons", *controls, {0, 0}, {420, 200}, {226, 116});
    game::TouchControlItem* left =
        Control(world, "SteerLeft", *steerButtons, {0, 0.5f}, {170, 170}, {96, 0}, "ui_arrow_left");
    // The left arrow sends -1 while held and 0 on release; the right arrow does the same with 1.
    left->onPress = [](bool down) { game::Main::setSteer(down ? -1 : 0); };
    game::TouchControlItem* right =
        Control(world, "SteerRight", *steerButtons, {1, 0.5f}, {170, 170}, {-96, 0}, "ui_arrow_right");
    right->onPress = [](bool down) { game::Main::setSteer(down ? 1 : 0); };

    // Brake and Throttle stand 140 units apart (-68 to 72) and are 124 wide, which leaves a gap of
    // 16 between them.
    GameObject* pedals = UiElement(world, "Pedals", *controls, {1, 0}, {300, 200}, {-166, 116});
    game::TouchControlItem* brake = Control(world, "Brake", *pedals, {0.5f, 0.5f}, {124, 184}, {-68, 0}, "ui_pedal_brake");
    brake->onPress = [](bool down) { game::Main::setBrake(down ? 1 : 0); };
    brake->axisName = "Brake";
    game::TouchControlItem* throttle =
        Control(world, "Throttle", *pedals, {0.5f, 0.5f}, {124, 184}, {72, 0}, "ui_pedal_throttle");
    throttle->onPress = [](bool down) { game::Main::setThrottle(down ? 1 : 0); };
    throttle->axisName = "Throttle";

    // The strip has the pedals' width and x position, and its buttons reuse the offsets -68 and
    // 72. ShiftDown therefore stands above Brake and ShiftUp above Throttle; move both strips
    // together to keep them in line.
    GameObject* gears = UiElement(world, "Gears", *controls, {1, 0}, {300, 96}, {-166, 278});
    game::TouchControlItem* shiftDown =
        Control(world, "ShiftDown", *gears, {0.5f, 0.5f}, {88, 88}, {-68, 0}, "ui_icon_gear_down");
    // Unlike the pedals, the gear and reset items get no onPress here: they are marked oneShot and
    // known by their button name.
    shiftDown->oneShot = true;
    shiftDown->buttonName = "ShiftDown";
    game::TouchControlItem* shiftUp =
        Control(world, "ShiftUp", *gears, {0.5f, 0.5f}, {88, 88}, {72, 0}, "ui_icon_gear_up");
    shiftUp->oneShot = true;
    shiftUp->buttonName = "ShiftUp";

    game::TouchControlItem* reset = Control(world, "Reset", *controls, {0, 0}, {88, 88}, {74, 384}, "ui_icon_reset");
    reset->oneShot = true;
    reset->buttonName = "ResetVehicle";

    // --- the touch kit: the controls above are its items ---
    GameObject* kit = world.CreateGameObject(Velmora::Carvex20_TouchDrive::kManagerName);
    // The manager object takes its name from the adapter class's constant, so the two cannot drift
    // apart.
    auto* manager = kit->AddComponent<Velmora::TouchDriveManager>();
    // Off mobile platforms the mouse stands in for a finger.
    manager->EnableMouseEmulation = !engine::Application::isMobilePlatform();
    // These are the very items drawn above, not copies, so a control that is replaced there must
    // be assigned here too.
    manager->Throttle = throttle;
    manager->Brake = brake;
    manager->SteerLeft = left;
    manager->SteerRight = right;
    manager->ShiftUp = shiftUp;
    manager->ShiftDown = shiftDown;
    manager->ResetButton = reset;
    // The kit's own wheel is never drawn here (no texture): the game's wheel steers.
    GameObject* kitWheel = world.CreateGameObject("TouchWheel", &kit->transform());
    manager->Wheel = kitWheel->AddComponent<Velmora::TouchWheel>();
    // The pause, camera and mirror buttons the player sees are other objects, on _RaceButtons,
    // with the same names as these. A search by bare name could meet either one.
    manager->CameraButton = KitButton(world, "CameraButton", *kit);
    manager->MirrorButton = KitButton(world, "MirrorButton", *kit);
    manager->PauseButton = KitButton(world, "PauseButton", *kit);
    manager->Misc1Button = KitButton(world, "Misc1Button", *kit);
    manager->Misc2Button = KitButton(world, "Misc2Button", *kit);

    // --- pause, camera and mirror buttons, top right ---
    GameObject* buttons = RaceCanvas(world, "_RaceButtons", 25);
    // Must come after the wheel, arrows and controls exist, and before roundButton is called,
    // which copies the screen and fade pointers into each script.
    PauseScreenObjects pause = BuildPauseScreen(world, {wheel, steerButtons, controls});
    // Makes a button's picture and script but leaves its action to the caller, hence the returned
    // pair. It captures locals by reference, so it must not outlive this function; the listeners
    // below capture their own Ref by value instead.
    auto roundButton = [&](const std::string& name, float x, const std::string& icon) {
        GameObject* o = UiElement(world, name, *buttons, {1, 1}, {84, 84}, {x, -62});
        UiPicture(*o, icon);
        auto* script = o->AddComponent<game::PauseScript>();
        script->pauseScreen = pause.pauseScreen;
        script->WheelButton = wheel;
        script->ButtonsButton = steerButtons;
        script->ScreenButtons = controls;
        script->fadOut = pause.fade;
        script->kliks = ProceduralAssets::Clip("click");
        return std::pair{o, script};
    };
    auto [pauseObject, pauseScript] = roundButton("PauseButton", -62, "ui_icon_pause");
    pauseScript->pauseButton = true;
    // The listener outlives this function, so it holds a Ref and tests it before the call: once
    // the script is gone, a click does nothing.
    pauseObject->AddComponent<engine::ui::Button>()->onClick.AddListener(
        [s = engine::Ref<game::PauseScript>(pauseScript)] { if (s) s->clickButton(1); });
    // Flag and id go together: pauseButton with 1, cameraButton with 9, mirrorButton with 7. The
    // buttons are 84 wide and 100 apart, leaving gaps of 16.
    auto [cameraObject, cameraScript] = roundButton("CameraButton", -162, "ui_icon_camera");
    cameraScript->cameraButton = true;
    cameraObject->AddComponent<engine::ui::Button>()->onClick.AddListener(
        [s = engine::Ref<game::PauseScript>(cameraScript)] { if (s) s->clickButton(9); });
    auto [mirrorObject, mirrorScript] = roundButton("MirrorButton", -262, "ui_icon_mirror");
    mirrorScript->mirrorButton = true;
    // Held: the rear view while pressed (the script's own release handler lets go).
    mirrorObject->AddComponent<engine::ui::EventTrigger>()->Add(
        engine::ui::EventTriggerType::PointerDown,
        [s = engine::Ref<game::PauseScript>(mirrorScript)](engine::ui::PointerEventData&) { if (s) s->clickButton(7); });
}

}  // namespace content
