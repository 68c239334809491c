#pragma once
// The kit's steering wheel, drawn in the immediate-mode GUI pass from a
// 960 x 540 reference layout. Its object's position is a normalised screen
// anchor (x 0..1 from the left, y -1..1). The angle is the finger's absolute
// direction around the wheel's pivot (not an accumulated turn), clamped to
// MaxAngle, and drifts back to 0 when TurnRotation is empty. The player's
// input adapter does not read it: the game's own wheels do the steering.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/gui/gui.hpp"
#include "engine/render/texture.hpp"
#include "velmora/touchdrive/touch_item_base.hpp"

namespace Velmora {

class TouchDriveManager;

class TouchWheel : public TouchItemBase {
public:
    TouchWheel() { EnableAlphaOnPress = true; AlphaValue = 0.25f; }

    engine::Ref<TouchDriveManager> touchDriveManager;
    /// Degrees to either side.
    float MaxAngle = 105;
    bool UseSensitivityCurve = false;
    /// From |angle| / MaxAngle (0..1) to the output (0..1).
    std::function<float(float)> SensitivityCurve;
    /// Return-to-centre rate, 1/s (at least 1).
    float CenterSpeed = 5;
    std::shared_ptr<engine::render::Texture> WheelTexture;
    engine::Vec2 WheelSize{200, 200};
    engine::Vec4 TextureColor{1, 1, 1, 1};
    /// Drawn over the touch area when set.
    std::shared_ptr<engine::render::Texture> DbgTouchMask;
    engine::Vec4 TextureColorWithAlpha{1, 1, 1, 1};
    std::string TurnRotation;
    engine::Vec2 rotatePivot{0, 0};
    engine::Vec2 posWheel{0, 0};
    engine::GuiRect rectWheel{};
    engine::GuiRect rectPivot{};
    engine::Vec2 WheelPivot{200, 200};
    float AlignLeft = 0;
    float AlignTop = 0;
    engine::Vec2 mtPos{0, 0};
    engine::Vec2 ntPos{0, 0};
    float sH = 0;
    float sW = 0;
    /// Index in the manager's bank of the slot last found on the wheel (-1: none yet).
    int TouchData = -1;
    engine::Vec2 ratio{1, 1};
    float originalWidth = 960;
    float originalHeight = 540;

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void ChangeAlpha(bool IsPressed);
};

}  // namespace Velmora
