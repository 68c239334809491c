#pragma once
// The ears of the scene: put one on the active camera. The audio system reads
// its world position and orientation at the end of every frame; 3D sources are
// placed relative to it. With several enabled listeners the one enabled last
// counts; with none, the listener sits at the origin looking down +z.

#include "engine/core/component.hpp"

namespace engine {

class AudioListener : public Component {
public:
    ~AudioListener() override;
    /// The listener in use, or nullptr.
    static AudioListener* active();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
