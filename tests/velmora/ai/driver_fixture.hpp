#pragma once
// A minimal race around the computer drivers: "_RaceManager" with a
// Race_Manager whose own set-up is switched off (the tests set its flags), a
// waypoint container, and a car with a rigid body, a Racer_Register (its own
// logic switched off too) and a recording car controller.

#include <string>
#include <vector>

#include "ai_fixture.hpp"
#include "velmora/ai/velmora_racer_pro_ai.hpp"
#include "velmora/interfaces/ivelmora_car_controller.hpp"
#include "velmora/markers/way_point_item.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/race/racer_register.hpp"

namespace ai_test {

using Velmora::Race_Manager;
using Velmora::Racer_Register;
using Velmora::Velmora_Racer_Pro_AI;

/// Records what the driver hands to the car.
class RecordingController : public Component, public Velmora::Interfaces::IVelmoraCarController {
public:
    struct Drive {
        float throttle, brake;
        bool handbrake;
    };
    std::vector<Drive> drives;
    float steer = 0;
    int gear = 1;
    bool reversing = false, previouslyReversed = false, braking = false;
    int shifts = 0;

    float Speed() const override { return 0; }
    float Rpm() const override { return 0; }
    int Gear() const override { return gear; }
    void SetGear(int value) override { gear = value; }
    void SetIsReversing(bool value) override { reversing = value; }
    void SetIsPreviouslyReversed(bool value) override { previouslyReversed = value; }
    void SetIsBraking(bool value) override { braking = value; }
    float MaxSteer() const override { return 1; }
    void ApplyDrive(float t, float b, bool h) override { drives.push_back({t, b, h}); }
    void ApplySteer(float s) override { steer = s; }
    void ShiftGears() override { ++shifts; }
};

class DriverFixture : public AiFixture {
protected:
    /// "_RaceManager" and a waypoint container with a waypoint at each position
    /// (named "0", "1", ...), each facing `yaw` degrees.
    void Track(const std::vector<Vec3>& points, float yaw = 0) {
        GameObject* container = world.CreateGameObject("Waypoints");
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject* w = world.CreateGameObject(std::to_string(i), &container->transform());
            w->transform().SetPosition(points[i]);
            w->transform().SetRotation(Euler(0, yaw, 0));
            w->AddComponent<Velmora::WayPointItem>();
        }
        GameObject* m = world.CreateGameObject("_RaceManager");
        {
            BuildScope scope(world);
            manager = m->AddComponent<Race_Manager>();
            manager->SetEnabled(false);
        }
        manager->Waypoints = container;
        waypointContainer = container;
    }

    Velmora::WayPointItem* Waypoint(int i) {
        return waypointContainer->transform().GetChild(i)->gameObject().GetComponent<Velmora::WayPointItem>();
    }

    /// A computer car; `setup` sets the driver's fields before it starts.
    template <class Setup>
    GameObject* AiCar(const Vec3& pos, float yaw, Setup&& setup) {
        return Car("AiCar", pos, yaw, true, [&](GameObject& car) {
            // Parts on child objects, as on the game's cars.
            GameObject* body = world.CreateGameObject("Body", &car.transform());
            body->layer = kAiLayer;
            body->AddComponent<BoxCollider>()->size = {0.8f, 0.5f, 1.5f};
            reg = car.AddComponent<Racer_Register>();
            reg->SetEnabled(false);
            controller = car.AddComponent<RecordingController>();
            driver = car.AddComponent<Velmora_Racer_Pro_AI>();
            driver->AILevelBehavior = Velmora::eAIProLevel::Custom;
            driver->AiConfigFile = "";
            driver->AIRacerDedectionLayer = kRacerMask;
            driver->ObstacleDedectionLayer = kObstacleMask;
            setup(*driver);
        });
    }
    GameObject* AiCar(const Vec3& pos, float yaw = 0) {
        return AiCar(pos, yaw, [](Velmora_Racer_Pro_AI&) {});
    }

    Rigidbody* BodyOf(GameObject* car) { return car->GetComponent<Rigidbody>(); }

    Race_Manager* manager = nullptr;
    GameObject* waypointContainer = nullptr;
    Racer_Register* reg = nullptr;
    RecordingController* controller = nullptr;
    Velmora_Racer_Pro_AI* driver = nullptr;
};

}  // namespace ai_test
