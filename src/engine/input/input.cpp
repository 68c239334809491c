/*
 * Keeps the player's input in one shared State that the On* calls write and the getters read.
 * Keys, mouse buttons and pad buttons are Switches whose edges last until BeginFrame clears them,
 * so BeginFrame has to run before a frame's events. Named axes and buttons go through binding
 * lists that point at those switches and at the pad axes. Advance moves the smoothed axes and the
 * virtual tilt along the world clock; key and pad events run it before changing anything, so time
 * already passed counts with the old state. No locks are taken, so calls belong on one thread.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

bool Input::multiTouchEnabled = true;

namespace {

// Down state plus the two edges of a frame. A tap that starts and ends between two BeginFrame
// calls leaves pressed and released both true with down false, so short taps are not lost.
struct Switch {
    bool down = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    void Set(bool d) {
        // Both edges compare with the old state, so down is written last. A repeated down event
        // while the key is held sets no new pressed edge.
        if (d && !down) pressed = true;
        if (!d && down) released = true;
        down = d;
    }
    void EndFrame() { pressed = released = false; }
};

// The press flag is kept apart from the phase because a lift in the same frame overwrites Began
// with Ended.
struct TouchRecord {
    Touch touch;
    bool pressedThisFrame = false;
};

// SDL_GameControllerAxis / SDL_GameControllerButton numbers used by the defaults.
enum PadAxis { kLeftX = 0, kLeftY = 1, kTriggerLeft = 4, kTriggerRight = 5 };
enum PadButton {
    kA = 0, kB = 1, kX = 2, kY = 3, kBack = 4, kStart = 6, kRightStick = 8, kLeftShoulder = 9, kRightShoulder = 10,
    kDpadUp = 11, kDpadLeft = 13, kDpadRight = 14
};

// Key names here must be lower case: they are compared with the lowered names in State::keys, and
// these defaults do not pass through SetAxis, which lowers them.
std::vector<Input::AxisBinding> DefaultAxes() {
    std::vector<Input::AxisBinding> axes = {
        {"Throttle", {"w", "up"}, {}, kTriggerRight, false, true, {}, {}},
        {"Brake", {"s", "down"}, {}, kTriggerLeft, false, true, {}, {}},
        {"Horizontal", {"d", "right"}, {"a", "left"}, kLeftX, false, false, {kDpadRight}, {kDpadLeft}},
        {"Vertical", {"w", "up"}, {"s", "down"}, kLeftY, true, false, {}, {}},
        {"Handbrake", {"space"}, {}, -1, false, true, {kA}, {}},
        {"Clutch", {"left shift"}, {}, -1, false, true, {kX}, {}},
    };
    // Steering keys ramp in over 0.4 s and centre in 0.2 s: a tap corrects, a
    // hold gives full lock. Pedals come up to full in a quarter second.
    for (auto& a : axes) {
        // Time to full travel is 1 / rate: 1 / 2.5 = 0.4 s in and 1 / 5 = 0.2 s back. Axes not
        // named here keep the default of 3, about a third of a second each way.
        if (a.name == "Horizontal") a.sensitivity = 2.5f, a.gravity = 5.0f;
        if (a.name == "Throttle" || a.name == "Brake") a.sensitivity = 4.0f, a.gravity = 6.0f;
    }
    return axes;
}

std::vector<Input::ButtonBinding> DefaultButtons() {
    return {
        {"ShiftUp", {"e"}, {kRightShoulder}},
        {"ShiftDown", {"q"}, {kLeftShoulder}},
        {"StartEngine", {"i"}, {kY}},
        {"ResetVehicle", {"r"}, {kBack}},
        {"Mute", {"m"}, {}},
        {"CameraBack", {"b"}, {kRightStick}},
        {"CameraLeft", {"z"}, {}},
        {"CameraRight", {"x"}, {}},
        {"CameraTargetChange", {"t"}, {kDpadUp}},
        {"Pause", {"escape", "p"}, {kStart}},
        // Gate shifter positions: known names, unbound until a set-up binds them.
        {"reverse", {}, {}}, {"neutral", {}, {}}, {"first", {}, {}}, {"second", {}, {}},
        {"third", {}, {}}, {"fourth", {}, {}}, {"fifth", {}, {}}, {"sixth", {}, {}},
    };
}

// Everything Reset has to forget, apart from multiTouchEnabled. The maps gain an entry at the
// first event or use of a name, so a missing entry means up or 0.
struct State {
    std::map<std::string, Switch> keys;
    Switch mouse[3];
    std::map<int, Switch> padButtons;
    std::map<int, float> padAxes;
    std::vector<TouchRecord> touches;
    Vec2 mouseTopLeft{0, 0};
    bool mousePresent = false;
    Vec2 scroll{0, 0};
    std::string text;
    // Reads as a device lying flat until a sensor reports, which gives the virtual tilt a gravity
    // vector to turn.
    Vec3 sensor{0, 0, -1};
    float tiltDegrees = 0;
    std::vector<Input::AxisBinding> axes = DefaultAxes();
    std::vector<Input::ButtonBinding> buttons = DefaultButtons();
    std::map<std::string, float> smoothed;
    // Only compared with the current world, never dereferenced, so it may outlast the world it
    // points to.
    const World* clockWorld = nullptr;
    double clock = 0;
    std::set<std::string> warned;
};

// Built on first use, so input calls made during static initialisation of other code still find a
// constructed State.
State& S() {
    static State s;
    return s;
}

std::string Lower(const std::string& s) {
    // tolower is undefined for negative char values, so each byte is passed as unsigned; this
    // matters for non-ASCII key names.
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Uses find rather than operator[], so asking about a key that never had an event adds no entry.
// The name must already be lowered.
const Switch* Key(const std::string& lowerName) {
    auto it = S().keys.find(lowerName);
    return it == S().keys.end() ? nullptr : &it->second;
}
bool KeyDown(const std::string& lowerName) {
    const Switch* k = Key(lowerName);
    return k && k->down;
}
bool PadDown(int button) {
    auto it = S().padButtons.find(button);
    return it != S().padButtons.end() && it->second.down;
}
float PadAxisValue(int axis) {
    auto it = S().padAxes.find(axis);
    return it == S().padAxes.end() ? 0.0f : it->second;
}

/// -1, 0 or 1 from the digital inputs (keys and pad buttons) of an axis.
float DigitalTarget(const Input::AxisBinding& a) {
    float v = 0;
    // The break makes several held keys of one side count once: "w" and "up" together give 1,
    // while "w" and "s" on Vertical give 1 - 1 = 0.
    for (auto& k : a.positiveKeys) if (KeyDown(k)) { v += 1; break; }
    for (auto& k : a.negativeKeys) if (KeyDown(k)) { v -= 1; break; }
    bool pos = false, neg = false;
    for (int b : a.positivePadButtons) pos = pos || PadDown(b);
    for (int b : a.negativePadButtons) neg = neg || PadDown(b);
    // A pad button on the side already held by a key adds nothing, but one on the other side
    // cancels it: left key with D-pad right gives -1 + 1 = 0.
    if (pos && v <= 0) v += 1;
    if (neg && v >= 0) v -= 1;
    return std::clamp(v, -1.0f, 1.0f);
}

/// The stick or trigger value past the dead zone, rescaled to 0..1 of the rest.
float AnalogValue(const Input::AxisBinding& a) {
    if (a.padAxis < 0) return 0;
    float v = PadAxisValue(a.padAxis);
    if (a.invertPadAxis) v = -v;
    if (a.pedal) v = std::max(v, 0.0f);
    const float mag = std::abs(v);
    if (mag < Input::kPadDeadZone) return 0;
    // Rescaling starts from 0 at the edge of the dead zone, so the value does not jump there. With
    // a zone of 0.15, a reading of 0.575 gives 0.425 / 0.85 = 0.5, and -1 stays -1.
    return std::copysign((mag - Input::kPadDeadZone) / (1 - Input::kPadDeadZone), v);
}

// The larger magnitude wins whatever its sign: keys at 0.3 against a stick at -0.8 give -0.8. On a
// tie the keys win.
float Combine(float digital, float analog) { return std::abs(analog) > std::abs(digital) ? analog : digital; }

// Matches the name exactly, including case. The pointer goes into the bindings vector, so it must
// not be kept across SetAxis or Reset.
const Input::AxisBinding* FindAxis(const std::string& name) {
    for (auto& a : S().axes)
        if (a.name == name) return &a;
    return nullptr;
}
const Input::ButtonBinding* FindButton(const std::string& name) {
    for (auto& b : S().buttons)
        if (b.name == name) return &b;
    return nullptr;
}

void WarnOnce(const std::string& what) {
    // insert reports true only for a new text, so a game polling a wrong name every frame logs it
    // once until Reset.
    if (S().warned.insert(what).second) Log::Warning("Input: " + what);
}

/// Moves the smoothed axes and the virtual tilt on by the real time that passed
/// on the current world's clock since the last call.
void Advance() {
    // Can be called any number of times in a frame: while the clock stands still dt is 0 and
    // nothing moves. Without a current world the axes and tilt hold their values.
    const World* w = World::CurrentOrNull();
    if (!w) return;
    State& s = S();
    const double now = w->time.unscaledTime;
    if (w != s.clockWorld) {
        s.clockWorld = w;
        // Clocks of two worlds are unrelated, so the first call on another world counts one frame
        // of its time instead of the difference between them.
        s.clock = now - w->time.unscaledDeltaTime;
    }
    // A clock that went back counts as 0, and a long stall as at most 0.25 s, which limits the
    // tilt to 180 * 0.25 = 45 degrees in one step.
    const float dt = static_cast<float>(std::clamp(now - s.clock, 0.0, 0.25));
    s.clock = now;
    if (dt <= 0) return;
    for (auto& a : s.axes) {
        const float target = DigitalTarget(a);
        float& v = s.smoothed[a.name];
        if (target != 0 && v != 0 && (target > 0) != (v > 0)) v = 0;  // reversing snaps through 0
        // The step follows the snap in the same call: Horizontal at 0.6 with left held and dt 0.02
        // goes to 0 and then to -0.05 (2.5 * 0.02). Opposite keys held together give target 0, so
        // gravity applies.
        v = MoveTowards(v, target, (target != 0 ? a.sensitivity : a.gravity) * dt);
    }
    // Desktop tilt follows the steering keys and the left stick.
    float steer = 0;
    // Takes the unsmoothed steering, since the tilt has its own speed limit: level to 90 degrees
    // takes half a second at full lock.
    if (const Input::AxisBinding* h = FindAxis("Horizontal")) steer = Combine(DigitalTarget(*h), AnalogValue(*h));
    s.tiltDegrees = MoveTowards(s.tiltDegrees, steer * Input::kMaxTiltDegrees, Input::kTiltDegreesPerSecond * dt);
}

// Uses the screen height at the time of the call: on a screen 1080 high, 100 from the top becomes
// 980. Touches are converted when the event arrives, the mouse position when it is read.
Vec2 FromBottom(float x, float yTop) { return {x, static_cast<float>(Application::screenHeight()) - yTop}; }

// The pointer is valid only until the touch list next grows or shrinks.
TouchRecord* FindRecord(int fingerId) {
    for (auto& r : S().touches)
        if (r.touch.fingerId == fingerId) return &r;
    return nullptr;
}

// `field` selects the edge to test; with wantDown the held state is read instead. Each bound input
// is tested by itself, so pressing "p" while "escape" is held gives "Pause" a new down edge.
bool ButtonState(const std::string& name, bool Switch::*field, bool wantDown) {
    const Input::ButtonBinding* b = FindButton(name);
    if (!b) {
        WarnOnce("unknown button \"" + name + "\"");
        return false;
    }
    for (auto& k : b->keys) {
        const Switch* sw = Key(k);
        if (sw && (wantDown ? sw->down : sw->*field)) return true;
    }
    for (int p : b->padButtons) {
        auto it = S().padButtons.find(p);
        if (it != S().padButtons.end() && (wantDown ? it->second.down : it->second.*field)) return true;
    }
    return false;
}

// SDL counts left, middle, right, whereas the game's indices are left, right, middle, so 2 and 3
// swap places. Other buttons have no slot and give -1.
int MouseIndex(int sdlButton) {
    switch (sdlButton) {
        case 1: return 0;
        case 3: return 1;
        case 2: return 2;
        default: return -1;
    }
}

}  // namespace

// --- fed by the platform ---

void Input::BeginFrame() {
    // Runs before the new frame's events, so the time up to now is applied with the keys as they
    // were held.
    Advance();
    State& s = S();
    for (auto& [name, k] : s.keys) k.EndFrame();
    for (auto& m : s.mouse) m.EndFrame();
    for (auto& [b, sw] : s.padButtons) sw.EndFrame();
    // Ended touches stay for the rest of their frame so the game can see the phase. They must go
    // before the loop below, which would turn them into Stationary touches that no further event
    // ends.
    std::erase_if(s.touches, [](const TouchRecord& r) {
        return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
    });
    for (auto& r : s.touches) {
        r.touch.phase = TouchPhase::Stationary;
        r.touch.deltaPosition = {0, 0};
        r.pressedThisFrame = false;
    }
    s.scroll = {0, 0};
    s.text.clear();
}

void Input::OnKey(const std::string& sdlKeyName, bool down) {
    // Must come before Set: otherwise a release would be applied to the whole interval in which
    // the key was still held.
    Advance();
    S().keys[Lower(sdlKeyName)].Set(down);
}

void Input::OnTouch(int fingerId, TouchPhase phase, float xPixels, float yPixels) {
    State& s = S();
    const Vec2 p = FromBottom(xPixels, yPixels);
    TouchRecord* r = FindRecord(fingerId);
    const bool lifted = r && (r->touch.phase == TouchPhase::Ended || r->touch.phase == TouchPhase::Canceled);
    switch (phase) {
        case TouchPhase::Began:
            if (r && !lifted) {  // a repeated down: the finger just moved
                // Deltas add up because several events can arrive in a frame: 10 to 14 to 20 gives
                // 4 + 6 = 10.
                r->touch.deltaPosition += p - r->touch.position;
                r->touch.position = p;
                break;
            }
            // A finger lifted and put down again within a frame keeps a single record, so a lookup
            // by id cannot find the ended one. The erase invalidates r, which is not used
            // afterwards.
            if (lifted) std::erase_if(s.touches, [&](const TouchRecord& t) { return t.touch.fingerId == fingerId; });
            {
                TouchRecord rec;
                rec.touch.fingerId = fingerId;
                rec.touch.position = rec.touch.rawPosition = p;
                rec.touch.phase = TouchPhase::Began;
                rec.pressedThisFrame = true;
                s.touches.push_back(rec);
            }
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!r || lifted) {  // the down was missed: start it here
                // Recurses at most once, since Began with no live record always takes the branch
                // that adds one.
                OnTouch(fingerId, TouchPhase::Began, xPixels, yPixels);
                break;
            }
            r->touch.deltaPosition += p - r->touch.position;
            r->touch.position = p;
            // A finger that went down this frame stays "began" for the frame.
            if (r->touch.phase != TouchPhase::Began && phase == TouchPhase::Moved) r->touch.phase = TouchPhase::Moved;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            // A lift without a live touch is dropped, so a second Ended or Canceled cannot change
            // the first.
            if (!r || lifted) break;
            r->touch.deltaPosition += p - r->touch.position;
            r->touch.position = p;
            r->touch.phase = phase;
            break;
    }
}

void Input::OnMouseButton(int button, bool down, float xPixels, float yPixels) {
    State& s = S();
    s.mousePresent = true;
    // Stored before the button is checked, so buttons without a slot still update the position.
    s.mouseTopLeft = {xPixels, yPixels};
    const int index = MouseIndex(button);
    if (index < 0) return;
    Advance();
    s.mouse[index].Set(down);
    // On a mobile platform finger 0 comes from OnTouch alone; elsewhere the left button stands in
    // for it.
    if (index == 0 && !Application::isMobilePlatform())
        OnTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, xPixels, yPixels);
}

void Input::OnMouseMove(float xPixels, float yPixels) {
    State& s = S();
    s.mousePresent = true;
    s.mouseTopLeft = {xPixels, yPixels};
    // Needs the button held: a Moved for an unknown finger starts a touch, so plain hovering would
    // otherwise press the screen.
    if (s.mouse[0].down && !Application::isMobilePlatform()) OnTouch(0, TouchPhase::Moved, xPixels, yPixels);
}

void Input::OnMouseWheel(float dy) { S().scroll.y += dy; }

void Input::OnGamepadAxis(int sdlAxis, float value) {
    // The tilt follows the left stick, so the time so far is counted with the old stick value
    // first.
    Advance();
    S().padAxes[sdlAxis] = std::clamp(value, -1.0f, 1.0f);
}

void Input::OnGamepadButton(int sdlButton, bool down) {
    Advance();
    S().padButtons[sdlButton].Set(down);
}

void Input::OnAccelerometer(float x, float y, float z) { S().sensor = {x, y, z}; }

void Input::OnTextInput(const std::string& utf8) { S().text += utf8; }

// --- touches ---

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    // The default touch has finger 0 and phase Began, just like a real one, so callers should
    // check touchCount first.
    if (index < 0 || index >= touchCount()) return {};
    return S().touches[static_cast<size_t>(index)].touch;
}

// Points into the live list: use it at once and do not keep it past the next BeginFrame or touch
// event.
const Touch* Input::FindTouch(int fingerId) {
    const TouchRecord* r = FindRecord(fingerId);
    return r ? &r->touch : nullptr;
}

bool Input::TouchPressedThisFrame(int fingerId) {
    const TouchRecord* r = FindRecord(fingerId);
    return r && r->pressedThisFrame;
}

// --- tilt ---

Vec3 Input::acceleration() {
    Advance();
    const State& s = S();
    if (s.tiltDegrees == 0) return s.sensor;
    // Roll the device about its own y axis: a flat device tilted right by θ reads (sin θ, 0, -cos θ).
    const float t = s.tiltDegrees * kDeg2Rad;
    const Vec3 b = s.sensor;
    // Example: a flat sensor (0, 0, -1) at a tilt of 30 degrees gives x = 0.5 and z = -0.87. The
    // length is unchanged, so it stays 1 g.
    return {b.x * std::cos(t) - b.z * std::sin(t), b.y, b.x * std::sin(t) + b.z * std::cos(t)};
}

// --- axes and buttons ---

float Input::GetAxis(const std::string& name) {
    const AxisBinding* a = FindAxis(name);
    if (!a) {
        WarnOnce("unknown axis \"" + name + "\"");
        return 0;
    }
    Advance();
    // Only the key part is smoothed; the pad value is current. An axis that has not been advanced
    // yet gets an entry of 0 here.
    return Combine(S().smoothed[name], AnalogValue(*a));
}

float Input::GetAxisRaw(const std::string& name) {
    const AxisBinding* a = FindAxis(name);
    if (!a) {
        WarnOnce("unknown axis \"" + name + "\"");
        return 0;
    }
    return Combine(DigitalTarget(*a), AnalogValue(*a));
}

bool Input::GetButton(const std::string& name) { return ButtonState(name, &Switch::down, true); }
bool Input::GetButtonDown(const std::string& name) { return ButtonState(name, &Switch::pressed, false); }
bool Input::GetButtonUp(const std::string& name) { return ButtonState(name, &Switch::released, false); }

// --- keys ---

bool Input::GetKey(const std::string& sdlKeyName) { return KeyDown(Lower(sdlKeyName)); }
bool Input::GetKeyDown(const std::string& sdlKeyName) {
    const Switch* k = Key(Lower(sdlKeyName));
    return k && k->pressed;
}
bool Input::GetKeyUp(const std::string& sdlKeyName) {
    const Switch* k = Key(Lower(sdlKeyName));
    return k && k->released;
}

// Touches are not looked at, although a desktop left click counts through its mouse switch.
bool Input::anyKeyDown() {
    const State& s = S();
    for (auto& [n, k] : s.keys) if (k.pressed) return true;
    for (auto& m : s.mouse) if (m.pressed) return true;
    for (auto& [b, sw] : s.padButtons) if (sw.pressed) return true;
    return false;
}

bool Input::anyKey() {
    const State& s = S();
    for (auto& [n, k] : s.keys) if (k.down) return true;
    for (auto& m : s.mouse) if (m.down) return true;
    for (auto& [b, sw] : s.padButtons) if (sw.down) return true;
    return false;
}

// Refers to the live buffer, which BeginFrame empties; copy it to keep the text.
const std::string& Input::inputString() { return S().text; }

// --- mouse ---

Vec2 Input::mousePosition() { return FromBottom(S().mouseTopLeft.x, S().mouseTopLeft.y); }
bool Input::mousePresent() { return S().mousePresent; }
// The range test comes first because the index goes straight into a three-element array; other
// numbers read as not pressed.
bool Input::GetMouseButton(int button) { return button >= 0 && button < 3 && S().mouse[button].down; }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < 3 && S().mouse[button].pressed; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < 3 && S().mouse[button].released; }
Vec2 Input::mouseScrollDelta() { return S().scroll; }

// --- bindings ---

void Input::SetAxis(const AxisBinding& binding) {
    AxisBinding b = binding;
    // Event names are stored in lower case, so a binding left as "Left Shift" would never match.
    for (auto& k : b.positiveKeys) k = Lower(k);
    for (auto& k : b.negativeKeys) k = Lower(k);
    // Replaces the whole binding under that name, so names stay unique. The smoothed value is kept
    // by name and moves on from where it was.
    for (auto& a : S().axes)
        if (a.name == b.name) { a = b; return; }
    S().axes.push_back(b);
}

void Input::SetButton(const ButtonBinding& binding) {
    ButtonBinding b = binding;
    for (auto& k : b.keys) k = Lower(k);
    for (auto& x : S().buttons)
        if (x.name == b.name) { x = b; return; }
    S().buttons.push_back(b);
}

std::vector<Input::AxisBinding> Input::axes() { return S().axes; }
std::vector<Input::ButtonBinding> Input::buttons() { return S().buttons; }

void Input::Reset() {
    // A fresh State brings back the default bindings and clears clockWorld, so the next Advance
    // treats the current world as new.
    S() = State{};
    multiTouchEnabled = true;
}

}  // namespace engine
