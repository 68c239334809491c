#pragma once
// Stand-ins that make a track playable before the player's controls and the
// race camera are built: the player drives with the keyboard or a game pad
// (the named axes), and the grid camera turns into a chase camera once the
// race has started. Both step aside for the real components when those come.

#include "carvex/driver_input.hpp"
#include "engine/core/component.hpp"

namespace engine {
class World;
}

namespace content {

/// Gives a freshly built track scene both stand-ins: the driver on the
/// player's car templates and the chase camera on "_GameCamera".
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

/// Follows the camera target behind and above once the race has started.
class StandInChaseCamera : public engine::Component {
public:
    float distance = 6.5f;  ///< metres behind the target
    float height = 2.3f;    ///< metres above it
    float stiffness = 5.0f; ///< how fast the camera closes in, 1/s

    void LateUpdate() override;

private:
    bool following_ = false;
};

}  // namespace content
