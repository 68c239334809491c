#pragma once
// A simpler mobile input adapter: full throttle with AutoThrottle, steering by
// raw tilt (no gain) or by a whole-number steer value set from the scene.
// Held in neutral before the start; after the player's finish it stays in
// neutral, and once the whole race is over it stops on the handbrake.

#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "velmora/carvex/carvex20_player_input.hpp"

namespace Velmora {

/// An on-screen button record (its fades are kept for the scene; the adapter reads none of it).
struct MobileInputButton {
    engine::Ref<engine::GameObject> button;
    float alphaButtonDown = 0.2f;
    float alphaButtonReleased = 0.3f;
};

class Carvex20_HumanMobileController : public Carvex20_PlayerInput {
public:
    bool AutoThrottle = false;
    bool UseAccSteering = false;
    /// Tilt reads the accelerometer's x component (else y).
    bool UseXAxis = true;
    /// Steer value without tilt: -1, 0 or 1.
    int mySteerInput = 0;
    MobileInputButton throttleButton, brakeButton, leftButton, rightButton;

    void GetDriverInput(Carvex::DriverInput& input) override;
};

}  // namespace Velmora
