#include "velmora/ai/velmora_racer_pro_ai.hpp"

// Index: initialisation - the driving step - the route step (target,
// smoothing, reversing, throttle and braking, waypoint switch) - stuck check
// and recovery - layers - geometry helpers.

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/ai/line_geometry.hpp"
#include "velmora/ai/nav_debug.hpp"
#include "velmora/markers/way_point_item.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/race/racer_register.hpp"

namespace Velmora {

using engine::Vec3;

namespace {
constexpr float kStuckSpeedKmh = 5;
constexpr float kStopReversingDelaySeconds = 0.1f;
/// The throttle's lift for steering applies in full from this speed up (km/h).
constexpr float kFullLiftKmh = 40;
/// Below this speed (km/h) the brain's braking flags do not hold the car.
constexpr float kCreepKmh = 10;
/// The steering decision is held within SteerLimit: this share of full lock
/// from this speed (km/h) up.
constexpr float kSteerLimitAtSpeed = 0.4f;
constexpr float kSteerLimitSpeedKmh = 90;
/// A car rolling forwards faster than this (km/h) brakes before it reverses.
constexpr float kReverseStartKmh = 8;
/// Driving out of a blocked spot, the full lock ends once the car rolls
/// forwards this fast (km/h) with its target ahead: full lock at speed spins it.
constexpr float kLockReleaseKmh = 20;
/// A waypoint the car has passed (its line across the road is behind the car)
/// counts as reached when it is closer than this, metres.
constexpr float kPassedReach = 60;
/// A recovery spot is free when no other car is within a car's length of it
/// (metres); a ghosted car is solid again only that far from every other car.
constexpr float kFreeSpotMetres = 5;
/// ... and no car is coming up the road within this distance behind it.
constexpr float kClearBehindMetres = 40;
/// Cars this close to a car being put back were tangled with it (metres).
constexpr float kTangledMetres = 6;
/// A recovery looks for a free spot on the waypoint last passed and this many
/// waypoints in all, going back.
constexpr int kRecoverySpotsBack = 4;
/// The escape offset keeps the target this far inside the road's edges, and
/// moves it at most kMaxEscape off the racing line, metres: enough to pass a
/// car, not a dive across the road.
constexpr float kEscapeEdgeMargin = 1.5f;
constexpr float kMaxEscape = 4.5f;

float EscapeRoom(float wide) { return engine::Clamp(wide - kEscapeEdgeMargin, 0.0f, kMaxEscape); }

float SpeedKmh(const engine::Rigidbody& body) {
    return static_cast<float>(engine::RoundToInt(engine::Magnitude(body.velocity()) * 3.6f));
}
}  // namespace

Velmora_Racer_Pro_AI::Velmora_Racer_Pro_AI() {
    RegisterOperation("stopReversing", [this] { stopReversing(); });
}

// --- initialisation ---

void Velmora_Racer_Pro_AI::Start() {
    Initialize_AI();
    engine::GameObject* managerObject = world().Find("_RaceManager");
    RaceManager = managerObject ? managerObject->GetComponent<Race_Manager>() : nullptr;
    if (!RaceManager) engine::Log::Message("Racemanager not found!");
    RaceRegister = GetComponent<Racer_Register>();
    if (!RaceRegister) engine::Log::Message("Race Register not found!");
    VelmoraCarController = GetComponent<Interfaces::IVelmoraCarController>();
    controller_ = nullptr;
    if (!VelmoraCarController) engine::Log::Message("Car Controller not found!");
    // Without a race manager the set-up stops here; every driving step then
    // fails and is logged, and the car is not driven.
    if (!RaceManager) return;
    waypointContainer = RaceManager->Waypoints;
    GetWaypoints();
}

void Velmora_Racer_Pro_AI::GetWaypoints() {
    waypoints.clear();
    engine::GameObject* container = waypointContainer.Get();
    if (!container) return;
    container->transform().ForEachDescendant([this](engine::Transform& t) {
        if (t.gameObject().activeInHierarchy()) waypoints.emplace_back(&t);
    });
}

Race_Manager& Velmora_Racer_Pro_AI::Manager() const {
    if (Race_Manager* m = RaceManager.Get()) return *m;
    throw std::runtime_error("Velmora_Racer_Pro_AI: no race manager");
}

Racer_Register& Velmora_Racer_Pro_AI::Register() const {
    if (Racer_Register* r = RaceRegister.Get()) return *r;
    throw std::runtime_error("Velmora_Racer_Pro_AI: no Racer_Register on the car");
}

Interfaces::IVelmoraCarController& Velmora_Racer_Pro_AI::Controller() const {
    if (controller_ && controllerComponent_.Get()) return *controller_;
    if (auto* c = VelmoraCarController.Get()) {
        controllerComponent_ = dynamic_cast<engine::Component*>(c);
        controller_ = controllerComponent_.Get() ? c : nullptr;
        return *c;
    }
    throw std::runtime_error("Velmora_Racer_Pro_AI: no car controller on the car");
}

// --- the driving step ---

void Velmora_Racer_Pro_AI::FixedUpdate() {
    // A failing step is logged as its message, a space and where it failed
    // (the component and the step), and the next step starts from the top.
    try {
        DrivingStep();
    } catch (const std::exception& e) {
        ++failedSteps;
        engine::Log::Error(std::string(e.what()) + " " + "at Velmora::Velmora_Racer_Pro_AI::FixedUpdate > " + step_);
    }
}

void Velmora_Racer_Pro_AI::DrivingStep() {
    step_ = "speed";
    engine::Rigidbody* body = body_.Get();
    if (!body) body_ = body = GetComponent<engine::Rigidbody>();
    if (!body) throw std::runtime_error("Velmora_Racer_Pro_AI: no rigid body on the car");
    CarSpeedKm = SpeedKmh(*body);
    VehicleSpeed = CarSpeedKm;

    // The controller is looked up once per step (an interface lookup is a
    // cross-cast), at the first step that needs it.
    Interfaces::IVelmoraCarController* controller = nullptr;
    auto drive = [&]() -> Interfaces::IVelmoraCarController& {
        if (!controller) controller = &Controller();
        return *controller;
    };

    step_ = "ShiftGears";
    if (Manager().IsRaceStarted && !Register().IsRacerFinished && !game::MainVariables::raceFinished)
        drive().ShiftGears();

    step_ = "ApplyDrive";
    const bool handbrake = VelmoraHandbrake != 0;
    if (VelmoraThrottle < 0) drive().ApplyDrive(0, std::fabs(VelmoraThrottle), handbrake);
    else drive().ApplyDrive(VelmoraThrottle, 0, handbrake);
    drive().ApplySteer(VelmoraSteer);
    drive().SetIsReversing(AIReversing);
    drive().SetIsBraking(IsBraking);

    step_ = "CheckIsCarStuck";
    CheckIsCarStuck();
    step_ = "ExecuteRadar";
    ExecuteRadar();
    step_ = "CalculateRoute";
    CalculateRoute();
    step_ = "";
}

// --- the route step ---

void Velmora_Racer_Pro_AI::CalculateRoute() {
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoints.size()))
        throw std::out_of_range("Velmora_Racer_Pro_AI: waypoint " + std::to_string(currentWaypoint) +
                                " of " + std::to_string(waypoints.size()));
    engine::Transform* w = waypoints[currentWaypoint].Get();
    if (!w) throw std::runtime_error("Velmora_Racer_Pro_AI: waypoint " + std::to_string(currentWaypoint) + " is gone");
    engine::Transform& car = transform();

    IsBraking = false;
    if (WillReCalculate) {
        auto* item = w->gameObject().GetComponent<WayPointItem>();
        if (!item) throw std::runtime_error("Velmora_Racer_Pro_AI: waypoint " + w->gameObject().name +
                                            " has no WayPointItem");
        // On the first lap, with the field still together, every driver
        // takes the corners a little more carefully.
        const Racer_Register* reg = RaceRegister.Get();
        const float scale = BrakeSpeedScale * (reg && reg->GamerCurrentLap <= 1 ? FirstLapBrakeSpeedShare : 1.0f);
        SoftBrakeSpeed = item->SoftBrakeSpeed * scale;
        HardBrakeSpeed = item->HardBrakeSpeed * scale;
        leftWide_ = item->LeftWide;
        rightWide_ = item->RightWide;
        if (game::MainVariables::raceFinished) {
            // The race is over: brake down to walking pace at every waypoint.
            SoftBrakeSpeed = 2;
            HardBrakeSpeed = 120;
            IsBraking = true;
        }
        Vec3 wp = w->position();
        ProbableWaypointPosition = Vec3(wp.x, car.position().y, wp.z);
        RelativeWaypointPosition = car.InverseTransformPoint(ProbableWaypointPosition);
        NextWPDis = engine::Distance(car.position(), ProbableWaypointPosition);
        // The local x coordinate (a length) is taken as an angle in degrees:
        // that is what spreads the cars over the road as they are tuned.
        float c = NextWPDis * std::sin(RelativeWaypointPosition.x * engine::kPi / 180.0f);
        EscapeDistance = c;
        // The escape is chosen within the room the road leaves beside the
        // waypoint, not up to its edges.
        EscapeDistance = ThinkNewEscapePoint(EscapeRoom(leftWide_), EscapeRoom(rightWide_), currentWaypoint, c,
                                             RelativeWaypointPosition.x, AIOldRoadPosition);
        WillReCalculate = false;
    }

    Vec3 wp = w->position();
    // The offset moves the target across the road (positive: to the left),
    // kept on the road.
    // The path's direction at the waypoint (they stand still: worked out once per waypoint).
    if (alongWaypoint_ != currentWaypoint) {
        along_ = PathDirection(currentWaypoint);
        alongWaypoint_ = currentWaypoint;
    }
    const Vec3 along = along_;
    const Vec3 left(-along.z, 0, along.x);
    const Vec3 shifted = wp + left * engine::Clamp(EscapeDistance, -EscapeRoom(rightWide_), EscapeRoom(leftWide_));
    ProbableWaypointPositionNew = Vec3(shifted.x, car.position().y, shifted.z);
    RelativeWaypointPositionNew = car.InverseTransformPoint(ProbableWaypointPositionNew);
    const Vec3 r = RelativeWaypointPositionNew;
    const float rLength = engine::Magnitude(r);
    // A target exactly on the car gives no direction: steer straight.
    const float s = rLength > 0 ? r.x / rLength : 0.0f;

    VelmoraSteerFirst = SmoothSteer(s);

    // A target behind the car: it reverses, but only once it has braked down
    // to walking pace; until then it brakes and steers for the target.
    bool brakeToReverse = false;
    if (r.z < 0 && !ReverseLockedbyObstacle && !AIReversing && ForwardSpeedKmh() > kReverseStartKmh) {
        brakeToReverse = true;
    } else if (r.z < 0 && !ReverseLockedbyObstacle) {
        if (!AIReversing) reversingStartSpeedsKmh.push_back(ForwardSpeedKmh());
        AIReversing = true;
        IsReversing = true;
    }

    if (!AIReversing) {
        ReverseTimeRoadPosition = AICurrentRoadPosition;
        // The avoidance term steers a car on the move; at walking pace it
        // would cancel the turn toward the target and leave the car crawling
        // into the one beside it.
        VelmoraSteer = VelmoraSteerFirst + SteerFactor * std::min(1.0f, CarSpeedKm / kCreepKmh);
    } else {
        if (!isSteeringLocked) {
            VelmoraSteerCorrectionFactor = VelmoraSteer > 0 ? 1.0f : -1.0f;
            if (ReverseTimeRoadPosition == eAIRoadPosition::Right) VelmoraSteerCorrectionFactor = -VelmoraSteerCorrectionFactor;
            isSteeringLocked = true;
        }
        VelmoraSteer = VelmoraSteerCorrectionFactor;
        if (r.z > 5) Invoke("stopReversing", kStopReversingDelaySeconds);
    }

    if (r.z > 25) ReverseLockedbyObstacle = false;

    if (std::fabs(VelmoraSteer) >= 1.5f) {
        VelmoraThrottle = 0;
    } else {
        // The lift for steering grows with speed: from a standstill the car
        // drives off toward its target however far it must turn.
        const float lift = 0.5f * AISpeedFactor * std::fabs(VelmoraSteer) * std::min(1.0f, CarSpeedKm / kFullLiftKmh);
        float t = AIReversing ? -1.0f : (rLength > 0 ? r.z / rLength : 0.0f) - lift;
        VelmoraThrottle = t;
        if (SoftBrakeSpeed > 1) {
            bool zone = false;
            if (SoftBrakeSpeed < CarSpeedKm && CarSpeedKm < HardBrakeSpeed) {
                t = WithBrakeFactor(t, AISoftBrakeFactor);
                zone = true;
            } else if (CarSpeedKm > HardBrakeSpeed) {
                t = WithBrakeFactor(t, AIHardBrakeFactor);
                zone = true;
            }
            if (zone) {
                VelmoraThrottle = t;
                IsBraking = true;
            }
        }
        // The brain's braking flags slow a moving car; one that has come to
        // walking pace creeps on, steering for its target, rather than stand
        // braked in front of what it cannot pass until it is put back.
        if (CarSpeedKm < kCreepKmh) {
        } else if (AISoftBraking) {
            VelmoraThrottle = WithBrakeFactor(t, AISoftBrakeFactor);
            IsBraking = true;
        } else if (AIHardBraking) {
            VelmoraThrottle = WithBrakeFactor(t, AIHardBrakeFactor);
            IsBraking = true;
        }
    }

    if (brakeToReverse) {
        VelmoraThrottle = -1;
        IsBraking = true;
    }

    // At speed no decision turns the wheel further than a hard turn needs:
    // full lock (an avoidance reflex, a big escape) at racing speed spins the car.
    if (!AIReversing) {
        const float limit = SteerLimit(CarSpeedKm);
        VelmoraSteer = engine::Clamp(VelmoraSteer, -limit, limit);
    }

    if (ReverseLockedbyObstacle && r.z > 0 && ForwardSpeedKmh() > kLockReleaseKmh) {
        ReverseLockedbyObstacle = false;
        isSteeringLocked = false;
    }
    if (ReverseLockedbyObstacle) {
        VelmoraSteer = VelmoraSteer > 0 ? 1.0f : -1.0f;
        isSteeringLocked = true;
        VelmoraThrottle = 1;
    }

    // The waypoint is reached within the switching distance, or once the car
    // is past its line across the road (a car that ran wide of it).
    const float switchDistance = engine::Random::Range(nextWPCoef, nextWPCoef + 3);
    const Vec3 fromWaypoint = car.position() - w->position();
    const bool passed = waypoints.size() > 1 && engine::Magnitude(fromWaypoint) < kPassedReach &&
                        glm::dot(Vec3(fromWaypoint.x, 0, fromWaypoint.z), along) > 0;
    if (rLength < switchDistance || passed) {
        currentWaypoint += 1;
        if (currentWaypoint >= static_cast<int>(waypoints.size())) currentWaypoint = 0;
        WillReCalculate = true;
    }

    if (ShowNavDebugLines) {
        NavDebug::Line(car.position(), ProbableWaypointPosition, NavDebugColor::Cyan);
        NavDebug::Line(car.position(), ProbableWaypointPositionNew, NavDebugColor::Yellow);
    }
}

Vec3 Velmora_Racer_Pro_AI::PathDirection(int index) const {
    const int n = static_cast<int>(waypoints.size());
    auto at = [&](int i) -> const engine::Transform* {
        if (i < 0 || i >= n) return nullptr;
        return waypoints[static_cast<size_t>(i)].Get();
    };
    const bool sprint = RaceManager && RaceManager->RaceType == RaceTypeEnum::Sprint;
    const int before = index > 0 ? index - 1 : (sprint ? index : n - 1);
    const int after = index < n - 1 ? index + 1 : (sprint ? index : 0);
    auto level = [](Vec3 d) {
        d.y = 0;
        return d;
    };
    // From the waypoint before to the one after; failing that (two
    // waypoints, the ends of a sprint) from this one to the next, or from
    // the one before to this; failing everything, along the car's nose.
    const engine::Transform* here = at(index);
    const engine::Transform* a = at(before);
    const engine::Transform* b = at(after);
    for (Vec3 d : {a && b ? level(b->position() - a->position()) : Vec3(0),
                   here && b ? level(b->position() - here->position()) : Vec3(0),
                   here && a ? level(here->position() - a->position()) : Vec3(0), level(transform().forward())})
        if (engine::Magnitude(d) > 1e-4f) return engine::Normalized(d);
    return Vec3(0, 0, 1);
}

float Velmora_Racer_Pro_AI::SteerLimit(float speedKmh) {
    // 1.5 (beyond full lock, so no limit) at walking pace, falling to
    // kSteerLimitAtSpeed by kSteerLimitSpeedKmh.
    const float k = engine::Clamp01((speedKmh - kCreepKmh) / (kSteerLimitSpeedKmh - kCreepKmh));
    return 1.5f + (kSteerLimitAtSpeed - 1.5f) * k;
}

float Velmora_Racer_Pro_AI::WithBrakeFactor(float t, float factor) {
    // A braking factor (below zero) turns the throttle into braking of its
    // size. A throttle already below zero (the route lifts for a sharp turn)
    // must brake too: multiplied by the factor it would turn into throttle.
    if (factor < 0) return -std::fabs(t * factor);
    return t * factor;
}

float Velmora_Racer_Pro_AI::ForwardSpeedKmh() const {
    // The body is looked up in the physics step; a route step called before
    // any (a driver that has not stepped yet) finds it itself.
    const engine::Rigidbody* body = body_.Get();
    if (!body) body = GetComponent<engine::Rigidbody>();
    return body ? glm::dot(body->velocity(), transform().forward()) * 3.6f : 0.0f;
}

float Velmora_Racer_Pro_AI::SmoothSteer(float s) {
    const float dt = world().time.deltaTime;
    const float p = VelmoraSteerFirst;
    if (AIWillEscape || !UseSteerSmoothing) return s;
    if (!UseLerp) {
        if (std::fabs(s) >= SteerSmoothingReleaseCoef) return s;
        return s * dt * engine::Random::Range(SteerSmoothingLow, SteerSmoothingHigh);
    }
    if (std::fabs(s) < SteerSmoothingReleaseCoef) return s;
    if (SteerSmoothingMode == eSteerSmoothingMode::Basic) {
        float previous = p;
        if ((s < 0 && previous > 0) || (s > 0 && previous < 0)) {
            previous = 0;
            VelmoraSteerFirst = 0;
        }
        float k = engine::Clamp(dt * engine::Random::Range(SteerSmoothingLow / 10, SteerSmoothingHigh / 10), 0.0f, 1.0f);
        return previous + (s - previous) * k;
    }
    // Frame-rate bands: the race manager's WorkingFPS picks the gain range.
    if (!FPSBasedSmoothingdata) throw std::runtime_error("Velmora_Racer_Pro_AI: FPSBased smoothing without FPSBasedSmoothingdata");
    const SmoothingBase* band = FPSBasedSmoothingdata->Band(Manager().WorkingFPS);
    if (!band) throw std::runtime_error("Velmora_Racer_Pro_AI: FPSBasedSmoothingdata lacks the band for this frame rate");
    return s * dt * engine::Random::Range(band->Min, band->Max);
}

void Velmora_Racer_Pro_AI::stopReversing() {
    VelmoraThrottle = 0;
    AIReversing = false;
    IsReversing = false;
    isSteeringLocked = false;
}

// --- stuck check and recovery ---

void Velmora_Racer_Pro_AI::CheckIsCarStuck() {
    Racer_Register& reg = Register();
    if (reg.IsRacerStarted && !reg.IsRacerFinished && !game::MainVariables::raceFinished && !reg.IsRacerDestroyed) {
        if (CarSpeedKm < kStuckSpeedKmh) StuckResetTimer += world().time.deltaTime;
        else StuckResetTimer = 0;
        if (StuckResetTimer > StuckResetWait) RecoverCar();
    }
    if (layerChangeStarted) layerChangeForIgnoreProcessor();
}

void Velmora_Racer_Pro_AI::PlaceAt(engine::Transform& target) {
    engine::Transform& car = transform();
    car.SetRotation(engine::LookRotation(target.forward(), engine::vec3::up));
    car.SetPosition(target.position() + engine::vec3::up * 0.1f + engine::vec3::right * 0.1f);
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(Vec3(0));
        body->SetAngularVelocity(Vec3(0));
    } else {
        throw std::runtime_error("Velmora_Racer_Pro_AI: no rigid body on the car");
    }
}

void Velmora_Racer_Pro_AI::RecoverCar() {
    if (waypoints.empty()) throw std::out_of_range("Velmora_Racer_Pro_AI: no waypoints to recover onto");
    // The waypoint last passed. Heading for the first waypoint of a circuit,
    // that is the last one, before the finish line: putting the car on the
    // first waypoint would carry it over the line without crossing the
    // finish trigger, and the lap would never count. Only a sprint's first
    // waypoint has nothing before it.
    int index = currentWaypoint - 1;
    if (currentWaypoint == 0) {
        const Race_Manager* manager = RaceManager.Get();
        const bool sprint = manager && manager->RaceType == RaceTypeEnum::Sprint;
        index = sprint ? 0 : static_cast<int>(waypoints.size()) - 1;
    }
    if (index < 0 || index >= static_cast<int>(waypoints.size()))
        throw std::out_of_range("Velmora_Racer_Pro_AI: waypoint " + std::to_string(index) + " out of range");
    // Only onto a spot no other car occupies (ghosted or not): that waypoint
    // or one of the few before it (never back past the first); with none
    // free, the car waits where it is and tries again in the next step.
    int chosen = -1;
    for (int k = 0; k < kRecoverySpotsBack && index - k >= 0; ++k) {
        const engine::Transform* spot = waypoints[index - k].Get();
        if (!spot) throw std::runtime_error("Velmora_Racer_Pro_AI: the waypoint to recover onto is gone");
        if (SpotIsFree(index - k)) {
            chosen = index - k;
            break;
        }
    }
    if (chosen < 0) return;
    if (chosen != index) {
        currentWaypoint = (chosen + 1) % static_cast<int>(waypoints.size());
        WillReCalculate = true;
    }
    engine::Transform* target = waypoints[chosen].Get();
    // The cars this one was tangled with are free once it has gone: they get
    // the stuck wait anew to drive off by themselves.
    const Vec3 stuckAt = transform().position();
    for (Racer_Register* other : world().FindObjectsOfType<Racer_Register>())
        if (&other->gameObject() != &gameObject() &&
            engine::Distance(other->transform().position(), stuckAt) < kTangledMetres)
            if (auto* driver = other->GetComponent<Velmora_Racer_Pro_AI>()) driver->StuckResetTimer = 0;

    VelmoraThrottle = 0;
    VelmoraSteer = 0;
    AIReversing = false;
    ClearReverseLock();
    Controller().SetGear(2);
    Controller().ApplyDrive(0, 0, false);
    PlaceAt(*target);
    StartGhosting();
}

float Velmora_Racer_Pro_AI::DistanceToNearestCar(const Vec3& point) const {
    float best = std::numeric_limits<float>::infinity();
    for (const Racer_Register* other : world().FindObjectsOfType<Racer_Register>())
        if (&other->gameObject() != &gameObject())
            best = std::min(best, engine::Distance(other->transform().position(), point));
    return best;
}

bool Velmora_Racer_Pro_AI::SpotIsFree(int index) const {
    const engine::Transform* spot = waypoints[static_cast<size_t>(index)].Get();
    if (!spot) return false;
    const Vec3 at = spot->position();
    const Vec3 along = PathDirection(index);
    for (const Racer_Register* other : world().FindObjectsOfType<Racer_Register>()) {
        if (&other->gameObject() == &gameObject()) continue;
        const Vec3 d = other->transform().position() - at;
        const float distance = engine::Magnitude(d);
        if (distance < kFreeSpotMetres) return false;
        // A car coming up the road behind the spot would run into (or, while
        // this one is ghosted, through) a car put there at rest.
        if (distance < kClearBehindMetres && glm::dot(Vec3(d.x, 0, d.z), along) < 0) return false;
    }
    return true;
}

void Velmora_Racer_Pro_AI::RecoverCar(engine::Transform* TargetPosition) {
    if (!TargetPosition) throw std::invalid_argument("Velmora_Racer_Pro_AI: RecoverCar needs a target");
    if (ShowNavDebugLines) NavDebug::Line(transform().position(), TargetPosition->position(), NavDebugColor::Red);
    VelmoraThrottle = 0;
    VelmoraSteer = 0;
    IsReversing = false;
    ClearReverseLock();
    Controller().SetGear(1);
    Controller().ApplyDrive(0, 0, true);
    Controller().SetIsPreviouslyReversed(true);
    PlaceAt(*TargetPosition);
    StartGhosting();
}

void Velmora_Racer_Pro_AI::StartGhosting() {
    StuckResetTimer = 0;
    layerChangeTimer = layerChangeTimerValue;
    currentLayerCache = engine::Layers::LayerToName(gameObject().layer);
    currentLayerNumber_ = gameObject().layer;
    ChangeLayersRecursively(transform(), "IGNORE");
    ghosted_ = true;
    layerChangeStarted = true;
    ++recoveryCount;
}

void Velmora_Racer_Pro_AI::ClearReverseLock() {
    // The car stands on the path facing along it: whatever blocked it from
    // behind is gone. A lock kept from before would hold full steering until
    // the target is 25 m ahead, which a target closer than that never is, and
    // the car would circle on the spot and be put back again and again.
    ReverseLockedbyObstacle = false;
    isSteeringLocked = false;
}

// --- layers ---

void Velmora_Racer_Pro_AI::layerChangeForIgnoreProcessor() {
    layerChangeTimer -= world().time.deltaTime;
    // A ghosted car takes its layers back only once it overlaps nobody:
    // two cars made solid inside each other fly apart.
    if (layerChangeTimer <= 0 && ghosted_ && DistanceToNearestCar(transform().position()) < kFreeSpotMetres) return;
    if (layerChangeTimer <= 0) {
        // A car on a layer without a name is put back by the layer's number.
        if (engine::Layers::NameToLayer(currentLayerCache) >= 0) ChangeLayersRecursively(transform(), currentLayerCache);
        else SetChildLayers(transform(), currentLayerNumber_);
        ghosted_ = false;
        layerChangeTimer = layerChangeTimerValue;
    }
}

void Velmora_Racer_Pro_AI::ChangeLayersRecursively(engine::Transform& trans, const std::string& LayerName) {
    const int layer = engine::Layers::NameToLayer(LayerName);
    if (layer < 0) {
        engine::Log::Warning("VELMORA WARNING\r\nNo layer named \"" + LayerName + "\"; the car's layers stay as they are");
        return;
    }
    SetChildLayers(trans, layer);
}

void Velmora_Racer_Pro_AI::SetChildLayers(engine::Transform& trans, int layer) {
    for (engine::Transform* child : trans.children()) {
        child->gameObject().layer = layer;
        SetChildLayers(*child, layer);
    }
}

// --- geometry helpers ---

Vec3 Velmora_Racer_Pro_AI::NearestPoint(const Vec3& lineStart, const Vec3& lineEnd, const Vec3& point) {
    return NearestPointOnLine(lineStart, lineEnd, point);
}

Vec3 Velmora_Racer_Pro_AI::NearestPointStrict(const Vec3& lineStart, const Vec3& lineEnd, const Vec3& point) {
    return NearestPointOnSegment(lineStart, lineEnd, point);
}

}  // namespace Velmora
