/*
 * Each frame copies the state of the car's drivetrain to the needle, gear and speed readouts.
 * Start looks the drivetrain up once, on the parent object; without one the readouts stay as they
 * are, but the dashboard still goes off at the end of the race. CarEffects takes its smoke size
 * from the speed published here.
 */
#include "game/presentation/dash_board.hpp"

#include <cmath>

#include "carvex/drivetrain.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "game/progress/main.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

// Gears below neutral are reverse, and forward gears count from neutral: with n = 1, gear 0 gives
// "R", 1 gives "H" and 3 gives "2".
std::string DashBoard::GearLetter(int g, int n) {
    if (g < n) return "R";
    if (g == n) return "H";
    return std::to_string(g - n);
}

std::string DashBoard::SpeedReadout(float kmh) {
    // NaN and infinity have no integer value to convert to.
    if (!std::isfinite(kmh)) return "0";
    // Round half to even: 12.5 shows 12, 13.5 shows 14.
    return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(kmh))));
}

void DashBoard::Start() {
    if (engine::Transform* parent = transform().parent())
        drivetrain = parent->gameObject().GetComponent<Carvex::Drivetrain>();
    factor = 3.6f;
    // The race screen's readouts, when the scene did not hand them over.
    auto find = [&](const char* path) -> engine::GameObject* {
        return world().Find(std::string("_RacePresentation/Dashboard/") + path);
    };
    // A readout that is not found stays empty, and Update passes over it.
    if (!needle)
        if (engine::GameObject* o = find("Needle")) needle = o->GetComponent<engine::ui::Graphic>();
    if (!gearText)
        if (engine::GameObject* o = find("Gear")) gearText = o->GetComponent<engine::ui::Text>();
    if (!speedText)
        if (engine::GameObject* o = find("Speed")) speedText = o->GetComponent<engine::ui::Text>();
}

void DashBoard::Update() {
    if (const Carvex::Drivetrain* d = drivetrain.Get()) {
        // 1. The rev needle.
        const float a = tachoMeterNeedleAngle + d->rpm() * (RPMFactor / 10.0f);
        actualtachoMeterNeedleAngle = a;
        if (engine::ui::Graphic* n = needle.Get()) n->transform().SetRotation(engine::Euler(0, 0, -a));
        // 2. The gear.
        if (engine::ui::Text* t = gearText.Get()) t->text = GearLetter(d->gear(), d->neutralGear());
        // 3. The speed.
        absVelo = std::fabs(d->speed());
        // Reversing at -10 m/s gives an absVelo of 10 and a reading of 36.
        digitalSpeedoVelo = CarSpeed = Main::carSpeed = absVelo * factor;
        if (engine::ui::Text* t = speedText.Get()) t->text = SpeedReadout(digitalSpeedoVelo);
    }
    // 4. Off once the results are up.
    if (MainVariables::raceFinished) gameObject().SetActive(false);
}

}  // namespace game
