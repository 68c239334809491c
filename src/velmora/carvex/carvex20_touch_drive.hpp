#pragma once
// The player's input adapter: answers the vehicle package's driver-input hook
// for the player's car from the touch drive manager's items, the relay Main
// (on-screen pedals, steering buttons and wheel), the accelerometer, the
// named input axes (keyboard and game pad) and the reset request.
//
// Once per frame, on the package's request: connect (lazily to the race
// manager and the car's tracker; on every request to the touch manager, so a
// manager made later is picked up), clear the outputs, refresh rpm and speed,
// apply the race phase (held in neutral with the automatic gearbox off until
// the start and after the player's finish; the gear buttons while racing),
// take over the extended manager's driving options, then the pedals, the
// reset requests and the steering by the first scheme whose flag is set
// (wheel, buttons, tilt, else the kit's left/right items), and the gear step.
//
// The named axes are read first and an on-screen value that is not 0
// replaces them, so every device works at once: a key steers while the wheel
// is centred and the wheel takes over as soon as it turns.

#include <string>

#include "engine/core/object.hpp"
#include "velmora/carvex/carvex20_player_input.hpp"
#include "velmora/touchdrive/ivelmora_tdm.hpp"
#include "velmora/touchdrive/touch_drive_enums.hpp"

namespace engine {
class GameObject;
}

namespace Velmora {

class Carvex20_TouchDrive : public Carvex20_PlayerInput {
public:
    // --- fields, in declaration order ---
    std::string throttleAxis = "Throttle";
    std::string brakeAxis = "Brake";
    std::string steerAxis = "Horizontal";
    // RaceManager, RaceRegister (Carvex20_PlayerInput)
    /// The touch manager's scene object, looked up on every request.
    engine::Ref<engine::GameObject> VelmoraMobileControls;
    engine::Ref<iVelmoraTDM> touchDriveManager;
    /// The manager was found under the extended manager's name.
    bool useProTouchDrive = false;
    /// Steering schemes (the first set one steers, in this order).
    bool UseTouchWheel = false;
    bool UseAccSteering = false;
    bool UseButtonSteering = false;
    /// Tilt reads the accelerometer's x component (else y).
    bool UseXAxis = true;
    /// Tilt direction reversed.
    bool InvertAxis = false;
    /// Full throttle unless braking.
    bool AutoThrottle = false;
    /// Tilt gain: full lock at 1.2 g / SteeringSensitivity.
    float SteeringSensitivity = 1;
    // previousAutomaticValue, VelmoraRPM, VelmoraSpeed (Carvex20_PlayerInput)

    /// Object names of the extended and the plain touch manager.
    static constexpr const char* kProManagerName = "_TouchDriveProManager";
    static constexpr const char* kManagerName = "_VelmoraTouchDriveManager";

    // --- the driver-input hook ---
    void GetDriverInput(Carvex::DriverInput& input) override;

    /// Sets the three scheme flags at once: 0 wheel, 1 tilt, 2 buttons (other values change nothing).
    void SetSteeringScheme(int accSteering);

private:
    /// Connect step: the race objects once, the touch manager on every request.
    void Connect();
    /// The manager's item of `name`, or nullptr (an empty entry, no manager, a short list).
    iVelmoraTouchItem* Item(TouchItemName name) const;
};

}  // namespace Velmora
