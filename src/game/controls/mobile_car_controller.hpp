#pragma once
// The tilt-only input adapter: steering from the accelerometer's x component
// at twice its reading while MainVariables::tiltControl is on, no pedals and
// no race logic (the car keeps its gear).

#include "velmora/carvex/carvex20_player_input.hpp"

namespace game {

/// An on-screen button record (its fades are kept for the scene; the adapter reads none of it).
struct MobileCarButton {
    float alphaButtonDown = 0.2f;
    float alphaButtonReleased = 0.3f;
};

class MobileCarController : public Velmora::Carvex20_PlayerInput {
public:
    MobileCarButton throttleButton, brakeButton;

    void GetDriverInput(Carvex::DriverInput& input) override;
};

}  // namespace game
