#pragma once
// The computer driver of a car. Once per physics step it measures the car's
// speed, hands the previous step's decision (throttle, brake, steering,
// reversing) to the car's controller, checks whether the car is stuck, lets
// the brain sense its surroundings and computes the next decision by
// following the track's waypoint path.
//
// Design note: the decision of one step reaches the car in the next step.
// Throttle below zero means braking with its magnitude; the controller turns
// full braking while reversing into reverse drive. Reversing starts when the
// target lies behind the car and the car has braked to walking pace (until
// then it brakes, steering for the target), and ends through
// "stopReversing", invoked 0.1 s after a step in which the target is more
// than 5 m ahead again (pending calls may pile up; each does the same), or
// when the reverse sensor finds an obstacle behind (then the car drives
// forward out of the spot with full steering lock until the target is 25 m
// ahead or the car rolls toward it at 20 km/h).
//
// The next waypoint becomes the target once the car is within the switching
// distance of the current one or past its line across the road. The escape
// offset moves the target across the road, inside its edges. At walking pace
// the brain's braking and avoidance do not hold the car; at racing speed the
// steering decision stays short of full lock. A stuck car is put back only
// onto a free spot (the waypoint last passed or one of the few before it),
// and stays see-through until no car overlaps it.
//
// A car on the computer's hands carries: a rigid body, a Racer_Register, a
// component implementing IVelmoraCarController and the children
// "_DistancePoint" and "_ReversePoint". The race manager's object
// "_RaceManager" must exist before the driver starts.

#include <memory>
#include <string>
#include <vector>

#include "velmora/ai/ai_brain.hpp"
#include "velmora/ai/smoothing_data.hpp"
#include "velmora/interfaces/ivelmora_car_controller.hpp"

namespace engine {
class GameObject;
class Rigidbody;
}

namespace Velmora {

class Race_Manager;
class Racer_Register;

class Velmora_Racer_Pro_AI : public AI_Brain {
public:
    Velmora_Racer_Pro_AI();

    // --- fields, in declaration order ---
    /// The race's waypoint container (the race manager's Waypoints).
    engine::Ref<engine::GameObject> waypointContainer;
    /// The waypoint path, in the container's child order.
    std::vector<engine::Ref<engine::Transform>> waypoints;
    /// Index of the waypoint being driven to.
    int currentWaypoint = 0;
    /// Steering decision, -1 left .. 1 right (may exceed it before the controller limits it).
    float VelmoraSteer = 0;
    /// Throttle decision; below zero: braking with its magnitude.
    float VelmoraThrottle = 0;
    /// Handbrake decision; anything but 0 pulls it.
    float VelmoraHandbrake = 0;
    bool UseSteerSmoothing = true;
    eSteerSmoothingMode SteerSmoothingMode = eSteerSmoothingMode::Basic;
    /// Gain ranges for the frame-rate-based mode; none by default.
    std::shared_ptr<SmootingData> FPSBasedSmoothingdata;
    float SteerSmoothingLow = 10;
    float SteerSmoothingHigh = 20;
    /// Selects which steering angles are smoothed.
    bool UseLerp = false;
    /// Steering ratio between smoothed and unsmoothed steering.
    float SteerSmoothingReleaseCoef = 0.25f;
    /// Car speed, km/h, whole number.
    float CarSpeedKm = 0;
    /// Braking speeds of the current waypoint, km/h.
    float SoftBrakeSpeed = 0;
    float HardBrakeSpeed = 0;
    /// Scene value: the waypoints' braking speeds are taken times this, so a
    /// driver takes the corners nearer the limit (above 1) or further from it
    /// (below 1) than the track's author set them; 1 takes them as they are.
    float BrakeSpeedScale = 1;
    /// Scene value: on the first lap the braking speeds are taken times this as well.
    float FirstLapBrakeSpeedShare = 1;
    bool IsBraking = false;
    engine::Ref<Race_Manager> RaceManager;
    engine::Ref<Racer_Register> RaceRegister;
    /// Seconds spent below 5 km/h.
    float StuckResetTimer = 0;
    /// Seconds below 5 km/h after which the car is put back on the path.
    float StuckResetWait = 2;
    engine::Vec3 ProbableWaypointPosition{0};
    engine::Vec3 RelativeWaypointPosition{0};
    engine::Vec3 ProbableWaypointPositionNew{0};
    engine::Vec3 RelativeWaypointPositionNew{0};
    float NextWPDis = 0;
    /// Offset across the road (metres, positive to the left of the path)
    /// chosen for the current waypoint; the target is kept on the road.
    float EscapeDistance = 0;
    float VelmoraSteerFirst = 0;
    /// Locked steering while reversing, -1 or 1.
    float VelmoraSteerCorrectionFactor = 0;
    bool IsReversing = false;
    bool isSteeringLocked = false;
    /// The car's controller, found in Start.
    engine::Ref<Interfaces::IVelmoraCarController> VelmoraCarController;
    eAIRoadPosition ReverseTimeRoadPosition = eAIRoadPosition::UnKnown;
    /// Lower bound of the waypoint switching distance, metres.
    float nextWPCoef = 10;
    std::string currentLayerCache;
    /// Seconds the car's parts stay on "IGNORE" after a recovery.
    float layerChangeTimerValue = 7;
    float layerChangeTimer = 0;
    bool layerChangeStarted = false;
    // --- for race reports (not scene values) ---
    /// How many times this car was put back on the path.
    int recoveryCount = 0;
    /// Forward speed (km/h; negative while rolling backwards) at the start of
    /// each reversing episode, in order.
    std::vector<float> reversingStartSpeedsKmh;
    /// Driving steps that failed and were logged.
    int failedSteps = 0;
    /// The car's parts are on "IGNORE" after a recovery and not back yet.
    bool IsGhosted() const { return ghosted_; }

    // --- lifecycle ---
    void Start() override;
    void FixedUpdate() override;

    // --- operations ---
    void GetWaypoints();
    void CheckIsCarStuck();
    void CalculateRoute();
    void stopReversing();
    /// Back onto the waypoint last passed (on a circuit, the last waypoint while
    /// heading for the first), or onto one of the few before it when another
    /// car is there; with all of them taken, nothing happens (the stuck check
    /// asks again in the next step).
    void RecoverCar();
    /// Onto the given transform, handbrake on, in neutral.
    void RecoverCar(engine::Transform* TargetPosition);
    void layerChangeForIgnoreProcessor();
    static void ChangeLayersRecursively(engine::Transform& trans, const std::string& LayerName);
    static engine::Vec3 NearestPoint(const engine::Vec3& lineStart, const engine::Vec3& lineEnd,
                                     const engine::Vec3& point);
    static engine::Vec3 NearestPointStrict(const engine::Vec3& lineStart, const engine::Vec3& lineEnd,
                                           const engine::Vec3& point);

    /// The driving step without its guard (FixedUpdate runs it guarded).
    void DrivingStep();

private:
    float SmoothSteer(float s);
    /// Direction of the path at a waypoint (from the one before to the one
    /// after), level and of unit length.
    engine::Vec3 PathDirection(int index) const;
    /// Largest steering decision at a speed (km/h): unlimited at walking
    /// pace, a share of full lock at racing speed.
    static float SteerLimit(float speedKmh);
    /// The throttle `t` with a brake factor applied (see the .cpp).
    static float WithBrakeFactor(float t, float factor);
    /// No other car on the waypoint, nor coming up the road just behind it.
    bool SpotIsFree(int index) const;
    /// Distance from `point` to the nearest other car of the race (any layer), metres.
    float DistanceToNearestCar(const engine::Vec3& point) const;
    /// Speed along the car's nose, km/h (negative: rolling backwards).
    float ForwardSpeedKmh() const;
    /// A recovery ends any reverse lock (see RecoverCar).
    void ClearReverseLock();
    void PlaceAt(engine::Transform& target);
    Race_Manager& Manager() const;
    Racer_Register& Register() const;
    Interfaces::IVelmoraCarController& Controller() const;
    /// Controller()'s answer kept with the component it belongs to: reading
    /// the interface through its handle is a cross-cast, dearer than the
    /// rest of a step's look-ups together. Dropped once that component is gone.
    mutable engine::Ref<engine::Component> controllerComponent_;
    mutable Interfaces::IVelmoraCarController* controller_ = nullptr;

    static void SetChildLayers(engine::Transform& trans, int layer);
    /// After a recovery: the stuck timer restarts and the car passes through
    /// the other cars (layer "IGNORE") until its layers are restored.
    void StartGhosting();

    /// The car's rigid body, found on the first step.
    engine::Ref<engine::Rigidbody> body_;
    float leftWide_ = 2;
    float rightWide_ = 2;
    // Where the driving step is, for the failure log.
    const char* step_ = "";
    int currentLayerNumber_ = 0;
    bool ghosted_ = false;
    // The path's direction at waypoint alongWaypoint_ (-1: none yet).
    engine::Vec3 along_{0, 0, 1};
    int alongWaypoint_ = -1;
};

}  // namespace Velmora
