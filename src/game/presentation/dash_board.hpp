#pragma once
// The player's dashboard, on a child of the player's car: each frame the rev
// needle turns with the engine's rpm, the gear readout shows "R" (reverse),
// "H" (neutral) or the forward gear's number, and the speed readout the
// speed in km/h rounded to a whole number (halves to the even neighbour),
// which is also published as Main::carSpeed for the other effects. Once the
// race is over the dashboard switches itself off.
//
// The readouts are canvas elements of the race screen (found under
// "_RacePresentation/Dashboard" when the scene has not set them).

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine::ui {
class Graphic;
class Text;
}  // namespace engine::ui
namespace Carvex {
class Drivetrain;
}

namespace game {

class DashBoard : public engine::Component {
public:
    /// Last speed shown, km/h.
    float CarSpeed = 0;
    /// Needle angle at 0 rpm, degrees (scene value).
    float tachoMeterNeedleAngle = 0;
    float actualtachoMeterNeedleAngle = 0;
    /// Degrees of needle per 10 rpm.
    float RPMFactor = 3.5714f;
    /// Not read.
    bool showGUIDashboard = true;
    /// The car's drivetrain (on the parent object).
    engine::Ref<Carvex::Drivetrain> drivetrain;
    /// Speed shown, km/h.
    float digitalSpeedoVelo = 0;
    /// m/s to km/h, set when the dashboard starts.
    float factor = 3.6f;
    /// |drivetrain speed|, m/s.
    float absVelo = 0;
    engine::Ref<engine::ui::Graphic> needle;
    engine::Ref<engine::ui::Text> gearText, speedText;

    /// The gear readout for gear `g` with neutral numbered `n`.
    static std::string GearLetter(int g, int n);
    /// The speed readout for `kmh`: the nearest whole number, halves to the even one.
    static std::string SpeedReadout(float kmh);

    void Start() override;
    void Update() override;
};

}  // namespace game
