#pragma once
// A soft dark disc on the ground under an object: the renderer's only shadow.
// The ground is found by the ground probe (the game wires a physics ray cast
// in); without one the disc lies `fallbackDrop` below the object.

#include <functional>
#include <memory>

#include "engine/render/renderable.hpp"

namespace engine {

class BlobShadow : public Renderable {
public:
    /// Width and length of the disc, world units (along the object's right and forward).
    Vec2 size{2.0f, 4.0f};
    /// Darkness at the centre, 0..1.
    float opacity = 0.55f;
    /// Ray length of the ground probe; no shadow when the ground is farther.
    float maxDistance = 6.0f;
    /// Where the disc lies without a ground probe: this far below the object.
    float fallbackDrop = 0.5f;
    /// Lift above the ground, against z-fighting.
    float lift = 0.03f;

    /// Finds the ground below `from`: true with the hit point and surface normal.
    using GroundProbe = std::function<bool(const Vec3& from, float maxDistance, Vec3& point, Vec3& normal)>;
    static void SetGroundProbe(GroundProbe probe);

    void CollectDrawItems(const Camera& camera, std::vector<DrawItem>& out) override;

private:
    std::shared_ptr<render::Material> material_;
};

}  // namespace engine
