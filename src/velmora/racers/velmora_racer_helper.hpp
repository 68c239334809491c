#pragma once
// Puts the player's car back on the track on request (the reset button, or
// the automatic reset of the player's input adapters). It looks for the
// waypoint nearest to the car and places the car on the line through that
// waypoint and its neighbour, level with where the car was, facing along the
// path, at rest.
//
// All of the helper's data is static: one registered car per race, the one
// whose input adapter called HelperInit last. The registration survives scene
// changes until the next race's adapter registers its car.

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

namespace engine {
class GameObject;
}

namespace Velmora {

class Race_Manager;
class Racer_Register;

class Velmora_Racer_Helper : public engine::Component {
public:
    static engine::Ref<Race_Manager> RaceManager;
    static engine::Ref<Racer_Register> RaceRegister;
    static engine::Ref<engine::GameObject> waypointContainer;
    static std::vector<engine::Ref<engine::Transform>> waypoints;
    /// Input button that requests a reset (read by the input adapters).
    static std::string ControlsResetBinding;
    /// The registered car's speed, km/h, whole number (informational).
    static float CarSpeedKm;
    static engine::Ref<engine::Transform> CachedTransform;
    static std::string currentLayerCache;
    /// Seconds between a reset and the re-application of the car's layer.
    static float layerChangeTimerValue;
    static float layerChangeTimer;
    static bool layerChangeStarted;

    /// Registers the car. Throws when there is no race manager (the adapter's request logs it).
    static void HelperInit(engine::Transform* TransformObject);
    static void GetWaypoints();
    /// Reset request: places the car when it is racing.
    static void RecoverCar();
    /// Places the registered car. Throws when the path is empty.
    static void Resetcar();
    static void layerChangeForIgnoreProcessor();
    static void ChangeLayersRecursively(engine::Transform& trans, const std::string& LayerName);
    /// The element nearest to `myPosition` (the earlier on ties); nullptr for none.
    static engine::Transform* GetClosestWP(const std::vector<engine::Transform*>& DPs, const engine::Vec3& myPosition);
    static engine::Vec3 NearestPoint(const engine::Vec3& lineStart, const engine::Vec3& lineEnd,
                                     const engine::Vec3& point);
    static engine::Vec3 NearestPointStrict(const engine::Vec3& lineStart, const engine::Vec3& lineEnd,
                                           const engine::Vec3& point);
    /// Back to the initial values (tests; the data is static).
    static void ResetForTests();

    /// Refreshes CarSpeedKm each frame.
    void Update() override;
};

}  // namespace Velmora
