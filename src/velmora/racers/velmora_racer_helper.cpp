/*
 * Keeps one registered car with its tracker and waypoints in static data, and moves that car back
 * to the path on request. HelperInit has to run first: it stores the car, finds the race manager
 * and collects the waypoints. RecoverCar then checks the race state and lets Resetcar choose the
 * nearest waypoint and a neighbour, place the car and stop it. Update stands apart from this and
 * only refreshes the speed figure.
 */
#include "velmora/racers/velmora_racer_helper.hpp"

#include <limits>
#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "velmora/ai/line_geometry.hpp"
#include "velmora/ai/velmora_racer_pro_ai.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/race/racer_register.hpp"

namespace Velmora {

using engine::Vec3;

engine::Ref<Race_Manager> Velmora_Racer_Helper::RaceManager;
engine::Ref<Racer_Register> Velmora_Racer_Helper::RaceRegister;
engine::Ref<engine::GameObject> Velmora_Racer_Helper::waypointContainer;
std::vector<engine::Ref<engine::Transform>> Velmora_Racer_Helper::waypoints;
std::string Velmora_Racer_Helper::ControlsResetBinding = "ResetVehicle";
float Velmora_Racer_Helper::CarSpeedKm = 0;
engine::Ref<engine::Transform> Velmora_Racer_Helper::CachedTransform;
std::string Velmora_Racer_Helper::currentLayerCache;
float Velmora_Racer_Helper::layerChangeTimerValue = 7;
float Velmora_Racer_Helper::layerChangeTimer = 0;
bool Velmora_Racer_Helper::layerChangeStarted = false;

// The values repeat the initialisers above, so a changed default has to be changed in both places.
void Velmora_Racer_Helper::ResetForTests() {
    RaceManager = nullptr;
    RaceRegister = nullptr;
    waypointContainer = nullptr;
    waypoints.clear();
    ControlsResetBinding = "ResetVehicle";
    CarSpeedKm = 0;
    CachedTransform = nullptr;
    currentLayerCache.clear();
    layerChangeTimerValue = 7;
    layerChangeTimer = 0;
    layerChangeStarted = false;
}

// The car and its tracker are stored before the manager is checked, so they are already replaced
// when this throws. A null transform searches the current world for the manager and leaves the
// tracker empty, which makes a later RecoverCar throw.
void Velmora_Racer_Helper::HelperInit(engine::Transform* TransformObject) {
    CachedTransform = TransformObject;
    engine::World& world = TransformObject ? TransformObject->world() : engine::World::Current();
    engine::GameObject* managerObject = world.Find("_RaceManager");
    RaceManager = managerObject ? managerObject->GetComponent<Race_Manager>() : nullptr;
    RaceRegister = TransformObject ? TransformObject->gameObject().GetComponent<Racer_Register>() : nullptr;
    if (!RaceManager) throw std::runtime_error("Velmora_Racer_Helper: no race manager on \"_RaceManager\"");
    waypointContainer = RaceManager->Waypoints;
    GetWaypoints();
}

// The order of the list matters: Resetcar treats adjacent entries as neighbours on the path, so
// the container's hierarchy has to follow the driving direction. Waypoints inactive at this moment
// are left out until the next call.
void Velmora_Racer_Helper::GetWaypoints() {
    waypoints.clear();
    engine::GameObject* container = waypointContainer.Get();
    if (!container) throw std::runtime_error("Velmora_Racer_Helper: the race manager has no waypoint container");
    container->transform().ForEachDescendant([](engine::Transform& t) {
        if (t.gameObject().activeInHierarchy()) waypoints.emplace_back(&t);
    });
}

void Velmora_Racer_Helper::RecoverCar() {
    Racer_Register* reg = RaceRegister.Get();
    if (!reg) throw std::runtime_error("Velmora_Racer_Helper: no registered car tracker");
    // A request before the start trigger or after the finish does not move the car and raises no
    // error.
    if (reg->IsRacerStarted && !reg->IsRacerFinished && !reg->IsRacerDestroyed) {
        Resetcar();
        engine::Log::Message("Resetting Player Car");
    }
    if (layerChangeStarted) layerChangeForIgnoreProcessor();
}

void Velmora_Racer_Helper::Resetcar() {
    engine::Transform* car = CachedTransform.Get();
    if (!car) throw std::runtime_error("Velmora_Racer_Helper: no registered car");
    std::vector<engine::Transform*> w;
    w.reserve(waypoints.size());
    // Waypoints whose reference no longer resolves are dropped here, so the indices below refer to
    // this filtered list and not to the static one.
    for (auto& ref : waypoints)
        if (engine::Transform* t = ref.Get()) w.push_back(t);
    engine::Transform* closest = GetClosestWP(w, car->position());
    if (!closest) throw std::runtime_error("Velmora_Racer_Helper: no waypoints to put the car back on");

    // In the car's own axes a positive z means that the waypoint lies ahead of the car's nose,
    // whichever way the car is facing.
    const Vec3 rel = car->InverseTransformPoint(closest->position());
    // The closest waypoint comes from this same list, so the search always ends. It goes by name,
    // so waypoint names need to be unique along the path.
    int first = 0;
    while (w[first]->gameObject().name != closest->gameObject().name) ++first;
    // The neighbour is picked on the car's side of the waypoint. With the closest at index 4, a
    // car that has it ahead uses 3 and a car that has it behind uses 5.
    int i = rel.z > 0 ? first - 1 : first + 1;
    // Behind the last waypoint the path goes on at the first one (circuits
    // are loops); the list is never read past its end.
    if (i >= static_cast<int>(w.size())) i = 0;

    // Index 0 or -1 places the car at the first waypoint itself instead of on a line. With ten
    // waypoints, a car past index 9 gets 10, which wraps to 0 and also lands there.
    const Vec3 p = i >= 1 ? NearestPoint(closest->position(), w[i]->position(), car->position()) : w[0]->position();
    car->SetRotation(engine::LookRotation(closest->forward(), engine::vec3::up));
    // Both offsets run along the world axes, not along the car's new heading.
    car->SetPosition(p + engine::vec3::up * 0.1f + engine::vec3::right * 0.1f);
    if (auto* body = car->gameObject().GetComponent<engine::Rigidbody>()) {
        // Without this the body would keep its old speed and spin after being moved.
        body->SetVelocity(Vec3(0));
        body->SetAngularVelocity(Vec3(0));
    }
    layerChangeTimer = layerChangeTimerValue;
    currentLayerCache = engine::Layers::LayerToName(car->gameObject().layer);
    layerChangeStarted = true;
}

void Velmora_Racer_Helper::layerChangeForIgnoreProcessor() {
    engine::Transform* car = CachedTransform.Get();
    if (!car) return;
    layerChangeTimer -= car->world().time.deltaTime;
    if (layerChangeTimer <= 0) {
        ChangeLayersRecursively(*car, currentLayerCache);
        layerChangeTimer = layerChangeTimerValue;
    }
}

void Velmora_Racer_Helper::ChangeLayersRecursively(engine::Transform& trans, const std::string& LayerName) {
    Velmora_Racer_Pro_AI::ChangeLayersRecursively(trans, LayerName);
}

// Starting from infinity lets the first waypoint at a finite distance win. A NaN distance never
// compares as smaller, so a car with a NaN position gets nullptr, and Resetcar throws.
engine::Transform* Velmora_Racer_Helper::GetClosestWP(const std::vector<engine::Transform*>& DPs,
                                                      const Vec3& myPosition) {
    engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (engine::Transform* t : DPs) {
        if (!t) continue;
        const float d = engine::Distance(t->position(), myPosition);
        if (d < bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    return best;
}

Vec3 Velmora_Racer_Helper::NearestPoint(const Vec3& lineStart, const Vec3& lineEnd, const Vec3& point) {
    return NearestPointOnLine(lineStart, lineEnd, point);
}

Vec3 Velmora_Racer_Helper::NearestPointStrict(const Vec3& lineStart, const Vec3& lineEnd, const Vec3& point) {
    return NearestPointOnSegment(lineStart, lineEnd, point);
}

// Speed is converted from metres per second: 20.1 times 3.6 is 72.36, stored as 72. A registered
// car without a rigid body leaves the last value standing.
void Velmora_Racer_Helper::Update() {
    engine::Transform* car = CachedTransform.Get();
    if (!car) return;
    if (auto* body = car->gameObject().GetComponent<engine::Rigidbody>())
        CarSpeedKm = static_cast<float>(engine::RoundToInt(engine::Magnitude(body->velocity()) * 3.6f));
}

}  // namespace Velmora
