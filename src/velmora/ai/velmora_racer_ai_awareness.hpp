#pragma once
// Lets the computer drivers' radar see a car that no computer drives (the
// player's car): it answers IVelmoraRacer from the car's own transform and
// rigid body. Put it on the car's root object.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "velmora/interfaces/ivelmora_racer.hpp"

namespace Velmora {

class Velmora_Racer_AI_Awareness : public engine::Component, public Interfaces::IVelmoraRacer {
public:
    /// Car speed, km/h, whole number, refreshed each frame from the rigid body.
    float CarSpeedKm = 0;
    /// The car's transform (own, else the parent's, when not set).
    engine::Ref<engine::Transform> myTransform;
    /// Scales Velocity; a scene value nothing changes (0: the car reports no velocity).
    float VehicleSpeed = 0;
    bool DrawCollisonGizmo = true;
    float DedectionRadius = 2;

    void Awake() override;
    void Update() override;

    // --- IVelmoraRacer ---
    float Speed() const override { return CarSpeedKm; }
    void SetSpeed(float) override {}
    engine::Vec3 Position() const override;
    engine::Transform* CachedTransform() const override { return &transform(); }
    engine::GameObject* CachedObject() const override { return &gameObject(); }
    eAIRoadPosition CurrentRoadPosition() const override { return eAIRoadPosition::UnKnown; }
    engine::Vec3 Velocity() const override;
};

}  // namespace Velmora
