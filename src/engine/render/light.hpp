#pragma once
// The scene's directional light: it shines along its transform's forward
// axis. The renderer uses the first enabled one on an active object.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

enum class LightType { Directional };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    /// Linear RGB 0..1.
    Vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
    /// Kept for the game's quality settings; shadows are blob shadows only.
    bool shadows = false;

    /// Direction the light travels, world space.
    Vec3 direction() const;
};

}  // namespace engine
