#pragma once
// The race camera, on "_GameCamera" beside its Camera. The race manager gives
// it the car to follow and the countdown (IVelmoraCamera); the pause screen's
// controller gives it the held rear view and the one-shot "next view" request
// (IVelmoraCameraRequests). The race screen has several of those controllers
// (the camera and mirror buttons, the pause window's): the camera looks back
// while any of them holds the rear view, and moves on one view when any asks,
// clearing every request. They are looked up in the scene (also switched-off
// ones, like a hidden pause window's) once a second; `pause` and
// `cameraButton` are the first found unless the scene set them.
//
// Views:
//   chase      trails the target with damped yaw and height, looking at it;
//              during the countdown each second has its own framing
//              (StartUpAnimation), the last of which the race keeps
//   mounted    fixed to the car's "_CameraLocations" markers (bonnet, cockpit),
//              cycled chase -> mounted 0 -> mounted 1 -> ... -> chase
//   rear       the marker flagged BackCamera, while the rear view is held in a
//              mounted view; in the chase view the rear view swings the chase
//              round to look back (yaw offset 180)
// On top: a field of view that widens with speed along a curve, a shake when
// the car sets off and at high speed, and a roll of the picture with the
// device's tilt when the player steers by tilt.
//
// The camera does nothing by itself until startCountdown() (the track scene
// calls it as it starts). Each frame: the field of view in Update, the camera
// step in LateUpdate, after every car has moved; positions are taken from
// the drawn (interpolated) pose of the car, so the car never shakes on screen.
//
// Beyond following: the chase camera never sits inside a barrier, the ground
// or a wall. A sphere is swept from the target towards the camera over
// ObstacleLayers; when it hits, the camera comes in along its line of sight
// to the hit, and eases back out once the way is clear. Pulled in close (a
// car against a wall, the view from the wall's side) it rises over the car.
//
// Randomness (the shakes) comes from a generator of its own, so the camera
// never shifts the game's seeded random sequence (races stay reproducible).

#include <cstdint>
#include <vector>

#include "engine/animation/animation_curve.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "velmora/camera/velmora_camera_position_helper.hpp"
#include "velmora/interfaces/ivelmora_camera.hpp"
#include "velmora/interfaces/ivelmora_camera_requests.hpp"

namespace engine {
class Camera;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Velmora {

class Race_Manager;

/// Chase view settings.
struct OutsideCameraSettings {
    float Distance = 9.0f;         ///< metres behind the target, horizontally
    float Height = 3.0f;           ///< metres above the target
    float HeightDamping = 3.5f;    ///< height smoothing rate, 1/s
    float RotationDamping = 2.0f;  ///< yaw smoothing rate, 1/s
    /// Yaw offset around the car, degrees: 0 behind, 90 right, -90 left, 180 in front looking back.
    float CameraAngle = 0.0f;
};

struct ShakeSettingsData {
    bool ShakeOnStart = false;
    float ShakeFrom = 2.5f;        ///< start shake amount x 10
    float ShakeFadoutRes = 10.0f;  ///< the start shake fades by 1 / this per second
    bool ShakeOnHighspeed = false;
    float MaxShake = 2.5f;           ///< high-speed shake limit x 10
    float ShakeStartSpeed = 200.0f;  ///< km/h
};

struct DynamicFoVSettings {
    bool Enabled = true;
    /// km/h from which the field of view follows the speed; raised to 1 when below 1.
    float StartSpeed = 20.0f;
    float MaxSpeed = 250.0f;  ///< km/h: scale of the curve's input
    float MinFov = 45.0f;     ///< degrees at curve value 0
    float MaxFov = 50.0f;     ///< degrees at curve value 1
    /// Shape of the effect (scene value), from the share of the speed range to the share
    /// of the field-of-view span; an empty curve reads 0.
    engine::AnimationCurve ActionFovEffectCurve;
};

/// The chase framing of one countdown second.
struct StarUpCameraAnimationValues {
    float CameraAngle = 0.0f;     ///< degrees
    float CameraHeight = 3.0f;    ///< metres
    float CameraDistance = 9.0f;  ///< metres
};

struct StartUpAnimation {
    /// Countdown values 3 (and above), 2, 1 and 0.
    StarUpCameraAnimationValues Second3, Second2, Second1, Second0;
};

class Race_Camera : public engine::Component, public Interfaces::IVelmoraCamera {
public:
    // --- fields, in the order the scene lists them ---
    /// The point followed; empty while a mounted view is active.
    engine::Ref<engine::Transform> target;
    /// The last non-empty target.
    engine::Ref<engine::Transform> target_cache;
    /// The camera on the same object (found when the camera starts).
    engine::Ref<engine::Camera> CameraComponent;
    engine::Ref<engine::Transform> _myTransform;
    /// Candidates for the target-change button (shared with the race manager).
    Interfaces::TransformListPtr targetObjects;
    bool DisableTargetChange = false;
    /// Frame-rate cap set when the camera starts; 0 or less leaves the rate alone.
    int LockFPSTo = 30;
    bool isStartupAnimationEnabled = false;
    /// The countdown value last received.
    int currentCountDown = 0;
    /// Next index into targetObjects.
    int currentTarget = 0;
    /// Mounted views in child order, the rear view left out.
    std::vector<engine::Ref<Velmora_CameraPositionHelper>> CameraPositions;
    engine::Ref<Velmora_CameraPositionHelper> BackCameraPosition;
    /// -1 the chase view, otherwise an index into CameraPositions.
    int CurrentCameraPosition = -1;
    /// True while a mounted pose is being applied.
    bool PositionChanging = false;
    OutsideCameraSettings GameCameraSettings;
    ShakeSettingsData ShakeSettings;
    DynamicFoVSettings DynamicFOVSettings;
    StartUpAnimation CamAnimations;
    /// Last curve value, speed (km/h), field-of-view span and field of view set.
    float NewFov = 0, SpeedAs = 0, FovDif = 0, ActualFov = 0;
    float currentHighSpeedShake = 0;
    bool showBackViewFromMethod = false, showLeftView = false, showRightView = false;
    /// The camera logic runs (set by startCountdown).
    bool canStart = false;
    float tempShake = 0;
    /// A view change was asked for by ChangeCamera.
    bool camWillChange = false;
    engine::Ref<Race_Manager> velmora;
    /// The pause screen's controller: holds the rear-view flag.
    engine::Ref<Interfaces::IVelmoraCameraRequests> pause;
    /// The pause screen's controller: holds the next-view request.
    engine::Ref<Interfaces::IVelmoraCameraRequests> cameraButton;
    float AccelerometerUpdateInterval = 0.01f;    ///< s
    float LowPassKernelWidthInSeconds = 0.1f;     ///< s
    engine::Vec3 lowPassValue{0};
    float LowPassFilterFactor = 0;

    // --- beyond the chase follow: keeping clear of the scenery ---
    /// Layers the chase camera keeps clear of (barriers, ground, walls); 0 switches it off.
    uint32_t ObstacleLayers = 0;
    /// Radius of the swept sphere, metres (how close the lens may come to a wall).
    float ObstacleRadius = 0.35f;
    /// Rate at which the camera eases back out once the way is clear, 1/s.
    float ObstacleReleaseRate = 2.5f;
    /// The camera never comes closer to the target than this, metres.
    float ObstacleMinDistance = 1.0f;
    /// Pulled in to less than 0.6 of its distance, the camera also rises, until it is
    /// this share of 0.6 of its distance from the target: it looks down on the car
    /// rather than into it.
    float ObstacleLift = 0.9f;
    /// How far the camera is pulled in now, metres from the target (negative: not pulled in).
    float ObstacleDistance() const { return pulledDistance_; }

    // --- IVelmoraCamera ---
    void SetTargetVehicle(engine::Transform* value) override;
    Interfaces::TransformListPtr TargetObjects() const override { return targetObjects; }
    void SetTargetObjects(Interfaces::TransformListPtr targets) override { targetObjects = std::move(targets); }
    void SetIsStartupAnimationEnabled(bool enabled) override { isStartupAnimationEnabled = enabled; }
    void SetCurrentCount(int count) override { currentCountDown = count; }

    // --- operations for the scene ---
    /// The camera starts working, and the race manager's countdown is (re)announced.
    void startCountdown();
    /// Moves on to the next view now.
    void ChangeCamera();
    /// Looks back for the current frame's step.
    void ShowBackView();

    /// Gathers the mounted views under the target's car ("_CameraLocations").
    void CollectCameraPoints();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void FieldOfView();
    void CameraStep();
    void ChaseFollow(engine::Transform& followed);
    void ApplyShake(float amount);
    void PlaceView();
    void ApplyMountedPose(const Velmora_CameraPositionHelper& marker);
    void AdvanceView();
    void TiltRoll();
    /// Pulls `wanted` (the chase position) in towards `pivot` when scenery is in the way.
    engine::Vec3 KeepClear(const engine::Vec3& pivot, const engine::Vec3& wanted);
    engine::Rigidbody* CarBody() const;
    /// The rear view is held by any of the scene's requesters (or by the key without one).
    bool RearViewHeld() const;
    /// The rear-view key: held on the pause screen's controller, or on the camera itself without one.
    void SetRearViewKey(bool held);
    /// True once per request to move on; every requester's request is cleared.
    bool TakeNextViewRequest();
    void FindRequests();

    std::vector<engine::Ref<Interfaces::IVelmoraCameraRequests>> requesters_;
    bool localBackView_ = false;  // the rear-view key when the scene has no pause screen
    double nextRequestSearch_ = 0;
    float pulledDistance_ = -1.0f;
    float rigHeight_ = 0.0f;           // the chase height before any pull-in
    engine::Vec3 placedPosition_{0};   // where the chase step put the camera
    engine::Rng shakeRng_{0xCA3E7A};
};

}  // namespace Velmora
