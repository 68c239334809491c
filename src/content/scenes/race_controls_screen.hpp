#pragma once
// The player's controls in a track scene: the input adapter and its helpers
// on the player's car, and the race screen's driving controls and buttons.
//
//   _Main                       Main (the relay of the on-screen controls)
//   _VelmoraTouchDriveManager   TouchDriveManager with the 13 items; the
//                               race screen's controls are its items
//   _TouchControls  (canvas 10) Wheel (SteeringW) or SteerButtons (SteerLeft,
//                               SteerRight) by steering scheme, Pedals
//                               (Brake, Throttle), Gears (ShiftUp,
//                               ShiftDown), Reset
//   _RaceButtons    (canvas 25) PauseButton, CameraButton, MirrorButton (each
//                               with its PauseScript; the pause button's one
//                               also prepares the race screen)
//   _PauseScreen, _Fade         see pause_screen.hpp
//
// Layout: a landscape phone, reference 1280 x 720 (docs/race_screen.md):
// wheel or steering arrows bottom left, pedals and gear buttons bottom right,
// reset above the wheel, the pause, camera and mirror row top right.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

/// Puts the player's input adapter (Carvex20_TouchDrive, with the stored
/// steering scheme and auto-throttle), ResetMyCar and SwitchAutopilot on a
/// player's car (inside its prefab build).
void AddPlayerControls(engine::GameObject& car);

/// Builds the race screen's controls, buttons, pause screen and fade.
void BuildRaceControls(engine::World& world);

}  // namespace content
