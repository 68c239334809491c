#pragma once
// SkyBackdrop: keeps its object round the main camera, so what it carries
// (the far hills all round, the sun) stays at the same distance wherever the
// camera goes: in the ground plane only (the backdrop keeps its height, so
// climbing a mountain lowers the horizon's hills), or in all three
// directions with `followHeight` (the sun). The camera is looked up once
// (a search over every component) and kept while it lives.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Camera;
}

namespace game {

class SkyBackdrop : public engine::Component {
public:
    bool followHeight = false;

    void LateUpdate() override;

private:
    /// The camera followed: the main camera, looked up again only once it is gone.
    engine::Ref<engine::Camera> camera_;
};

}  // namespace game
