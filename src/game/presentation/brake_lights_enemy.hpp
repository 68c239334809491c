#pragma once
// A car's brake lights: each physics step, while the car's controller holds
// the brake, the lights' "_Intensity" climbs by 1 per 0.02 s up to one above
// their resting glow (startValue); released, they hold for 0.4 s and then
// fade by 1 per 0.1 s back to it.
//
// The controller is the one on the car; when that one is switched off (the
// autopilot took the car) the car's driving controller is read instead.

#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace Carvex {
class CarController;
}
namespace engine::render {
class Material;
}

namespace game {

class BrakeLightsEnemy : public engine::Component {
public:
    engine::Ref<Carvex::CarController> carController;
    /// The lights' material (each car has its own).
    std::shared_ptr<engine::render::Material> brakeLights;
    /// The material's "_Intensity" when the component woke: the lights' resting glow.
    float startValue = 0;
    float intensityValue = 0;
    float delay = 0;

    void Awake() override;
    void FixedUpdate() override;

private:
    bool Braking();
};

}  // namespace game
