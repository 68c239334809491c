#pragma once
// The end-of-race hand-over: once the results screen sets
// MainVariables::raceFinished, the player's car is given, once and for good,
// to the computer driver it carries (switched off until then). The player's
// adapter goes off, the computer's adapter takes the car's current gear and
// rpm (no gear or rpm jump), and the driver heads for the waypoint ahead.
//
// HandCarToComputer is the one switch for every hand-over: the autopilot of
// headless races and of the scripted input (`autopilot on`) uses it too.

#include "engine/core/component.hpp"

namespace engine {
class GameObject;
}

namespace game {

class SwitchAutopilot : public engine::Component {
public:
    /// Does nothing until MainVariables::raceFinished; then hands the car over
    /// and switches itself off.
    void Update() override;

    /// Hands `car` to its computer driver (Velmora_Racer_Pro_AI with its
    /// Carvex20_AIController): every other controller of the car goes off,
    /// the adapter takes the current gear and rpm, the driver heads for the
    /// waypoint ahead and the car's Velmora_Racer_AI_Awareness goes off.
    /// Returns false, changing nothing, when the car carries no computer
    /// driver; true when the computer drives it (also when it already did).
    static bool HandCarToComputer(engine::GameObject& car);
};

}  // namespace game
