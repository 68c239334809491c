#pragma once
// Base of the marker components (checkpoints, spawn points, the finish,
// waypoints, racing-line nodes): plain data set by the track's builder.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace Velmora {

class ItemBase : public engine::Component {
public:
    /// Radius of the sphere used to drop the marker onto the ground, world units.
    float ColliRadius = 0.2f;

    /// Authoring aid: would drop the marker onto the first surface below it.
    /// The running game never calls it; it needs sphere casts from the physics
    /// layer and does nothing until an authoring tool wants it.
    void AlignToTerrain();
    /// Authoring aid: would sphere-cast (radius ColliRadius) from `fromPos`
    /// along `forward` between `minDistance` and `maxDistance` and move the
    /// marker onto the hit. Does nothing yet and returns false ("no hit").
    bool CastToCollider(const engine::Vec3& fromPos, const engine::Vec3& forward, float minDistance,
                        float maxDistance);
};

}  // namespace Velmora
