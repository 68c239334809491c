#pragma once
// The race's pause screen and the fade-in over the race screen:
//
//   _PauseScreen (canvas 40)  Dim, PauseWindow (Title, Resume, Restart,
//                             Garage, MainMenu, Quit, ViewButton,
//                             SoundButton, SteeringButton) and
//                             ControlsWindow (Title, WheelChoice,
//                             TiltChoice, ButtonsChoice, AutoThrottle, Back)
//   _Fade        (canvas 90)  Overlay, fading out when the race scene starts
//
// Every button of the pause window carries its PauseScript (or VolumeScript,
// ControlsPogas) and calls its clickButton with the button's id. The screen
// starts hidden (the pause button's PauseScript hides it at the start).

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace content {

/// The race screen's objects the pause logic shows and hides.
struct RaceScreenParts {
    engine::GameObject* wheel = nullptr;         ///< the on-screen wheel (WheelButton)
    engine::GameObject* steerButtons = nullptr;  ///< the steering buttons (ButtonsButton)
    engine::GameObject* controls = nullptr;      ///< the driving controls (ScreenButtons)
};

struct PauseScreenObjects {
    engine::GameObject* pauseScreen = nullptr;
    engine::GameObject* fade = nullptr;
};

PauseScreenObjects BuildPauseScreen(engine::World& world, const RaceScreenParts& parts);

}  // namespace content
