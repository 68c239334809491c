#pragma once
// The sensing and decision layer of a computer-driven car: tuning values by
// skill level (from a small JSON resource), a radar that predicts the nearest
// approach to nearby racers and steers away from the most urgent one, sensor
// rays for slower cars ahead, free sides and obstacles, a reverse sensor, and
// the lateral escape offset chosen once per waypoint.
//
// Design note: the radar runs every DedectionFrequency seconds, not every
// physics step, and starts at a random phase so the cars' cycles spread over
// different steps; everything it decides holds until the next cycle while the
// driver reads it every step. Predictions mix km/h velocities with positions
// in metres on purpose: that is what tunes the look-ahead to the values the
// configuration files hold.
//
// The brain is the base of the computer driver (Velmora_Racer_Pro_AI), which
// calls Initialize_AI once, ExecuteRadar every physics step and
// ThinkNewEscapePoint once per waypoint. It is also the car's face toward the
// other brains (IVelmoraRacer).
//
// Scene set-up: the sensor rays run level with the car's nose, so the road
// and terrain belong on a layer that neither mask holds (on a crest they
// would read as a car or a wall ahead). AIRacerDedectionLayer holds the cars'
// layers ("AI" and the player's car's), ObstacleDedectionLayer the barriers
// and obstacles.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collision.hpp"
#include "velmora/ai/ai_enums.hpp"
#include "velmora/interfaces/ivelmora_racer.hpp"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace Velmora {

class AI_Brain : public engine::Component, public Interfaces::IVelmoraRacer {
public:
    /// Layer bits of the computer cars' layer "AI" (8) and of the default layer.
    static constexpr uint32_t kDefaultRacerMask = (1u << 0) | (1u << 8);
    static constexpr uint32_t kDefaultObstacleMask = 1u << 0;

    // --- fields, in declaration order ---
    /// Name of the configuration resource; replaced by the level's file name.
    std::string AiConfigFile = "ai_setup_novice";
    /// Routes the debug messages to the log.
    bool EnableDebugMessages = false;
    /// Child "_DistancePoint": origin of the forward and side sensors.
    engine::Ref<engine::Transform> CachedDistancePoint;
    /// Child "_ReversePoint": origin of the reverse sensor.
    engine::Ref<engine::Transform> CachedReversePoint;
    /// The car's transform.
    engine::Ref<engine::Transform> myTransform;
    /// Draw sensor rays and target lines (development views only).
    bool ShowNavDebugLines = true;
    bool DrawCollisonGizmo = true;
    /// Pick level and temperament at random at start.
    bool RandomizeBehaviors = false;
    eAIProLevel AILevelBehavior = eAIProLevel::Novice;
    eAIBehavior AIStateBehavior = eAIBehavior::Normal;
    eAIStress AIStressBehavior = eAIStress::Normal;
    /// Layers on which racers are found (scene value; default "AI" and the default layer).
    uint32_t AIRacerDedectionLayer = kDefaultRacerMask;
    /// Layers on which obstacles and walls are found (scene value; default the default layer).
    uint32_t ObstacleDedectionLayer = kDefaultObstacleMask;
    bool DetectDisabledVehicles = false;
    /// Radar radius and collision-danger distance, metres.
    float DedectionRadius = 4;
    /// Seconds between radar cycles.
    float DedectionFrequency = 0.4f;
    float DedectionFrequencyOriginal = 0;
    /// Seconds to the next radar cycle.
    float NextDedectionCycle = 0;
    /// Half-angle of the head-on and parallel cones, degrees.
    float CollisionAvoidAngle = 10;
    float CollisionAvoidAngleCos = 0.707f;
    /// Prediction horizon of the radar, seconds.
    float CollisionAvoidTime = 1;
    /// Steering term for head-on and parallel threats.
    float CollisionAvoidFactor = 0.06f;
    float CollisionAvoidSteer = 0.5f;
    /// The route must choose a new escape offset.
    bool WillReCalculate = true;
    eAIRoadPosition AICurrentRoadPosition = eAIRoadPosition::UnKnown;
    eAIRoadPosition AIOldRoadPosition = eAIRoadPosition::UnKnown;
    eAIRivalPosition AIAvoidingRivalAvoidPosition = eAIRivalPosition::NoRival;
    eAIRoadPosition AIAvoidingRivalRoadPosition = eAIRoadPosition::UnKnown;
    /// Throttle reduction per unit of steering.
    float AISpeedFactor = 1;
    float AISteerFactor = 1;
    /// Bound of the escape offset when no rival is avoided, metres.
    float AIEscapeFactor = 1;
    /// Throttle multipliers for soft and hard braking (negative: braking).
    float AISoftBrakeFactor = -0.1f;
    float AIHardBrakeFactor = -0.3f;
    bool AISoftBraking = false;
    bool AIHardBraking = false;
    /// Current length of the forward sensors, metres.
    float ForwardSensorDistance = 15;
    float ForwardSensorDistanceOriginal = 0;
    /// Spread of the angled forward sensors, degrees.
    float ForwardSensorAngle = 7;
    float ForwardSensorWide = 0;
    float SideSensorDistance = 15;
    float SideSensorAngle = 30;
    float SideSensorWide = 0;
    float WallSensorDistance = 1;
    float ReverseSensorDistance = 1;
    bool AIReversing = false;
    bool ReverseLockedbyObstacle = false;
    bool AIWillAvoid = false;
    bool AICanEscape = true;
    bool AIWillEscape = false;
    std::vector<engine::Ref<engine::Collider>> DedectedObjects;
    std::vector<engine::Ref<IVelmoraRacer>> ThreatRivals;
    /// Steering term added to the route steering.
    float SteerFactor = 0;
    /// Own speed, km/h, written by the driver each physics step.
    float VehicleSpeed = 0;
    float PredictedCollisionTime = 0;
    bool LeftSensorOK = true;
    bool RightSensorOK = true;
    bool ObstacleAvoidingEnabled = true;
    float ObstacleDetectionDistance = 15;
    float ObstacleAvoidFactor = 0.2f;
    bool ObstacleAvoidToLeft = false;
    bool ObstacleAvoidToRight = false;
    bool ObstacleIsAvoiding = false;
    float OverlappedCount = 0;
    float DedectedRacerCount = 0;
    float Steer = 0;
    bool UseSideCorrection = false;
    /// Twice the predicted distance at nearest approach to the last racer examined.
    float EnemyDistance = 0;
    float BrakeSpeed = 0;
    float NewEscape = 0;
    float CalcEscape = 0;
    float PredictedCollisionTimeOld = 0;

    // --- called by the driver ---
    void Initialize_AI();
    /// One radar step; a full cycle every DedectionFrequency seconds.
    void ExecuteRadar();
    /// The escape offset for the waypoint just reached (metres, added to the target).
    float ThinkNewEscapePoint(float WideLeft, float WideRight, int CurrentWaypointIndex,
                              float CalculatedEscapeDistance, float CurrentRelativePisiton,
                              eAIRoadPosition AIRoadPosition);

    // --- internal steps, public for tests and tools ---
    void BuildAICoefficiencies();
    void LoadAiConfiguration(const std::string& ConfigurationFile);
    std::vector<engine::Ref<engine::Collider>> Detect();
    void FilterDetected();
    void CalculateStress();
    float CalculateSteerFactor();
    /// Forward and side sensors, obstacle avoidance, reverse sensor.
    void CalculateEscaping();
    void DecideObsticleAvoid(bool CanAvoidToLeft, bool CaAvoidToRight, eAIRivalPosition AvoidingRivalPosition);
    bool DecideBreaking() const;
    void ReCalculateDedection();
    float PredictNearestApproachTime(const IVelmoraRacer& other) const;
    /// Approach time to a plain object moving along its forward axis at unit speed.
    float PredictCollisionTime(const engine::Transform& other) const;
    float ComputeNearestApproachPositions(const IVelmoraRacer& other, float time, engine::Vec3& ourPosition,
                                          engine::Vec3& hisPosition) const;
    float ComputeNearestApproachPositions(const IVelmoraRacer& other, float time, float ourSpeed,
                                          const engine::Vec3& ourForward, engine::Vec3& ourPosition,
                                          engine::Vec3& hisPosition) const;
    /// The object at the top of the parent chain.
    static engine::Transform* GetParent(engine::Transform* ParentSeekingObject);
    /// Logs only when EnableDebugMessages is set.
    void WriteToConsole(const std::string& Message) const;

    // --- IVelmoraRacer ---
    float Speed() const override { return VehicleSpeed; }
    void SetSpeed(float value) override { VehicleSpeed = value; }
    engine::Vec3 Position() const override;
    engine::Transform* CachedTransform() const override { return &transform(); }
    engine::GameObject* CachedObject() const override { return &gameObject(); }
    eAIRoadPosition CurrentRoadPosition() const override { return AICurrentRoadPosition; }
    void SetCurrentRoadPosition(eAIRoadPosition value) { AICurrentRoadPosition = value; }
    engine::Vec3 Velocity() const override;

protected:
    /// myTransform, filled on first use (own transform, else the parent's).
    engine::Transform& MyTransform() const;
    /// A sensor ray on `mask` that skips the car's own body; true on a hit.
    bool CastSensor(const engine::Vec3& origin, const engine::Vec3& direction, float reach, uint32_t mask,
                    engine::RaycastHit& hit) const;

private:
    struct SensorRays;
    void FasterCarRule(const SensorRays& rays);
    void ObstacleAvoidance(const SensorRays& rays);
    void ReverseSensor();
    void RestoreForwardSensor();

    // Predicted position of the threat at nearest approach (CalculateSteerFactor).
    engine::Vec3 threatPosition_{0};
};

/// Text of a number as the debug messages show it (shortest form, '.' decimal point).
std::string AiNumberText(float value);

}  // namespace Velmora
