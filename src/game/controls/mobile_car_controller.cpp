/*
 * Fills the driver input from tilt alone; the target gear repeats the current one, so no shift is
 * requested.
 */
#include "game/controls/mobile_car_controller.hpp"

#include "carvex/drivetrain.hpp"
#include "engine/core/math.hpp"
#include "engine/input/input.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

void MobileCarController::GetDriverInput(Carvex::DriverInput& input) {
    ConnectRace();
    input.throttle = input.brake = input.handbrake = input.clutch = 0;
    input.startEngine = false;
    // Full steering comes at a reading of 0.5: 0.3 gives 0.6, and 0.7 is clamped to 1.
    input.steer = MainVariables::tiltControl
                      ? engine::Clamp(2 * engine::Input::acceleration().x, -1.0f, 1.0f)
                      : 0.0f;
    RefreshReads();
    if (Carvex::Drivetrain* d = drivetrain()) input.targetGear = d->gear();
}

}  // namespace game
