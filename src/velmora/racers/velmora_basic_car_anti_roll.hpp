#pragma once
// An anti-roll bar for one axle of a car on wheel sensors: each physics step
// it measures how far each of the axle's two springs is extended and pushes
// the car's body down on the more extended side and up on the more
// compressed one, in proportion to the difference. A car leaning on its
// outer wheels in a bend, against a barrier or against another car is
// pushed back onto all four.
//
// Sits on the car's root object beside its rigid body; WheelLeft and
// WheelRight are the axle's wheels (children of the car).

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace Carvex {
class Wheel;
}

namespace Velmora {

class Velmora_BasicCar_AntiRoll : public engine::Component {
public:
    /// Force (newtons) for a difference of the whole spring travel between the two sides.
    float AntiRoll = 5000;
    engine::Ref<Carvex::Wheel> WheelLeft;
    engine::Ref<Carvex::Wheel> WheelRight;

    void FixedUpdate() override;

    /// Gives `car` one bar per axle of its wheels "Wheel FL"/"Wheel FR" and
    /// "Wheel RL"/"Wheel RR" (an axle whose wheels are missing gets none).
    static void AddToAxles(engine::GameObject& car, float antiRoll);

    /// A wheel's spring extension, 0 (fully compressed) to 1 (fully
    /// extended); 1 without ground contact.
    static float Travel(const Carvex::Wheel& wheel);
};

}  // namespace Velmora
