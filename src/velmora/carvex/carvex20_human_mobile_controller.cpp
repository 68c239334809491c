/*
 * Builds the input from an automatic throttle and either tilt or a stored steer value, then
 * adjusts it by race phase. Connecting comes first because it saves the gearbox setting restored
 * while racing. The drive-off check comes last because it tests the throttle and target gear
 * already chosen.
 */
#include "velmora/carvex/carvex20_human_mobile_controller.hpp"

#include "carvex/drivetrain.hpp"
#include "engine/core/math.hpp"
#include "engine/input/input.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/race/racer_register.hpp"

namespace Velmora {

void Carvex20_HumanMobileController::GetDriverInput(Carvex::DriverInput& input) {
    ConnectRace();
    input.throttle = input.brake = input.handbrake = input.clutch = 0;
    input.startEngine = false;
    if (AutoThrottle) input.throttle = 1;
    if (UseAccSteering) {
        const engine::Vec3 g = engine::Input::acceleration();
        input.steer = engine::Clamp(UseXAxis ? g.x : g.y, -1.0f, 1.0f);
    } else {
        input.steer = static_cast<float>(mySteerInput);
    }
    RefreshReads();

    Carvex::Drivetrain* d = drivetrain();
    Race_Manager* manager = RaceManager.Get();
    Racer_Register* record = RaceRegister.Get();
    const bool racing = Racing();
    if (record && record->IsRacerFinished) {
        input.targetGear = Carvex::kNeutralGear;
        if (manager && manager->IsRaceFinished) {
            input.throttle = 0;
            input.brake = 0;
            input.handbrake = 1;
            AutoThrottle = false;
        } else if (d) {
            d->automatic = false;
        }
    } else if (!racing) {
        input.targetGear = Carvex::kNeutralGear;
        if (d) d->automatic = false;
    } else if (d) {
        input.targetGear = d->gear();
        d->automatic = previousAutomaticValue;
    }
    // At the start the racing branch copies the current neutral gear; with AutoThrottle giving 1
    // and an automatic gearbox, this call turns that into first.
    DriveOffInFirst(input, racing);
}

}  // namespace Velmora
