#pragma once
// The autopilot: hands the player's car to the computer driver it carries.
//
// Every player car of a track scene is built with the computer driver's
// parts switched off (Carvex20_AIController and Velmora_Racer_Pro_AI beside
// the player's input adapter). Engaging the autopilot switches the player's
// adapter off and those two on, with the driver heading for the waypoint
// ahead of the car, so a car taken over in mid-race drives on rather than
// turning back to the first waypoint. It is the same switch as the
// end-of-race hand-over (game::SwitchAutopilot::HandCarToComputer). Headless races (korvanta-sim) engage it before the
// start; the scripted-input command `autopilot on` engages it at any time.

namespace engine {
class World;
}

namespace content {

/// Engages the autopilot on the car tagged "Player". Returns false (changing
/// nothing) when there is no player car or it carries no computer driver;
/// true when the computer drives it now (also when it already did).
bool EngageAutopilot(engine::World& world);

/// Whether the player's car is driven by its computer driver.
bool AutopilotEngaged(engine::World& world);

}  // namespace content
