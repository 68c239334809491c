#pragma once
// The start gantry's lights follow the countdown: 3 lights Light3, 2 adds
// Light2, 1 adds Light1, and at 0 those three go out and Light0 (go) comes
// on. Other countdown values change nothing, so a lamp once lit stays lit
// until 0. All four are off when the component starts.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "game/presentation/lamp_light.hpp"

namespace Velmora {
class Race_Manager;
}

namespace game {

class StartLights : public engine::Component {
public:
    /// Found on "_RaceManager" when the component starts.
    engine::Ref<Velmora::Race_Manager> RaceManager;
    engine::Ref<LampLight> Light3, Light2, Light1, Light0;

    void Start() override;
    void Update() override;
};

}  // namespace game
