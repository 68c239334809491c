/*
 * Turns touch items, relay values, tilt and input axes into one set of driver inputs each time the
 * vehicle package asks. GetDriverInput runs the whole sequence: Connect refreshes the manager
 * reference that Item then reads, the race phase settles the starting gear, and pedals, steering
 * and the gear step build on that. The scheme flags, AutoThrottle and previousAutomaticValue
 * persist between requests, so a value written late in one request can first matter in the next.
 * SetSteeringScheme changes the same flags from outside the request.
 */
#include "velmora/carvex/carvex20_touch_drive.hpp"

#include <cmath>

#include "carvex/drivetrain.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "game/progress/main.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/touchdrive/touch_drive_manager_base.hpp"

namespace Velmora {

// Looks for the extended manager first and falls back to the plain one only when that name is
// absent. Both end up behind the same iVelmoraTDM reference, so later steps differ only through
// useProTouchDrive.
void Carvex20_TouchDrive::Connect() {
    ConnectRace();

    engine::GameObject* controls = world().Find(kProManagerName);
    if (!controls) controls = world().Find(kManagerName);
    else useProTouchDrive = true;
    VelmoraMobileControls = controls;
    if (!controls) engine::Log::Warning("TOUCHDRIVE WARNING : TouchDrive Manager Not Found!");
    touchDriveManager = controls ? controls->GetComponent<iVelmoraTDM>() : nullptr;
    if (useProTouchDrive && !touchDriveManager)
        engine::Log::Error("TOUCHDRIVE ERROR : TouchDrive Pro Manager found but it doesn't implement iVelmoraTDM "
                           "interface. Please check documentation.");
}

// Looks the manager up through its reference at each call, so callers must test the result for
// nullptr. The negative check has to come before the cast to size_t, which would turn -1 into a
// huge index.
iVelmoraTouchItem* Carvex20_TouchDrive::Item(TouchItemName name) const {
    iVelmoraTDM* manager = touchDriveManager.Get();
    const int index = TouchItemIndex(name);
    if (!manager || index < 0) return nullptr;
    const auto& items = manager->TouchItems();
    return index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)].Get() : nullptr;
}

void Carvex20_TouchDrive::GetDriverInput(Carvex::DriverInput& input) {
    using engine::Input;
    Connect();

    // Cleared before anything is read, so a branch that sets only one pedal leaves the other at 0.
    // targetGear is not cleared here; the race phase sets it.
    input.clutch = input.throttle = input.brake = input.handbrake = input.steer = 0;
    input.startEngine = false;

    RefreshReads();
    Carvex::Drivetrain* drivetrain = this->drivetrain();

    // --- race phase ---
    bool shiftUp = false, shiftDown = false;
    const bool racing = Racing();
    Race_Manager* manager = RaceManager.Get();
    if (!racing) {
        input.targetGear = Carvex::kNeutralGear;
        if (manager && manager->IsRaceFinished) AutoThrottle = false;
        else if (drivetrain) drivetrain->automatic = false;
    } else {
        if (drivetrain) {
            // Starting from the gear now engaged makes the buttons relative: in third gear, a
            // shift up asks for fourth. Outside racing both shift flags stay false, so the neutral
            // target is not stepped.
            input.targetGear = drivetrain->gear();
            drivetrain->automatic = previousAutomaticValue;
        }
        const iVelmoraTouchItem* up = Item(TouchItemName::ShiftUp);
        const iVelmoraTouchItem* down = Item(TouchItemName::ShiftDown);
        shiftUp = up && up->IsPressed();
        shiftDown = down && down->IsPressed();
    }

    // --- the extended manager's driving options ---
    iVelmoraTDM* tdm = touchDriveManager.Get();
    if (useProTouchDrive && tdm && tdm->EnableDrivingOptions()) {
        AutoThrottle = tdm->EnableAutoThrottle();
        UseAccSteering = tdm->EnableTiltSteer();
        UseXAxis = tdm->UseXAxis();
        InvertAxis = tdm->InvertAxis();
        SteeringSensitivity = tdm->SteeringSensitivity();
        // The gearbox was already set from this value in the race phase above, so a change made
        // here reaches the drivetrain on the next racing request.
        previousAutomaticValue = tdm->EnableAutoGear();
        UseTouchWheel = tdm->EnableTouchWheelSteer();
    }

    // --- pedals ---
    if (AutoThrottle) {
        const iVelmoraTouchItem* brakeItem = Item(TouchItemName::Brake);
        // Full throttle needs a brake item that exists and is not pressed. A pressed item, or none
        // at all, gives full brake instead.
        if (brakeItem && !brakeItem->IsPressed()) input.throttle = 1;
        else input.brake = 1;
    } else {
        input.throttle = Input::GetAxis(throttleAxis);
        if (game::Main::throttle != 0) input.throttle = game::Main::throttle;
        input.brake = Input::GetAxis(brakeAxis);
        if (game::Main::brake != 0) input.brake = game::Main::brake;
    }
    input.handbrake = 0;

    // --- reset requests ---
    const iVelmoraTouchItem* reset = Item(TouchItemName::ResetButton);
    // Called on every request, pressed or not, because Recover also serves the reset flag raised
    // elsewhere.
    Recover(reset && reset->IsPressed());

    // --- steering ---
    if (UseTouchWheel) {
        input.steer = Input::GetAxis(steerAxis);
        if (game::Main::wheelAngle != 0) input.steer = game::Main::wheelAngle;
    } else if (UseButtonSteering) {
        input.steer = Input::GetAxis(steerAxis);
        if (game::Main::steer != 0) input.steer = game::Main::steer;
    } else if (UseAccSteering) {
        const engine::Vec3 g = Input::acceleration();
        const float a = UseXAxis ? g.x : g.y;
        // The sign of the divisor carries the inversion. With sensitivity 1 a reading of 0.6
        // steers 0.5; with sensitivity 2 a reading of 0.9 gives 1.5, which the clamp cuts to 1.
        const float d = InvertAxis ? -1.2f : 1.2f;
        input.steer = engine::Clamp(a * SteeringSensitivity / d, -1.0f, 1.0f);
    } else {
        const iVelmoraTouchItem* left = Item(TouchItemName::SteerLeft);
        const iVelmoraTouchItem* right = Item(TouchItemName::SteerRight);
        // Left is tested first, so holding both items steers left.
        input.steer = left && left->IsPressed() ? -1.0f : right && right->IsPressed() ? 1.0f : 0.0f;
    }

    // --- gears ---
    if (shiftUp && !shiftDown) input.targetGear += 1;
    else if (shiftDown && !shiftUp) input.targetGear -= 1;
    // Comes after the pedals and the gear step because it depends on the throttle and the target
    // gear they settle.
    DriveOffInFirst(input, racing);
}

// Leaves exactly one flag set for 0 to 2. While the extended manager's driving options are
// enabled, the next request overwrites the wheel and tilt flags but not the button flag, which
// still ranks above tilt.
void Carvex20_TouchDrive::SetSteeringScheme(int accSteering) {
    if (accSteering < 0 || accSteering > 2) return;
    UseTouchWheel = accSteering == 0;
    UseAccSteering = accSteering == 1;
    UseButtonSteering = accSteering == 2;
}

}  // namespace Velmora
