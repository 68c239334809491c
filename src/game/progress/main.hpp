#pragma once
// Main: the static relay between the race screen's on-screen controls and the
// player's input adapter. The on-screen steering buttons and pedals write
// steer, brake and throttle through the setters (bound to their press and
// release); the on-screen wheel writes wheelAngle; the dashboard writes
// carSpeed, which scenery and skid marks read. One copy of each value for the
// whole program; a Main component in the race scene clears the button values
// when it starts.
//
// It lives beside MainVariables, below the racing package, because the
// player's adapter in the racing package reads it.

#include "engine/core/component.hpp"

namespace game {

class Main : public engine::Component {
public:
    /// Steering buttons: -1 left .. 1 right, 0 when released.
    static float steer;
    /// Brake button: 0 when released.
    static float brake;
    /// Throttle button: 0 when released.
    static float throttle;
    /// On-screen wheel angle over its maximum angle, -1..1.
    static float wheelAngle;
    /// The player's speed as the dashboard shows it, km/h.
    static float carSpeed;

    static void setSteer(int steering) { steer = static_cast<float>(steering); }
    static void setBrake(int braking) { brake = static_cast<float>(braking); }
    static void setThrottle(int throttling) { throttle = static_cast<float>(throttling); }

    /// Clears steer, brake and throttle (wheelAngle and carSpeed stay).
    void Start() override;

    /// Every value back to 0 (tests; the data is static).
    static void ResetForTests();
};

}  // namespace game
