#pragma once
// What a wheel stands on: the track scene puts one of these on "_Track" and
// gives it the test (the track's own geometry knows where the asphalt ends).
// Car sounds and effects ask it per wheel; each caller keeps a hint (where
// along the track its last answer was found) so the search stays short.
// Without a RoadSurface in the scene, everything counts as road.

#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {
class World;
}

namespace game {

class RoadSurface : public engine::Component {
public:
    /// True when `point` is on the road (asphalt or kerb). `hint` is the caller's
    /// own: -1 at first; the test may update it.
    std::function<bool(const engine::Vec3& point, int& hint)> isRoad;

    /// The scene's surface test, or null.
    static RoadSurface* Of(engine::World& world);
    /// Whether `point` is on the road (true without a test).
    bool IsRoad(const engine::Vec3& point, int& hint) const { return !isRoad || isRoad(point, hint); }
};

}  // namespace game
