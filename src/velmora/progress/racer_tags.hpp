#pragma once
// On a car's "_RacerTag" (the name and place above the car): each frame the
// tag turns to look the way the race camera looks, so its text faces the
// screen. Does nothing without a camera object.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
}

namespace Velmora {

class Racer_Tags : public engine::Component {
public:
    /// The race camera's object, "_GameCamera" (found when the component starts).
    engine::Ref<engine::GameObject> _GameCamera;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace Velmora
