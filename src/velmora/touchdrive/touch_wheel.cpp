/*
 * Turns a finger's position into a steering angle, a -1..1 value and its sign, and draws the wheel
 * at that angle. Start looks for the manager on the parent object; each Update then lays the wheel
 * out, lets the angle drift home, searches the manager's TouchBank for a finger and derives the
 * outputs. OnGUI draws with the layout, angle and colour Update left, and stores rectWheel, which
 * the next Update reads.
 */
#include "velmora/touchdrive/touch_wheel.hpp"

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "velmora/touchdrive/touch_drive_manager.hpp"

namespace Velmora {
namespace {

engine::Vec2 ScreenRatio(const TouchWheel& w) {
    return {static_cast<float>(engine::Application::screenWidth()) / w.originalWidth,
            static_cast<float>(engine::Application::screenHeight()) / w.originalHeight};
}

/// Unsigned angle in degrees between the screen's up direction and `v`.
float AngleFromUp(engine::Vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length < 1e-15f) return 0;
    // Rounding can put the cosine a hair outside -1..1, where acos gives NaN, hence the clamp.
    return std::acos(engine::Clamp(v.y / length, -1.0f, 1.0f)) * engine::kRad2Deg;
}

}  // namespace

void TouchWheel::Start() {
    ratio = ScreenRatio(*this);
    sH = static_cast<float>(engine::Application::screenHeight());
    sW = static_cast<float>(engine::Application::screenWidth());
    engine::Transform* parent = transform().parent();
    touchDriveManager = parent ? parent->gameObject().GetComponent<TouchDriveManager>() : nullptr;
}

void TouchWheel::Update() {
    ratio = ScreenRatio(*this);
    sH = static_cast<float>(engine::Application::screenHeight()) / ratio.x;
    sW = static_cast<float>(engine::Application::screenWidth()) / ratio.y;
    const engine::Vec3 anchor = transform().position();
    AlignLeft = engine::Clamp(anchor.x, 0.0f, 1.0f) * (sW - WheelSize.x / 2);
    AlignTop = sH - WheelSize.y - engine::Clamp(anchor.y, -1.0f, 1.0f) * (sH - WheelSize.y / 2);

    // Without a manager only the layout above is refreshed; the angle and the outputs keep their
    // values.
    TouchDriveManager* manager = touchDriveManager.Get();
    if (!manager) return;
    if (CenterSpeed <= 1) CenterSpeed = 1;
    if (AlphaValue < 0) AlphaValue = 0;

    if (TurnRotation.empty()) {
        // The step is a share of the remaining angle: at CenterSpeed 5 a 0.02 s frame gives 0.1,
        // so 50 degrees become 45. Capping the share at 1 keeps a long frame from overshooting 0,
        // and the 0.05 degree cut-off ends the creep towards it.
        const float f = engine::Clamp(CenterSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
        _CurrentAngle += (0 - _CurrentAngle) * f;
        if (std::abs(_CurrentAngle) < 0.05f) _CurrentAngle = 0;
    }

    const engine::Vec2 size = WheelSize * ratio;
    rectPivot = {AlignLeft, rectWheel.y, size.x, size.y};
    WheelPivot = size / 2.0f;

    const auto& bank = manager->TouchBank;
    for (size_t i = 0; i < bank.size(); ++i) {
        const engine::Vec2 p = bank[i].Position;
        // A freed slot sits at (0, 0), so the strict comparisons pass over it. The first match
        // wins; with none, TouchData keeps its earlier index.
        if (p.x > 0 && p.x < size.x + AlignLeft && p.y > 0 && p.y < size.y + (sH - AlignTop)) {
            TouchData = static_cast<int>(i);
            break;
        }
    }

    float opacity = EnableAlphaOnPress ? AlphaValue : 1.0f;
    if (TouchData >= 0 && TouchData < static_cast<int>(bank.size())) {
        const engine::Vec2 p = bank[static_cast<size_t>(TouchData)].Position;
        // From pixels with y up to reference units from the wheel's top left with y down. At 1920
        // x 1080, with AlignLeft 0 and AlignTop 340, a finger at (300, 300) gives (150, 50);
        // below, that becomes (300, 300) against a pivot of (200, 200), 45 degrees to the right.
        engine::Vec2 m{p.x / ratio.x - AlignLeft, sH - p.y / ratio.y - AlignTop};
        mtPos = m;
        if (m.x > 0 && m.x < size.x / ratio.x && m.y > 0 && m.y < size.y / ratio.y) {
            m = {ratio.x * m.x, ratio.y * (WheelSize.y - m.y)};
            ntPos = m;
            float angle = AngleFromUp(m - WheelPivot);
            // AngleFromUp has no sign, so the side of the pivot supplies it: left is negative.
            if (m.x <= WheelPivot.x) angle = -angle;
            _CurrentAngle = angle;
            opacity = 1;
        }
    }
    TextureColorWithAlpha = {TextureColor.x, TextureColor.y, TextureColor.z, opacity};

    _CurrentAngle = engine::Clamp(_CurrentAngle, -MaxAngle, MaxAngle);
    if (UseSensitivityCurve && SensitivityCurve) {
        // The curve sees only the magnitude and the sign is put back after, so both sides respond
        // alike.
        const float v = SensitivityCurve(std::abs(_CurrentAngle) / MaxAngle);
        _CurrentFloat = _CurrentAngle < 0 ? -v : v;
    } else {
        _CurrentFloat = engine::Clamp(_CurrentAngle / MaxAngle, -1.0f, 1.0f);
    }
    _CurrentInt = _CurrentFloat > 0 ? 1 : _CurrentFloat < 0 ? -1 : 0;
}

void TouchWheel::OnGUI() {
    // The GUI matrix and colour are shared state, so both are put back at the end for whatever
    // draws next.
    const engine::Mat4 saved = engine::GUI::matrix;
    const engine::Vec4 savedColor = engine::GUI::color;
    engine::GUI::matrix = engine::GUI::ScaleMatrix(ScreenRatio(*this));
    TurnRotation.clear();
    rectWheel = {AlignLeft, AlignTop, WheelSize.x, WheelSize.y};
    posWheel = {AlignLeft, AlignTop};
    rotatePivot = (engine::Vec2(AlignLeft, AlignTop) + WheelSize / 2.0f) * ratio;
    if (DbgTouchMask) engine::GUI::DrawTexture(rectPivot, DbgTouchMask.get());
    if (WheelTexture) {
        engine::GUIUtility::RotateAroundPivot(_CurrentAngle, engine::Vec2(AlignLeft, AlignTop) + WheelSize / 2.0f);
        engine::GUI::color = TextureColorWithAlpha;
        engine::GUI::DrawTexture(rectWheel, WheelTexture.get());
    }
    engine::GUI::color = savedColor;
    engine::GUI::matrix = saved;
}

void TouchWheel::ChangeAlpha(bool IsPressed) {
    // Lasts until the next Update that has a manager, which works the colour out again.
    const float opacity = EnableAlphaOnPress && !IsPressed ? AlphaValue : 1.0f;
    TextureColorWithAlpha = {TextureColor.x, TextureColor.y, TextureColor.z, opacity};
}

}  // namespace Velmora
