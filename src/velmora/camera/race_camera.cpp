/*
 * Shows the race car from a chase pose or from views mounted on the car. CurrentCameraPosition
 * ties the steps together: -1 is the chase view, 0 and up index CameraPositions. Update sets the
 * field of view; LateUpdate then refreshes the requesters and the target and, once canStart is
 * set, runs CameraStep, which follows the car, changes target, places the view and answers view
 * requests in that order. Two references hold the car: a mounted view empties target to stop the
 * follow, while target_cache still remembers the car for the way back.
 */
#include "velmora/camera/race_camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/race/race_manager.hpp"

namespace Velmora {

using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {

/// The pose `t` is drawn with this frame (between physics steps for a car).
void DrawnPose(const Transform& t, Vec3& position, Quat& rotation) {
    const engine::Mat4 m = engine::Physics::RenderMatrix(t);
    position = Vec3(m[3]);
    // Normalizing the three axes takes out the object's scale, since quat_cast expects a pure
    // rotation.
    const glm::mat3 basis(glm::normalize(Vec3(m[0])), glm::normalize(Vec3(m[1])), glm::normalize(Vec3(m[2])));
    rotation = glm::normalize(glm::quat_cast(basis));
}

/// How often the camera looks for the pause screen's controller while it has none, seconds.
constexpr double kRequestSearchInterval = 1.0;

}  // namespace

// --- IVelmoraCamera and the scene's operations ---

void Race_Camera::SetTargetVehicle(Transform* value) { target = value; }

void Race_Camera::startCountdown() {
    // Set before the manager is looked up, so the camera starts to move even when no manager is
    // found.
    canStart = true;
    Race_Manager* manager = velmora.Get();
    if (!manager)
        if (engine::GameObject* o = world().Find("_RaceManager")) manager = o->GetComponent<Race_Manager>();
    if (manager) manager->StartRace();
}

void Race_Camera::ChangeCamera() {
    camWillChange = true;
    // Runs a whole camera step at once, without waiting for canStart or the late phase; the step
    // uses up camWillChange.
    CameraStep();
}

void Race_Camera::ShowBackView() { showBackViewFromMethod = true; }

// --- lifecycle ---

void Race_Camera::Awake() {
    _myTransform = &transform();
    RegisterOperation("startCountdown", [this] { startCountdown(); });
    RegisterOperation("ChangeCamera", [this] { ChangeCamera(); });
    RegisterOperation("ShowBackView", [this] { ShowBackView(); });
}

void Race_Camera::Start() {
    if (LockFPSTo > 0) world().time.targetFrameRate = LockFPSTo;
    CameraComponent = GetComponent<engine::Camera>();
    if (Transform* t = target.Get()) {
        // Filling the cache here keeps LateUpdate from taking the same car for a new one and
        // collecting its views again.
        target_cache = t;
        CollectCameraPoints();
    }
    // Share of the gap that TiltRoll closes per call: an interval of 0.02 over a width of 0.5
    // gives 0.04. A zero width gives 0, which leaves the filtered value unchanged.
    LowPassFilterFactor = LowPassKernelWidthInSeconds != 0 ? AccelerometerUpdateInterval / LowPassKernelWidthInSeconds : 0;
    FindRequests();
}

void Race_Camera::Update() {
    if (target_cache) FieldOfView();
}

void Race_Camera::LateUpdate() {
    FindRequests();
    // An empty target is not a change of car: AdvanceView clears it for mounted views, and the
    // cache must survive that.
    if (Transform* t = target.Get(); t && t != target_cache.Get()) {
        target_cache = t;
        CollectCameraPoints();
    }
    if (target_cache && canStart) CameraStep();
    // Comes after CameraStep because the roll is added to the rotation that step has just written.
    if (game::MainVariables::accSteering == 1) TiltRoll();
}

// --- the mounted views ---

void Race_Camera::CollectCameraPoints() {
    Transform* cached = target_cache.Get();
    if (!cached) {
        CurrentCameraPosition = -1;
        return;
    }
    // The target is usually a point below the car, so the search for the views starts at its
    // parent.
    Transform* car = cached->parent() ? cached->parent() : cached;
    Transform* locations = car->Find("_CameraLocations");
    if (!locations) return;  // the previous lists stay
    CameraPositions.clear();
    // A new car's views replace the old car's rear view as well.
    BackCameraPosition.Reset();
    // The order of this search is the order in which AdvanceView steps through the views. If
    // several markers are flagged as BackCamera, the last one is kept.
    for (auto* helper : locations->gameObject().GetComponentsInChildren<Velmora_CameraPositionHelper>()) {
        if (!helper->isActiveAndEnabled()) continue;
        if (helper->BackCamera) BackCameraPosition = helper;
        else CameraPositions.emplace_back(helper);
    }
    // Index 2 with a new car that has only two views falls back to the chase view.
    if (CurrentCameraPosition >= static_cast<int>(CameraPositions.size())) CurrentCameraPosition = -1;
}

// --- the field of view (each frame, before the late phase) ---

void Race_Camera::FieldOfView() {
    DynamicFoVSettings& s = DynamicFOVSettings;
    if (!s.Enabled) return;
    if (s.StartSpeed < 1) s.StartSpeed = 1;
    Transform* cached = target_cache.Get();
    Transform* car = cached ? cached->parent() : nullptr;
    engine::Rigidbody* body = car ? car->gameObject().GetComponent<engine::Rigidbody>() : nullptr;
    engine::Camera* camera = CameraComponent.Get();
    if (!body || !camera) {
        // Nothing to measure the speed by: the effect is off for the rest of the race.
        s.Enabled = false;
        return;
    }
    // Metres per second to km/h: 20 becomes 72. The speed settings below are compared in km/h.
    const float v = engine::Magnitude(body->velocity()) * 3.6f;
    SpeedAs = v;
    FovDif = s.MaxFov - s.MinFov;
    // Mounted views bring their own field of view from their marker, so the speed effect must
    // leave it alone there.
    if (CurrentCameraPosition != -1 || v < s.StartSpeed) return;
    // With StartSpeed 40 and MaxSpeed 200, 140 km/h gives (140 - 40) / 200 = 0.5 as the place on
    // the curve.
    const float x = s.MaxSpeed != 0 ? (v - s.StartSpeed) / s.MaxSpeed : 0.0f;
    NewFov = s.ActionFovEffectCurve.Evaluate(x);
    if (!std::isfinite(NewFov)) {
        s.Enabled = false;
        return;
    }
    // A curve value of 0.5 between 60 and 80 gives 70.
    ActualFov = s.MinFov + NewFov * FovDif;
    camera->fieldOfView = ActualFov;
}

// --- the camera step (late phase) ---

void Race_Camera::CameraStep() {
    // 1. Keyboard views.
    if (engine::Input::GetButtonDown("CameraBack")) SetRearViewKey(true);
    if (engine::Input::GetButtonUp("CameraBack")) SetRearViewKey(false);
    if (engine::Input::GetButtonDown("CameraLeft")) showLeftView = true;
    if (engine::Input::GetButtonUp("CameraLeft")) showLeftView = false;
    if (engine::Input::GetButtonDown("CameraRight")) showRightView = true;
    if (engine::Input::GetButtonUp("CameraRight")) showRightView = false;

    // 2. Chase follow, only in the chase view.
    if (Transform* followed = target.Get()) ChaseFollow(*followed);

    // 3. Target change.
    if (!DisableTargetChange && engine::Input::GetButtonDown("CameraTargetChange") && targetObjects &&
        !targetObjects->empty()) {
        // The list is shared by pointer and may have become shorter since the last change, so the
        // index is checked before use.
        if (currentTarget < 0 || currentTarget >= static_cast<int>(targetObjects->size())) currentTarget = 0;
        Transform* next = (*targetObjects)[currentTarget].Get();
        currentTarget = (currentTarget + 1) % static_cast<int>(targetObjects->size());
        if (next) {
            target = next;
            // Updating the cache as well means LateUpdate sees no change, which is why the views
            // are collected right here.
            target_cache = next;
            CurrentCameraPosition = -1;
            CollectCameraPoints();
        }
    }

    // 4. View placement.
    PlaceView();

    // 5. View change.
    if (TakeNextViewRequest()) {
        // The two branches exclude each other and AdvanceView clears camWillChange, so a
        // controller's request and a ChangeCamera call in the same step move on by one view, not
        // two.
        AdvanceView();
    } else if (camWillChange) {
        AdvanceView();
    }
    // PlaceView has read the flag by now. One ShowBackView call therefore lasts a single step, and
    // holding the rear view this way takes a call for each step.
    showBackViewFromMethod = false;
}

// Damps yaw and height towards the car, pulls the result in front of obstacles, then adds shake to
// the finished pose. The framing it reads from GameCameraSettings was written by PlaceView in an
// earlier step.
void Race_Camera::ChaseFollow(Transform& followed) {
    const OutsideCameraSettings& s = GameCameraSettings;
    const float dt = engine::Time::deltaTime();
    Transform& me = transform();
    Vec3 pivot;
    Quat turn;
    DrawnPose(followed, pivot, turn);

    const float wantedYaw = engine::EulerAngles(turn).y + s.CameraAngle;
    // Closes part of the remaining turn: a damping of 3 and a frame of 0.02 s give 0.06 of it. The
    // clamp keeps a long frame from overshooting.
    const float yaw = engine::LerpAngle(me.eulerAngles().y, wantedYaw, engine::Clamp01(s.RotationDamping * dt));
    // The height the camera had before it was pulled in (its own otherwise).
    const float lastHeight = pulledDistance_ >= 0 && engine::Distance(me.position(), placedPosition_) < 1e-4f
                                 ? rigHeight_
                                 : me.position().y;
    const float height = engine::Lerp(lastHeight, pivot.y + s.Height, engine::Clamp01(s.HeightDamping * dt));

    Vec3 position = pivot - (engine::Euler(0, yaw, 0) * engine::vec3::forward) * s.Distance;
    position.y = height;
    // Stored before KeepClear and the lift alter the position. Damping from the altered height
    // would feed the lift back into the next frame.
    rigHeight_ = height;
    const float full = engine::Distance(position, pivot);
    position = KeepClear(pivot, position);
    if (pulledDistance_ >= 0 && pulledDistance_ < 0.6f * full) {
        // Close in: up over the car, looking down at it, far enough to see it whole.
        const float keep = 0.6f * full * ObstacleLift;
        // With full 10, a pulled distance of 3 and ObstacleLift 1, keep is 6 and the lift is the
        // root of 36 - 9, about 5.2. The max guards the root when keep is the shorter one.
        const float lift = std::sqrt(std::max(0.0f, keep * keep - pulledDistance_ * pulledDistance_));
        Vec3 up = position + engine::vec3::up * lift;
        // The ray reaches ObstacleRadius beyond the lift, so a ceiling just above the goal is
        // noticed too and the camera stops that radius below it.
        engine::RaycastHit hit;
        // (A ray: a sphere rising along the wall it was stopped by would touch it at once.)
        if (engine::Physics::Raycast(world(), position, engine::vec3::up, hit, lift + ObstacleRadius, ObstacleLayers,
                                     engine::QueryTriggerInteraction::Ignore))
            up = position + engine::vec3::up * std::max(0.0f, hit.distance - ObstacleRadius);
        position = up;
    }
    // The next step compares the camera with this point; if something else has moved it meanwhile,
    // its own height is used instead of rigHeight_.
    placedPosition_ = position;
    me.SetPosition(position);
    // Sets the rotation anew in each follow step, so the shakes added below do not pile up from
    // frame to frame.
    me.LookAt(pivot);

    engine::Rigidbody* body = CarBody();
    const float carSpeed = body ? engine::Magnitude(body->velocity()) : 0.0f;  // m/s
    ShakeSettingsData& shake = ShakeSettings;
    if (shake.ShakeOnHighspeed) {
        if (carSpeed * 3.6f > shake.ShakeStartSpeed) {
            // The goal takes the speed in m/s while the threshold is compared in km/h.
            const float goal = shake.ShakeStartSpeed != 0 ? engine::Clamp01(carSpeed / (shake.ShakeStartSpeed / 1.5f)) : 1.0f;
            // For a threshold of 150, 180 km/h is 50 m/s and the goal is 50 / (150 / 1.5) = 0.5.
            // The shake closes 0.005 of the gap per step, up to a tenth of MaxShake.
            currentHighSpeedShake = engine::Lerp(currentHighSpeedShake, goal, 0.005f);
            if (currentHighSpeedShake > shake.MaxShake / 10.0f) currentHighSpeedShake = shake.MaxShake / 10.0f;
            ApplyShake(currentHighSpeedShake);
        } else {
            // Falling back to the threshold or below starts the build-up from zero next time.
            currentHighSpeedShake = 0;
        }
    }
    if (shake.ShakeOnStart) {
        if (carSpeed * 3.6f > 3.0f) {
            if (tempShake >= 0) {
                // Avoids a division by zero; the 1 stays in the settings.
                if (shake.ShakeFadoutRes == 0) shake.ShakeFadoutRes = 1;
                // ShakeFrom 5 starts at 0.5, and with ShakeFadoutRes 2 it is gone after one
                // second. Below zero the block is skipped until the car has slowed to 3 km/h or
                // less, which loads the shake again.
                tempShake -= dt / shake.ShakeFadoutRes;
                if (tempShake > shake.ShakeFrom / 10.0f) tempShake = shake.ShakeFrom / 10.0f;
                ApplyShake(tempShake);
            }
        } else {
            tempShake = shake.ShakeFrom / 10.0f;  // ready for the next start
        }
    }
}

void Race_Camera::ApplyShake(float amount) {
    // A random direction: a point on the unit sphere.
    Vec3 r(0);
    // Points very close to the centre are drawn again, as they give no reliable direction. After
    // eight failed tries the up axis is used, so the loop is bounded.
    for (int tries = 0; tries < 8 && engine::SqrMagnitude(r) < 1e-4f; ++tries)
        r = Vec3(shakeRng_.Range(-1.0f, 1.0f), shakeRng_.Range(-1.0f, 1.0f), shakeRng_.Range(-1.0f, 1.0f));
    r = engine::SqrMagnitude(r) < 1e-4f ? engine::vec3::up : engine::Normalized(r);
    transform().Rotate(r * amount * 0.5f);
}

// Settles where the camera belongs for the current view. For the chase view it only writes the
// framing, which the next ChaseFollow turns into a pose; a mounted view is applied at once.
void Race_Camera::PlaceView() {
    Transform& me = transform();
    if (CurrentCameraPosition < 0 || CurrentCameraPosition >= static_cast<int>(CameraPositions.size()))
        CurrentCameraPosition = -1;
    if (CurrentCameraPosition == -1) {
        // ApplyMountedPose hung the camera below the car; left there, it would be carried along by
        // the car on top of the follow.
        if (me.parent()) me.SetParent(nullptr, true);
        // Gives back the target that AdvanceView cleared. The follow has already been passed over
        // in this step, so it resumes in the next one.
        if (!target) target = target_cache;
        OutsideCameraSettings& s = GameCameraSettings;
        if (isStartupAnimationEnabled) {
            const StartUpAnimation& a = CamAnimations;
            const StarUpCameraAnimationValues& v = currentCountDown == 0   ? a.Second0
                                                   : currentCountDown == 1 ? a.Second1
                                                   : currentCountDown == 2 ? a.Second2
                                                                           : a.Second3;
            // These stay after the countdown: the race is driven with Second0's framing.
            s.CameraAngle = v.CameraAngle;
            s.Height = v.CameraHeight;
            s.Distance = v.CameraDistance;
        } else {
            // Later tests win: left and right together give 90, and a rear view overrides both
            // with 180.
            float angle = 0;
            if (showLeftView) angle = -90;
            if (showRightView) angle = 90;
            if (RearViewHeld()) angle = 180;
            if (showBackViewFromMethod) angle = 180;
            s.CameraAngle = angle;
        }
        return;
    }
    Velmora_CameraPositionHelper* marker = CameraPositions[CurrentCameraPosition].Get();
    // A car without a rear marker keeps showing the current mounted view.
    if (RearViewHeld())
        if (Velmora_CameraPositionHelper* back = BackCameraPosition.Get()) marker = back;
    if (marker) ApplyMountedPose(*marker);
}

// Puts the camera on a marker: same parent, the marker's drawn pose and its field of view. Both
// PlaceView and AdvanceView use it, so a newly chosen view appears in the same step.
void Race_Camera::ApplyMountedPose(const Velmora_CameraPositionHelper& marker) {
    PositionChanging = true;
    Transform& me = transform();
    const Transform& at = marker.transform();
    if (me.parent() != at.parent()) me.SetParent(at.parent(), true);
    Vec3 position;
    Quat rotation;
    DrawnPose(at, position, rotation);
    me.SetPositionAndRotation(position, rotation);
    if (engine::Camera* camera = CameraComponent.Get()) camera->fieldOfView = marker.FieldOfValue;
    // -1 stands for "not pulled in". The first chase step afterwards then starts from the full
    // distance and the camera's own height.
    pulledDistance_ = -1.0f;
    PositionChanging = false;
}

void Race_Camera::AdvanceView() {
    camWillChange = false;
    const int last = static_cast<int>(CameraPositions.size()) - 1;
    // With two mounted views the order is -1, 0, 1, -1. With none, last is -1 and the chase view
    // stays.
    if (CurrentCameraPosition >= last) {
        CurrentCameraPosition = -1;  // back to the chase view (also when there are no mounted views)
    } else {
        CurrentCameraPosition += 1;
        if (Velmora_CameraPositionHelper* marker = CameraPositions[CurrentCameraPosition].Get())
            ApplyMountedPose(*marker);
        // CameraStep follows only a set target; target_cache keeps the car for PlaceView to
        // restore.
        target.Reset();  // the chase follow stops
    }
    showBackViewFromMethod = false;
}

void Race_Camera::TiltRoll() {
    const Vec3 acceleration = engine::Input::acceleration();
    // Moves the stored value only part of the way to the new reading, which smooths out sensor
    // jitter. A filtered x of 0.25 then gives a roll of -10.
    lowPassValue += (acceleration - lowPassValue) * engine::Clamp01(LowPassFilterFactor);
    transform().Rotate(Vec3(0, 0, -40.0f * lowPassValue.x));
}

// --- keeping clear of the scenery ---

Vec3 Race_Camera::KeepClear(const Vec3& pivot, const Vec3& wanted) {
    const Vec3 offset = wanted - pivot;
    const float full = engine::Magnitude(offset);
    // Without obstacle layers there is nothing to test, and a near-zero offset has no direction to
    // divide out below.
    if (ObstacleLayers == 0 || full < 1e-3f) {
        pulledDistance_ = -1.0f;
        return wanted;
    }
    const Vec3 direction = offset / full;
    float allowed = full;
    engine::RaycastHit hit;
    // Cast from the car outwards, so the first hit is the obstacle nearest to the car. A hit at
    // 0.4 with ObstacleMinDistance 1 gives 1, and full is the upper limit even if the minimum is
    // larger.
    if (engine::Physics::SphereCast(world(), pivot, ObstacleRadius, direction, hit, full, ObstacleLayers,
                                    engine::QueryTriggerInteraction::Ignore))
        allowed = std::min(full, std::max(ObstacleMinDistance, hit.distance));
    // The wanted distance may have shrunk since the last step, so the remembered one is limited to
    // it.
    float current = pulledDistance_ < 0 ? full : std::min(pulledDistance_, full);
    if (allowed <= current) {
        current = allowed;  // straight in: the lens never goes behind what is in the way
    } else {
        // An exponential ease gives the same release at different frame rates: rate 3 over 0.1 s
        // closes about 26 percent of the gap, in one frame or in two of half the length.
        const float ease = 1.0f - std::exp(-ObstacleReleaseRate * engine::Time::deltaTime());
        current += (allowed - current) * ease;
        // The ease alone only approaches its goal, so the last centimetre is snapped.
        if (allowed - current < 0.01f) current = allowed;
    }
    // Back at full length the pull ends and the state returns to -1, which also tells ChaseFollow
    // to skip the lift.
    if (current >= full - 1e-4f) {
        pulledDistance_ = -1.0f;
        return wanted;
    }
    pulledDistance_ = current;
    return pivot + direction * current;
}

engine::Rigidbody* Race_Camera::CarBody() const {
    Transform* cached = target_cache.Get();
    // Searches from the target upwards, so the body may sit on the target or further up. Without a
    // car the result is null, which ChaseFollow reads as speed 0.
    return cached ? cached->gameObject().GetComponentInParent<engine::Rigidbody>() : nullptr;
}

// --- the pause screen's requests ---

void Race_Camera::FindRequests() {
    // Unscaled time keeps the search going while the game time is stopped by a pause.
    const double now = world().time.unscaledTime;
    if (now < nextRequestSearch_) return;
    nextRequestSearch_ = now + kRequestSearchInterval;
    // Rebuilt at each search, also when controllers are already known, so new ones join and
    // vanished ones drop out.
    requesters_.clear();
    for (Interfaces::IVelmoraCameraRequests* r : world().FindObjectsOfType<Interfaces::IVelmoraCameraRequests>(true))
        requesters_.emplace_back(r);
    // Controllers assigned by hand are added even if the search did not return them; the
    // comparison keeps each in the list once.
    for (const auto* set : {&pause, &cameraButton})
        if (Interfaces::IVelmoraCameraRequests* r = set->Get())
            if (std::none_of(requesters_.begin(), requesters_.end(), [&](const auto& q) { return q.Get() == r; }))
                requesters_.emplace_back(r);
    if (!requesters_.empty()) {
        // Fills only empty references, so an assigned controller keeps its place. SetRearViewKey
        // writes the key to pause.
        if (!pause) pause = requesters_.front();
        if (!cameraButton) cameraButton = requesters_.front();
    }
}

bool Race_Camera::RearViewHeld() const {
    if (localBackView_) return true;
    // One controller holding the rear view is enough; references that have become empty are passed
    // over.
    return std::any_of(requesters_.begin(), requesters_.end(), [](const auto& r) {
        const Interfaces::IVelmoraCameraRequests* q = r.Get();
        return q && q->ShowBackView();
    });
}

void Race_Camera::SetRearViewKey(bool held) {
    // With a controller the key state lives there and comes back through RearViewHeld; the local
    // flag stands in while there is none.
    if (Interfaces::IVelmoraCameraRequests* p = pause.Get()) p->SetShowBackView(held);
    else localBackView_ = held;
    // Needed when the key was pressed without a controller and one was found before the release;
    // the local flag would otherwise stay set.
    if (!held) localBackView_ = false;
}

bool Race_Camera::TakeNextViewRequest() {
    bool asked = false;
    for (const auto& r : requesters_)
        if (Interfaces::IVelmoraCameraRequests* q = r.Get(); q && q->SecondCamera()) {
            asked = true;
            // The loop goes on after a hit so that all pending requests are cleared; two
            // controllers asking in the same step cause one change of view.
            q->SetSecondCamera(false);
        }
    return asked;
}

}  // namespace Velmora
