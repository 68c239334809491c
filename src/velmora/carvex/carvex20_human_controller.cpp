/*
 * Fills the driver input from named axes and buttons, then lets the race phase decide the gear
 * and, after the finish, the brake. The pedals are read first so that the finished branch can
 * overwrite the brake. The race link must be made before that, because it saves the gearbox
 * setting which the racing branch restores.
 */
#include "velmora/carvex/carvex20_human_controller.hpp"

#include <iterator>

#include "carvex/drivetrain.hpp"
#include "engine/input/input.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/race/racer_register.hpp"

namespace Velmora {
namespace {

/// Gate shifter buttons, tested in this order; the index is the gear.
constexpr const char* kGates[] = {"reverse", "neutral", "first", "second", "third", "fourth", "fifth", "sixth"};

}  // namespace

void Carvex20_HumanController::GetDriverInput(Carvex::DriverInput& input) {
    using engine::Input;
    ConnectRace();
    input.throttle = Input::GetAxisRaw(throttleAxis);
    input.brake = Input::GetAxisRaw(brakeAxis);
    input.handbrake = Input::GetAxisRaw(handbrakeAxis);
    input.clutch = Input::GetAxisRaw(clutchAxis);
    input.steer = Input::GetAxis(steerAxis);
    input.startEngine = Input::GetButton(startEngineButton);
    RefreshReads();

    Carvex::Drivetrain* d = drivetrain();
    Racer_Register* record = RaceRegister.Get();
    const bool racing = Racing();
    if (record && record->IsRacerFinished) {
        input.brake = 1;
        input.targetGear = Carvex::kNeutralGear;
        if (d) d->automatic = false;
    } else if (!racing) {
        input.targetGear = Carvex::kNeutralGear;
        if (d) d->automatic = false;
    } else if (d) {
        input.targetGear = d->gear();
        // Neutral is left only once the engine turns faster than its engage speed.
        if (d->gear() == Carvex::kNeutralGear && d->rpm() > d->engageRpm()) input.targetGear = Carvex::kFirstGear;
        d->automatic = previousAutomaticValue;
        const bool up = Input::GetButtonDown(shiftUpButton), down = Input::GetButtonDown(shiftDownButton);
        // The step applies to the gear chosen above, so neutral raised to first (2) plus an up
        // press asks for 3. Pressing both buttons cancels out.
        if (up && !down) input.targetGear += 1;
        else if (down && !up) input.targetGear -= 1;
        // The gate replaces any gear chosen above: with no button held the car is in neutral, and
        // with "first" and "third" both held the lower index, 2, wins.
        if (d->shifterMode) {
            input.targetGear = Carvex::kNeutralGear;
            for (int gear = 0; gear < static_cast<int>(std::size(kGates)); ++gear)
                if (Input::GetButton(kGates[gear])) {
                    input.targetGear = gear;
                    break;
                }
        }
    }

    Recover(Input::GetButtonDown(ControlsResetBinding));
}

}  // namespace Velmora
