#pragma once
// Player input for the game: touches, tilt, named axes and buttons, keys and
// the mouse. The platform layer feeds raw events in (On* calls, once per
// event, after BeginFrame); the game reads the state during the frame.
//
// Conventions the game's screens rely on:
//   - Touch and mouse positions are pixels with y measured from the BOTTOM of
//     the screen (the On* calls take window pixels with y from the top).
//   - On a desktop the left mouse button also acts as finger 0.
//   - acceleration() is in g: a device lying flat, face up, reads (0, 0, -1);
//     tilting it to the right gives +x. Desktops have no sensor: the steering
//     keys and the left stick tilt a virtual device (see docs/controls.md).
//   - Named axes move smoothly towards the keys' target like an analogue
//     stick: each axis ramps in at its sensitivity and back to 0 at its
//     gravity (units a second), snapping through 0 on reversal, so a tap is
//     a small correction and a hold full travel; pad sticks and triggers are
//     read as they are, past a small dead zone. Keys and pad add up to the
//     larger of the two, so a stick at rest never masks a held key.
//
// Smoothing and tilt advance with the current world's unscaled (real) clock,
// so they keep working while the game is paused (time scale 0) and step
// exactly with the fixed frame time of headless runs.

#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen, as read during a frame.
struct Touch {
    int fingerId = 0;
    /// Pixels, y from the bottom of the screen.
    Vec2 position{0, 0};
    /// Where the finger went down (y from the bottom).
    Vec2 rawPosition{0, 0};
    /// Movement since the previous frame, pixels.
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
public:
    // --- fed by the platform layer ---
    /// Once per frame before events: began and moved touches become stationary,
    /// ended and cancelled ones are removed, down/up-this-frame flags are cleared.
    static void BeginFrame();
    /// `sdlKeyName` as SDL names keys: "Up", "W", "Space", "Left Shift", "Return", "Escape"...
    /// Names compare without regard to case.
    static void OnKey(const std::string& sdlKeyName, bool down);
    /// Window pixels, y from the top.
    static void OnTouch(int fingerId, TouchPhase phase, float xPixels, float yPixels);
    /// SDL button numbers: 1 left, 2 middle, 3 right. The left button also drives finger 0 on a desktop.
    static void OnMouseButton(int button, bool down, float xPixels, float yPixels);
    static void OnMouseMove(float xPixels, float yPixels);
    static void OnMouseWheel(float dy);
    /// SDL_GameControllerAxis numbering; value -1..1 (triggers 0..1).
    static void OnGamepadAxis(int sdlAxis, float value);
    /// SDL_GameControllerButton numbering.
    static void OnGamepadButton(int sdlButton, bool down);
    /// A sensor reading in g (x right, y up the screen, z out of the screen's back).
    static void OnAccelerometer(float x, float y, float z);
    static void OnTextInput(const std::string& utf8);

    // --- touches ---
    static int touchCount();
    /// The i-th current touch (0 <= i < touchCount()); a default touch otherwise.
    static Touch GetTouch(int index);
    /// Finger `fingerId` this frame, or nullptr.
    static const Touch* FindTouch(int fingerId);
    /// True when finger `fingerId` went down this frame (even if it also lifted this frame).
    static bool TouchPressedThisFrame(int fingerId);
    static bool multiTouchEnabled;

    // --- tilt ---
    /// Gravity as the device feels it, in g.
    static Vec3 acceleration();

    // --- named axes and buttons ---
    /// "Throttle", "Brake", "Horizontal", "Vertical", "Handbrake", "Clutch": smoothed, -1..1
    /// (0..1 for the pedals). Unknown names read 0 and are logged once.
    static float GetAxis(const std::string& name);
    /// Without smoothing: keys give -1, 0 or 1; pad values as they are.
    static float GetAxisRaw(const std::string& name);
    /// "ShiftUp", "ShiftDown", "StartEngine", "ResetVehicle", "Mute", "CameraBack",
    /// "CameraLeft", "CameraRight", "CameraTargetChange", "Pause" (and the gear
    /// names "reverse", "neutral", "first" ... "sixth", unbound by default).
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);

    // --- keys ---
    static bool GetKey(const std::string& sdlKeyName);
    static bool GetKeyDown(const std::string& sdlKeyName);
    static bool GetKeyUp(const std::string& sdlKeyName);
    /// A key, mouse button or pad button went down this frame.
    static bool anyKeyDown();
    static bool anyKey();
    /// Text typed this frame (UTF-8).
    static const std::string& inputString();

    // --- mouse ---
    /// Pixels, y from the bottom.
    static Vec2 mousePosition();
    /// True once the mouse has moved or clicked (a desktop with a mouse).
    static bool mousePresent();
    /// 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Wheel movement this frame (y: away from the user is positive).
    static Vec2 mouseScrollDelta();

    // --- bindings ---
    /// Default units per second the keyboard axes move (3) and the desktop tilt speed in
    /// degrees per second (180); maximum desktop tilt is 90 degrees (1 g sideways).
    static constexpr float kAxisSensitivity = 3.0f;
    static constexpr float kTiltDegreesPerSecond = 180.0f;
    static constexpr float kMaxTiltDegrees = 90.0f;
    static constexpr float kPadDeadZone = 0.15f;
    struct AxisBinding {
        std::string name;
        std::vector<std::string> positiveKeys, negativeKeys;
        int padAxis = -1;         ///< SDL axis read as the analogue value (-1: none)
        bool invertPadAxis = false;
        bool pedal = false;       ///< 0..1 (negative pad values are ignored)
        std::vector<int> positivePadButtons, negativePadButtons;
        /// Units a second the keyboard value ramps towards a held key's target.
        float sensitivity = kAxisSensitivity;
        /// Units a second it returns to 0 once the keys are released.
        float gravity = kAxisSensitivity;
    };
    struct ButtonBinding {
        std::string name;
        std::vector<std::string> keys;
        std::vector<int> padButtons;
    };
    /// Replaces (or adds) a binding; the defaults are listed in docs/controls.md.
    static void SetAxis(const AxisBinding& binding);
    static void SetButton(const ButtonBinding& binding);
    static std::vector<AxisBinding> axes();
    static std::vector<ButtonBinding> buttons();


    /// Forgets every key, touch, reading and binding change (tests).
    static void Reset();
};

}  // namespace engine
