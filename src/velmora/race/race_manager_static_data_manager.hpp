#pragma once
// An optional starter in a track scene: starts the race manager's countdown
// once, in the first frame in which the race is set up and not yet started
// (for scenes whose manager does not start on its own).

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
}

namespace Velmora {

class Race_Manager;

class RaceManagerStaticDataManager : public engine::Component {
public:
    engine::Ref<Race_Manager> oRaceManager;
    /// The object "_RaceManager".
    engine::Ref<engine::GameObject> RaceManagerObject;
    /// Armed when the component starts; cleared once StartRace was called.
    bool LetsRaceStarted = false;

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace Velmora
