#pragma once
// A stand-in that makes a track playable before the player's controls are
// built: the player drives with the keyboard or a game pad (the named axes).
// It steps aside for the real input adapters when those come.

#include "carvex/driver_input.hpp"
#include "engine/core/component.hpp"

namespace engine {
class World;
}

namespace content {

/// Gives a freshly built track scene the stand-in driver on the player's car templates.
void AddStandInDriving(engine::World& world);

/// Answers the player's car with the named axes "Throttle", "Brake",
/// "Horizontal" and "Handbrake". Holding the brake at a standstill selects
/// reverse; the throttle then backs the car up. The gearbox is automatic.
class StandInPlayerDriver : public engine::Component, public Carvex::ICarInputProvider {
public:
    void Start() override;
    void GetDriverInput(Carvex::DriverInput& input) override;

private:
    bool reversing_ = false;
};

}  // namespace content
