#pragma once
// On a computer car: when the car wakes, its dynamics are given the scene's
// skid-mark renderer of the vehicle package. Without one nothing is linked.

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
}
namespace Carvex {
class CarDynamics;
}

namespace Velmora {

class Carvex20_GetSkidmark : public engine::Component {
public:
    /// Not read.
    std::string MySkidmarkName;
    engine::Ref<engine::GameObject> MySkidmark;
    engine::Ref<Carvex::CarDynamics> oCarDyns;

    void Awake() override;
};

}  // namespace Velmora
