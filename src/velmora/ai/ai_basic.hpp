/*
 * Declares a component that both steers by its radar and presents itself to other racers through
 * IVelmoraRacer. Settings, the lists of the last radar pass and the results are public fields, and
 * the methods pass data to each other through them. VehicleSpeed has to be kept current from
 * outside: it feeds this car's own predictions and, through Speed and Velocity, those of its
 * rivals.
 */
#pragma once
// The simpler brain of the racing package's own simple car model: radar and
// neighbour avoidance plus the reverse sensor, with no configuration file,
// levels, temperament, stress, forward or side sensors, obstacle avoidance
// or escape offsets. The game's cars use AI_Brain.

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "velmora/ai/ai_enums.hpp"
#include "velmora/interfaces/ivelmora_racer.hpp"

namespace engine {
class Collider;
}

namespace Velmora {

class AI_Basic : public engine::Component, public Interfaces::IVelmoraRacer {
public:
    // --- fields, in declaration order ---
    engine::Ref<engine::Transform> CachedReversePoint;
    // Filled on first use by MyTransform, even from const methods.
    engine::Ref<engine::Transform> myTransform;
    std::vector<engine::Ref<engine::Collider>> DedectedObjects;
    // Rebuilt on each radar pass; one racer may appear several times.
    std::vector<engine::Ref<IVelmoraRacer>> ThreatRivals;
    bool EnableDebugMessages = false;
    bool ShowNavDebugLines = true;
    bool DrawCollisonGizmo = true;
    float AISoftBrakeFactor = -0.1f;
    float AIHardBrakeFactor = -0.3f;
    bool AICanAvoid = false;
    bool AIWillAvoid = false;
    float DedectionRadius = 4;
    // Seconds between radar passes. While positive it is rewritten after each pass, so a change
    // made after Initialize_AI does not last.
    float DedectionFrequency = 0.4f;
    float DedectionFrequencyOriginal = 0;
    float NextDedectCycle = 0;
    // Bit masks of layers: racers are sought on 0 and 8, obstacles on 0.
    uint32_t AIRacerDedectionLayer = (1u << 0) | (1u << 8);
    uint32_t ObstacleDedectionLayer = 1u << 0;
    bool DetectDisabledVehicles = false;
    float CollisionAvoidAngle = 10;
    // Replaced by the cosine of CollisionAvoidAngle as soon as ExecuteRadar runs.
    float CollisionAvoidAngleCos = 0.707f;
    // Horizon in seconds; approaches predicted at or beyond it are ignored.
    float CollisionAvoidTime = 1;
    // Steering amount for head-on and parallel rivals; crossing ones get a full 1.
    float CollisionAvoidFactor = 0.02f;
    bool WillReCalculate = true;
    eAIRoadPosition AICurrentRoadPosition = eAIRoadPosition::UnKnown;
    float OverlappedCount = 0;
    float DedectedRacerCount = 0;
    float Steer = 0;
    float SteerFactor = 0;
    float VehicleSpeed = 0;
    float ReverseSensorDistance = 1;
    bool AIReversing = false;
    bool ReverseLockedbyObstacle = false;

    void Initialize_AI();
    void ExecuteRadar();
    std::vector<engine::Ref<engine::Collider>> Detect();
    void FilterDetected();
    float CalculateSteerFactor();
    void ReCalculateDedection();
    float PredictNearestApproachTime(const IVelmoraRacer& other) const;
    float ComputeNearestApproachPositions(const IVelmoraRacer& other, float time, engine::Vec3& ourPosition,
                                          engine::Vec3& hisPosition) const;

    // --- IVelmoraRacer ---
    float Speed() const override { return VehicleSpeed; }
    void SetSpeed(float value) override { VehicleSpeed = value; }
    engine::Vec3 Position() const override;
    engine::Transform* CachedTransform() const override { return &transform(); }
    engine::GameObject* CachedObject() const override { return &gameObject(); }
    eAIRoadPosition CurrentRoadPosition() const override { return AICurrentRoadPosition; }
    engine::Vec3 Velocity() const override;

private:
    // Const, yet it may fill myTransform on the first call.
    engine::Transform& MyTransform() const;
    void ReverseSensor();
};

}  // namespace Velmora
