#pragma once
// What ground texture lies under a point of the scene's active terrain, from
// the terrain's texture weights. Positions outside the terrain read the
// nearest edge cell; without a terrain there are no weights.

#include <vector>

#include "engine/core/math.hpp"

namespace game {

class SurfaceTextureDedector {
public:
    /// The weights of every terrain texture at the cell under `worldPos`, in texture order.
    static std::vector<float> GetTextureMix(const engine::Vec3& worldPos);
    /// The texture with the largest weight there (the first on ties; 0 when all are 0).
    static int GetMainTexture(const engine::Vec3& worldPos);
};

}  // namespace game
