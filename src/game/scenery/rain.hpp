#pragma once
// rain: falling rain that leans with the player's speed. Its object (a
// particle system falling along its own +z, carried by the race camera)
// stands at 90° about x at rest, tipped a further 0.3° per km/h of the
// player's speed (Main::carSpeed, from the dashboard), so at 100 km/h it
// stands at 120° and the drops come at the driver.
//
// The lean follows the way the camera faces: the x-axis tilt is turned about
// the vertical by its holder's heading. Tilted about the world's x axis
// alone, the rain would lean the right way only while driving toward +z,
// and blow from behind on the way back. With no holder, or one facing +z,
// the rotation is the plain tilt about x.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace game {

class rain : public engine::Component {
public:
    /// The world rotation at `carSpeedKmh` for a holder heading `headingDegrees`
    /// (about the vertical, clockwise from +z seen from above).
    static engine::Quat Tilt(float carSpeedKmh, float headingDegrees = 0);

    void Update() override;
};

}  // namespace game
