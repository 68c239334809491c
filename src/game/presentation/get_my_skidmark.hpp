#pragma once
// On the player's car: when the car wakes, its dynamics are given the
// scene's skid-mark renderer of the vehicle package, and the scene's
// Skidmarks2 as the second renderer (or none). Without the package's
// renderer nothing is linked.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
}
namespace Carvex {
class CarDynamics;
}

namespace game {

class GetMySkidmark : public engine::Component {
public:
    /// Not read.
    std::string MySkidmarkName;
    engine::Ref<engine::GameObject> MySkidmark, MySkidmark2;
    engine::Ref<Carvex::CarDynamics> oCarDyns;

    void Awake() override;
};

}  // namespace game
