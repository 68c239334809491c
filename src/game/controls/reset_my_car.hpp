#pragma once
// Raises the reset request (MainVariables::resetCar) for the player's car once
// it has been off its wheels and slow at some moment and then stayed off its
// wheels for 4 seconds, whatever its speed afterwards. Landing on the wheels
// clears the timer. The player's input adapter consumes the request.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace Carvex {
class CarDynamics;
}

namespace game {

class ResetMyCar : public engine::Component {
public:
    bool startTimer1 = false;
    /// Seconds off the wheels since the car was slow.
    float timer1 = 0;
    engine::Ref<Carvex::CarDynamics> cardynamics;

    /// Seconds off the wheels before the reset is requested.
    static constexpr float kResetSeconds = 4;

    void Start() override;
    void Update() override;
};

}  // namespace game
