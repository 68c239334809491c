#pragma once
// The player's input adapter for keyboard and game pad alone: the engine's
// named axes and buttons, raw. Held in neutral before the start and braking
// in neutral after the player's finish; while racing the gearbox runs as set
// up at connection, the gear buttons step the gear and the gate shifter (when
// the package's shifter mode is on) picks a gear by its button.

#include <string>

#include "velmora/carvex/carvex20_player_input.hpp"

namespace Velmora {

class Carvex20_HumanController : public Carvex20_PlayerInput {
public:
    std::string throttleAxis = "Throttle";
    std::string brakeAxis = "Brake";
    std::string steerAxis = "Horizontal";
    std::string handbrakeAxis = "Handbrake";
    std::string clutchAxis = "Clutch";
    std::string shiftUpButton = "ShiftUp";
    std::string shiftDownButton = "ShiftDown";
    std::string startEngineButton = "StartEngine";
    std::string ControlsResetBinding = "ResetVehicle";

    void GetDriverInput(Carvex::DriverInput& input) override;
};

}  // namespace Velmora
