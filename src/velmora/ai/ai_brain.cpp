/*
 * Gives one AI car its perception and its choice of sideways offset. Initialize_AI loads the
 * tuning and derives the sensor shapes from it; each radar cycle then filters rivals, rates
 * stress, computes the steering term and casts the rays, every stage reading fields the earlier
 * ones left. ThinkNewEscapePoint is called apart from the radar and turns the flags and rival data
 * of the latest cycle into an offset. A _DistancePoint child must exist before the first cycle, or
 * CalculateEscaping throws.
 */
#include "velmora/ai/ai_brain.hpp"

// Index: initialisation and configuration - radar - prediction - steering
// term - sensors (faster car, obstacles, reverse) - escape offset - racer face.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "velmora/ai/line_geometry.hpp"
#include "velmora/ai/nav_debug.hpp"
#include "velmora/helpers/json_utils.hpp"

namespace Velmora {

using engine::Vec3;

namespace {

// The search resumes where the pair was removed, so the text is scanned once. Single line feeds
// stay.
void RemoveCrLf(std::string& text) {
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 2);
}

// A decimal number in the en-US form: optional surrounding white space, an
// optional sign, digits with optional ',' thousands separators, an optional
// '.' fraction and exponent. False for anything else.
bool ParseEnUsNumber(const std::string& text, float& out) {
    size_t b = text.find_first_not_of(" \t\r\n");
    size_t e = text.find_last_not_of(" \t\r\n");
    // Text that is empty or all white space has no first character to parse.
    if (b == std::string::npos) return false;
    std::string s;
    bool negative = false;
    size_t i = b;
    // The sign is taken by hand because from_chars accepts no leading plus; it is applied again at
    // the end.
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    bool seenPoint = false, seenExponent = false;
    for (; i <= e; ++i) {
        char c = text[i];
        // So 1,234.5 is read as 1234.5. A comma after the point is kept instead, stops from_chars
        // early and makes the text invalid.
        if (c == ',' && !seenPoint && !seenExponent) continue;  // thousands separator
        if (c == '.') seenPoint = true;
        if (c == 'e' || c == 'E') seenExponent = true;
        s += c;
    }
    // Nothing is left when the text was just a sign or commas.
    if (s.empty()) return false;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    float value = 0;
    // from_chars ignores the locale, so the point stays the decimal mark on any system. It stops
    // at the first character it cannot use, so 12abc is caught by comparing ptr with last.
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // "nan" and "inf" parse, but no setting means them: a car told to brake at
    // infinity never finishes.
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) return false;
    // Written on success alone; on failure the caller's value stays as it was.
    out = negative ? -value : value;
    return true;
}

Vec3 Normalize(const Vec3& v) { return engine::Normalized(v); }

}  // namespace

// Seven significant digits without trailing zeros: 0.5 stays 0.5, and a third becomes 0.3333333.
std::string AiNumberText(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    return buf;
}

// --- initialisation and configuration ---

engine::Transform& AI_Brain::MyTransform() const {
    if (!myTransform) {
        // Every object has its own transform, so the parent's is never needed here.
        const_cast<AI_Brain*>(this)->myTransform = &transform();
    }
    return *myTransform;
}

// The order matters: the level selects the configuration, the configuration replaces angles and
// distances, and the cosine and sensor widths are computed from those at the end. Deriving them
// earlier would use the values from before loading.
void AI_Brain::Initialize_AI() {
    MyTransform();
    AICurrentRoadPosition = AIOldRoadPosition = eAIRoadPosition::UnKnown;
    // Captured before the configuration is loaded: a restore returns the
    // forward sensor to the length the car was set up with.
    DedectionFrequencyOriginal = DedectionFrequency;
    ForwardSensorDistanceOriginal = ForwardSensorDistance;
    // Replaces the level and temperament set on the car, and must come before
    // BuildAICoefficiencies reads the level.
    if (RandomizeBehaviors) {
        AILevelBehavior = static_cast<eAIProLevel>(engine::Random::Range(0, 2));
        AIStateBehavior = static_cast<eAIBehavior>(engine::Random::Range(0, 2));
    }
    BuildAICoefficiencies();

    // A missing point is just a warning here, but the first radar cycle cannot do without it.
    CachedDistancePoint = transform().Find("_DistancePoint");
    if (!CachedDistancePoint)
        engine::Log::Warning(
            "VELMORA WARNING\r\nDistance checker object not found! Be sure _DistancePoint named object placed "
            "under child!");
    CachedReversePoint = transform().Find("_ReversePoint");
    if (!CachedReversePoint) engine::Log::Message("Reverse Point Missing!");

    CollisionAvoidAngleCos = std::cos(CollisionAvoidAngle * engine::kDeg2Rad);
    // Sideways reach at the sensor's far end. With 45 degrees and a distance of 3 it is 3, and
    // CalculateEscaping combines 3 sideways with 3 forward into a ray at 45 degrees.
    SideSensorWide = std::tan(SideSensorAngle * engine::kDeg2Rad) * SideSensorDistance;
    // The side sensors' reach spreads the angled forward sensors too.
    ForwardSensorWide = SideSensorDistance * std::tan(ForwardSensorAngle * engine::kDeg2Rad);
    // A random first delay staggers cars that start together, so their radars do not all fall in
    // the same frame.
    NextDedectionCycle = engine::Random::Range(0.0f, 1.0f);
}

// The three fixed levels overwrite AiConfigFile. Custom keeps the name already set, and with no
// name the car runs on its present field values.
void AI_Brain::BuildAICoefficiencies() {
    switch (AILevelBehavior) {
        case eAIProLevel::Novice: AiConfigFile = "ai_setup_novice"; break;
        case eAIProLevel::Intermediate: AiConfigFile = "ai_setup_intermediate"; break;
        case eAIProLevel::Pro: AiConfigFile = "ai_setup_pro"; break;
        case eAIProLevel::Custom:
            if (AiConfigFile.empty()) return;
            break;
    }
    LoadAiConfiguration(AiConfigFile);
}

// Copies text settings into the fields through a table of names and member pointers. Fields are
// assigned one at a time, so an error halfway leaves the earlier ones changed and the later ones
// as they were.
void AI_Brain::LoadAiConfiguration(const std::string& ConfigurationFile) {
    struct Key {
        const char* name;
        float AI_Brain::*field;
    };
    // A new setting needs just a row here, but every file that is read in full must then contain
    // it, since a missing key throws.
    static const Key keys[] = {
        {"collision_avoid_factor", &AI_Brain::CollisionAvoidFactor},
        {"speed_factor", &AI_Brain::AISpeedFactor},
        {"steer_factor", &AI_Brain::AISteerFactor},
        {"escape_factor", &AI_Brain::AIEscapeFactor},
        {"softbrake_factor", &AI_Brain::AISoftBrakeFactor},
        {"hardbrake_factor", &AI_Brain::AIHardBrakeFactor},
        {"dedection_radius", &AI_Brain::DedectionRadius},
        {"dedection_frequency", &AI_Brain::DedectionFrequency},
        {"collision_avoid_angle", &AI_Brain::CollisionAvoidAngle},
        {"collision_avoid_time", &AI_Brain::CollisionAvoidTime},
        {"forward_sensor_distance", &AI_Brain::ForwardSensorDistance},
        {"forward_sensor_angle", &AI_Brain::ForwardSensorAngle},
        {"side_sensor_distance", &AI_Brain::SideSensorDistance},
        {"side_sensor_angle", &AI_Brain::SideSensorAngle},
        {"wall_sensor_distance", &AI_Brain::WallSensorDistance},
        {"obstacle_dedection_distance", &AI_Brain::ObstacleDetectionDistance},
        {"obstacle_avoid_factor", &AI_Brain::ObstacleAvoidFactor},
    };
    try {
        // Comment lines dropped, lines joined; throws when the resource is missing.
        std::string text = Helpers::JsonUtils::ReadJsonFile(ConfigurationFile);
        RemoveCrLf(text);
        // An empty file is no error: the fields keep their values.
        if (text.empty()) return;
        nlohmann::json root = nlohmann::json::parse(text);
        if (!root.is_object()) throw std::runtime_error("configuration is not an object");
        // This key works as a marker: without it the rest is skipped silently. Its value is not
        // used.
        if (!root.contains("seperation_factor")) return;
        for (const Key& key : keys) {
            const auto& value = root.at(key.name);
            // Numbers are expected as quoted text; a plain JSON number is rejected.
            if (!value.is_string()) throw std::runtime_error(std::string(key.name) + " is not text");
            float number = 0;
            if (!ParseEnUsNumber(value.get<std::string>(), number))
                throw std::runtime_error(std::string(key.name) + " is not a number");
            this->*key.field = number;
        }
    } catch (const std::exception& e) {
        engine::Log::Error("INVALID AI CONFIG FILE!");
        // Which file and what in it, so the bad setting can be found.
        engine::Log::Error("AI: " + engine::Shown(ConfigurationFile, 80) + ": " + e.what());
        engine::DebugBreak();
    }
}

// Filters output only: callers build the message text even while messages are off.
void AI_Brain::WriteToConsole(const std::string& Message) const {
    if (EnableDebugMessages) engine::Log::Message(Message);
}

// --- radar ---

void AI_Brain::ExecuteRadar() {
    // Overshoot is not carried over, so the period is rounded up to whole frames: at 0.05 s per
    // frame an interval of 0.12 becomes 0.15.
    NextDedectionCycle -= world().time.deltaTime;
    if (NextDedectionCycle > 0) return;
    NextDedectionCycle = DedectionFrequency;
    DedectedObjects = Detect();
    OverlappedCount = static_cast<float>(DedectedObjects.size());
    FilterDetected();
    // Has to precede CalculateEscaping, which reads the stress through DecideBreaking.
    CalculateStress();
    // Assigned afresh each cycle, so what obstacle avoidance later adds to it does not pile up
    // from cycle to cycle.
    SteerFactor = CalculateSteerFactor();
    // Set before the obstacle check changes SteerFactor, so the flag stands for rivals and not for
    // walls.
    AIWillAvoid = SteerFactor != 0;
    CalculateEscaping();
}

std::vector<engine::Ref<engine::Collider>> AI_Brain::Detect() {
    auto& physics = engine::PhysicsWorld::Of(world());
    // Trigger volumes (checkpoints, the start and finish) are not racers.
    auto found = physics.OverlapSphere(MyTransform().position(), DedectionRadius, AIRacerDedectionLayer,
                                       engine::QueryTriggerInteraction::Ignore);
    std::vector<engine::Ref<engine::Collider>> out;
    out.reserve(found.size());
    // The raw pointers become references, which FilterDetected tests for null before use.
    for (auto* c : found) out.emplace_back(c);
    return out;
}

// Returns the topmost ancestor, not the direct parent; an object without a parent is returned
// itself.
engine::Transform* AI_Brain::GetParent(engine::Transform* ParentSeekingObject) {
    if (!ParentSeekingObject) return nullptr;
    engine::Transform* t = ParentSeekingObject;
    while (t->parent()) t = t->parent();
    return t;
}

void AI_Brain::FilterDetected() {
    ThreatRivals.clear();
    for (auto& ref : DedectedObjects) {
        engine::Collider* collider = ref.Get();
        if (!collider) continue;
        engine::Transform* top = GetParent(&collider->transform());
        // Compares root objects, so this car's own colliders are dropped whichever child they sit
        // on.
        if (&top->gameObject() == &gameObject()) continue;
        auto* racer = top->gameObject().GetComponent<IVelmoraRacer>();
        if (!racer) continue;
        // A car seen through several colliders counts once per collider.
        ThreatRivals.emplace_back(racer);
        if (ShowNavDebugLines) NavDebug::Line(MyTransform().position(), collider->transform().position(),
                                              NavDebugColor::Magenta);
    }
    DedectedRacerCount = static_cast<float>(ThreatRivals.size());
}

// Works on list entries, which are per collider: a single car seen through two colliders already
// gives Stressed.
void AI_Brain::CalculateStress() {
    if (ThreatRivals.empty()) AIStressBehavior = eAIStress::Normal;
    else if (ThreatRivals.size() == 1) AIStressBehavior = eAIStress::Awared;
    else AIStressBehavior = eAIStress::Stressed;
}

// Chooses between braking and looking for a way past a slower car. UnConfident brakes in any case,
// Normal only when stressed, and a car whose AICanEscape was cleared brakes whatever its
// temperament.
bool AI_Brain::DecideBreaking() const {
    return AIStateBehavior == eAIBehavior::UnConfident ||
           (AIStateBehavior == eAIBehavior::Normal && AIStressBehavior == eAIStress::Stressed) || !AICanEscape;
}

// Scales from DedectionFrequencyOriginal, so repeated calls do not compound; an interval of 0 or
// less is left alone.
void AI_Brain::ReCalculateDedection() {
    if (DedectionFrequency <= 0) return;
    if (DedectedRacerCount == 1) DedectionFrequency = DedectionFrequencyOriginal * 0.5f;
    else if (DedectedRacerCount >= 3) DedectionFrequency = DedectionFrequencyOriginal / 3.0f;
    else DedectionFrequency = DedectionFrequencyOriginal;
}

// --- prediction ---

engine::Vec3 AI_Brain::Position() const { return MyTransform().position(); }

// Takes the car to move exactly along its nose, so a sideways slide does not enter the
// predictions.
engine::Vec3 AI_Brain::Velocity() const { return MyTransform().forward() * VehicleSpeed; }

float AI_Brain::PredictNearestApproachTime(const IVelmoraRacer& other) const {
    return NearestApproachTime(MyTransform().position(), Velocity(), other.Position(), other.Velocity());
}

float AI_Brain::PredictCollisionTime(const engine::Transform& other) const {
    // The other's heading stands in for its velocity.
    return NearestApproachTime(MyTransform().position(), Velocity(), other.position(), other.forward());
}

float AI_Brain::ComputeNearestApproachPositions(const IVelmoraRacer& other, float time, Vec3& ourPosition,
                                                Vec3& hisPosition) const {
    // Uses this car's current speed and heading; the longer overload accepts others.
    return ComputeNearestApproachPositions(other, time, VehicleSpeed, MyTransform().forward(), ourPosition,
                                           hisPosition);
}

float AI_Brain::ComputeNearestApproachPositions(const IVelmoraRacer& other, float time, float ourSpeed,
                                                const Vec3& ourForward, Vec3& ourPosition,
                                                Vec3& hisPosition) const {
    // Both cars are carried on in a straight line: at speed 20 and time 0.5 a car moves 10 units.
    // A rival without a transform stays where it is. The result is the gap between the two
    // predicted points.
    ourPosition = MyTransform().position() + ourForward * ourSpeed * time;
    engine::Transform* his = other.CachedTransform();
    Vec3 hisForward = his ? his->forward() : Vec3(0);
    hisPosition = other.Position() + hisForward * other.Speed() * time;
    return engine::Distance(ourPosition, hisPosition);
}

// --- steering term ---

float AI_Brain::CalculateSteerFactor() {
    Steer = 0;
    // Begins as the horizon and drops to the best time so far, so the loop ends with the earliest
    // approach. Negative times, approaches already past, are ignored.
    float minTime = CollisionAvoidTime;
    IVelmoraRacer* threat = nullptr;
    for (auto& ref : ThreatRivals) {
        IVelmoraRacer* racer = ref.Get();
        if (!racer || racer == static_cast<IVelmoraRacer*>(this)) continue;
        float t = PredictNearestApproachTime(*racer);
        if (t >= 0 && t < minTime) {
            Vec3 ours, his;
            float d = ComputeNearestApproachPositions(*racer, t, ours, his);
            // ThinkNewEscapePoint divides the road width by this, so a predicted gap of 1.5 gives
            // a divisor of 3. It is written before the radius test, hence also for racers that are
            // not chosen.
            EnemyDistance = 2 * d;
            if (d < DedectionRadius) {
                threat = racer;
                minTime = t;
                threatPosition_ = his;
            }
        }
    }
    if (!threat) {
        // Clears the remembered side, which DecideObsticleAvoid would otherwise go on treating as
        // occupied.
        AIAvoidingRivalAvoidPosition = eAIRivalPosition::NoRival;
        return 0;
    }
    engine::Transform& me = MyTransform();
    engine::Transform* threatTransform = threat->CachedTransform();
    Vec3 threatForward = threatTransform ? threatTransform->forward() : Vec3(0);
    // The product of the two headings sorts the encounter. With an angle of 10 degrees the limit
    // is about 0.985: above it the headings differ by less than 10 degrees, below its negative
    // they are nearly opposite. A missing transform gives 0 and so counts as crossing.
    float k = glm::dot(me.forward(), threatForward);
    float c = CollisionAvoidAngleCos;
    float f = CollisionAvoidFactor;
    if (k < -c) {
        // Head-on: away from where it will be.
        float side = glm::dot(threatPosition_ - me.position(), me.right());
        Steer = side > 0 ? -f : f;
    } else if (k > c) {
        // Parallel: away from where it is now.
        float side = glm::dot(threat->Position() - me.position(), me.right());
        Steer = side > 0 ? -f : f;
        // Of the three cases, parallel travel alone records the rival's side; obstacle avoidance
        // and the escape offset read it later.
        AIAvoidingRivalAvoidPosition = side > 0 ? eAIRivalPosition::Right : eAIRivalPosition::Left;
        AIAvoidingRivalRoadPosition = threat->CurrentRoadPosition();
    } else {
        // Crossing: of two equally fast cars only the one with the smaller
        // identifier gives way; a stationary car is always avoided.
        if (VehicleSpeed >= threat->Speed() && threat->Speed() != 0) {
            engine::GameObject* other = threat->CachedObject();
            // A rival without an object counts as 0, which no identifier is below, so this car
            // keeps its course.
            uint64_t otherId = other ? other->InstanceId() : 0;
            if (gameObject().InstanceId() >= otherId) return 0;
        }
        // Full steer, not CollisionAvoidFactor: a rival heading towards our right makes us turn
        // left and pass behind it.
        Steer = glm::dot(me.right(), threat->Velocity()) > 0 ? -1.0f : 1.0f;
    }
    return Steer;
}

// --- sensors ---

struct AI_Brain::SensorRays {
    // One cycle's rays, laid out by CalculateEscaping and shared by both sensor rules. Directions
    // need not have unit length, because CastSensor normalises them; their length shows in the
    // debug lines.
    Vec3 forwardOrigin, forwardDir;
    Vec3 forwardLeftOrigin, forwardLeftDir;
    Vec3 forwardRightOrigin, forwardRightDir;
    Vec3 sideLeftOrigin, sideLeftDir;
    Vec3 sideRightOrigin, sideRightDir;
    Vec3 wallLeftDir, wallRightDir;
};

// Casts one ray that ignores triggers and the car's own body. Since the direction is normalised,
// reach is the true length in world units.
bool AI_Brain::CastSensor(const Vec3& origin, const Vec3& direction, float reach, uint32_t mask,
                          engine::RaycastHit& hit) const {
    Vec3 dir = Normalize(direction);
    // A zero direction or length counts as no hit and leaves the hit record untouched, so callers
    // may read it only after true.
    if (dir == Vec3(0) || reach <= 0) return false;
    auto& physics = engine::PhysicsWorld::Of(world());
    // The sensors start inside the car's own body; it is never a hit.
    const engine::Rigidbody* own = gameObject().GetComponent<engine::Rigidbody>();
    return physics.Raycast(origin, dir, hit, reach, mask, engine::QueryTriggerInteraction::Ignore, own);
}

// Lays out the rays around the distance point and then runs the rules in a fixed order.
void AI_Brain::CalculateEscaping() {
    engine::Transform* d = CachedDistancePoint.Get();
    if (!d) throw std::runtime_error("AI_Brain: the sensors need a \"_DistancePoint\" child");
    SensorRays rays;
    // Sideways offset of the distance point. At 0 the angled forward rays start 0.1 to either side
    // of it and the side rays 0.5.
    const float l = d->localPosition().x;
    const Vec3 p = d->position(), right = d->right(), left = -d->right(), fwd = d->forward();
    rays.forwardOrigin = p;
    rays.forwardDir = fwd;
    rays.forwardLeftOrigin = p + right * (l - 0.1f);
    // The sideways part is fixed while the forward part follows the current sensor length, so a
    // shortened sensor looks further outwards: width 1 gives about 6 degrees at length 10 and
    // about 27 at length 2.
    rays.forwardLeftDir = left * ForwardSensorWide + fwd * ForwardSensorDistance;
    rays.forwardRightOrigin = p + right * (l + 0.1f);
    rays.forwardRightDir = right * ForwardSensorWide + fwd * ForwardSensorDistance;
    rays.sideLeftOrigin = p + right * (l - 0.5f);
    rays.sideLeftDir = left * SideSensorWide + fwd * SideSensorDistance;
    rays.sideRightOrigin = p + right * (l + 0.5f);
    rays.sideRightDir = right * SideSensorWide + fwd * SideSensorDistance;
    rays.wallLeftDir = left;
    rays.wallRightDir = right;

    // Must run before ObstacleAvoidance: it may release the brakes through RestoreForwardSensor,
    // which would undo the hard braking set for an obstacle.
    FasterCarRule(rays);
    if (ObstacleAvoidingEnabled && !AIReversing) ObstacleAvoidance(rays);
    ReverseSensor();
}

// Ends the reaction to a car ahead: the sensor gets its set-up length back and both brakes are
// released.
void AI_Brain::RestoreForwardSensor() {
    ForwardSensorDistance = ForwardSensorDistanceOriginal;
    AISoftBraking = false;
    AIHardBraking = false;
}

void AI_Brain::FasterCarRule(const SensorRays& r) {
    if (ShowNavDebugLines) {
        NavDebug::Ray(r.forwardOrigin, r.forwardDir * ForwardSensorDistance, NavDebugColor::Blue);
        NavDebug::Ray(r.forwardLeftOrigin, r.forwardLeftDir, NavDebugColor::Blue);
        NavDebug::Ray(r.forwardRightOrigin, r.forwardRightDir, NavDebugColor::Blue);
    }
    engine::RaycastHit hit;
    // All three rays use the length from before this cycle's hit shortens it.
    const float reach = ForwardSensorDistance;
    // Evaluation stops at the first hit, so the centre ray has priority and hit holds the result
    // of the ray that struck.
    bool found = CastSensor(r.forwardOrigin, r.forwardDir, reach, AIRacerDedectionLayer, hit) ||
                 CastSensor(r.forwardLeftOrigin, r.forwardLeftDir, reach, AIRacerDedectionLayer, hit) ||
                 CastSensor(r.forwardRightOrigin, r.forwardRightDir, reach, AIRacerDedectionLayer, hit);
    if (!found) {
        RestoreForwardSensor();
        return;
    }
    // The next cycle looks only this far. After a hit at 6, a car that has pulled away to 7 is no
    // longer found, and the miss restores full length and releases the brakes.
    ForwardSensorDistance = hit.distance;
    engine::Transform* t = hit.transform ? hit.transform : (hit.collider ? &hit.collider->transform() : nullptr);
    // Goes up one level and not to the root as GetParent does, so the brain is sought on the hit
    // transform's direct parent, or on the transform itself when it has none.
    if (t && t->parent()) t = t->parent();
    AI_Brain* other = t ? t->gameObject().GetComponent<AI_Brain>() : nullptr;
    // A racer without a brain (the player's car): the sensor stays short and
    // the braking flags keep their values.
    if (!other) return;
    // Reacts to a clear difference only: 31 against 20 counts, 30 against 20 does not.
    if (VehicleSpeed - other->VehicleSpeed > 10) {
        PredictedCollisionTime = PredictNearestApproachTime(*other);
        if (DecideBreaking()) {
            WriteToConsole("I'm faster - breaking!" + AiNumberText(EnemyDistance));
            // Soft braking starts at any sensed distance and hard braking joins it within
            // DedectionRadius. Both hold until RestoreForwardSensor.
            AISoftBraking = true;
            if (ForwardSensorDistance <= DedectionRadius) {
                AIHardBraking = true;
                WriteToConsole("I'm faster - HARD  breaking!");
            }
        } else {
            // Both sides are assumed free until a ray hits a racer. ThinkNewEscapePoint reads the
            // two flags later.
            LeftSensorOK = RightSensorOK = true;
            engine::RaycastHit side;
            if (CastSensor(r.sideLeftOrigin, r.sideLeftDir, SideSensorDistance, AIRacerDedectionLayer, side))
                LeftSensorOK = false;
            if (CastSensor(r.sideRightOrigin, r.sideRightDir, SideSensorDistance, AIRacerDedectionLayer, side))
                RightSensorOK = false;
            if (ShowNavDebugLines) {
                NavDebug::Ray(r.sideLeftOrigin, r.sideLeftDir, NavDebugColor::Blue);
                NavDebug::Ray(r.sideRightOrigin, r.sideRightDir, NavDebugColor::Blue);
            }
            if (LeftSensorOK || RightSensorOK) {
                WriteToConsole("I'm faster - looking for escape! ");
            } else {
                WriteToConsole("I'm faster - Sensors sux");
                // Once boxed in behind a slower car, this car brakes behind slower cars for good.
                AICanEscape = false;
                AIWillEscape = false;
            }
        }
    } else {
        RestoreForwardSensor();
        BrakeSpeed = 0;
    }
}

// Looks for obstacles ahead and beside the car, finds out which sides are open and passes the
// choice to DecideObsticleAvoid.
void AI_Brain::ObstacleAvoidance(const SensorRays& r) {
    if (ShowNavDebugLines) {
        NavDebug::Ray(r.sideLeftOrigin, r.wallLeftDir * WallSensorDistance, NavDebugColor::Magenta);
        NavDebug::Ray(r.sideRightOrigin, r.wallRightDir * WallSensorDistance, NavDebugColor::Magenta);
    }
    engine::RaycastHit hit;
    const uint32_t mask = ObstacleDedectionLayer;
    const float reach = ObstacleDetectionDistance;
    // The last two rays go straight sideways over WallSensorDistance, so a wall alongside counts
    // even when the way ahead is clear.
    bool found = CastSensor(r.forwardOrigin, r.forwardDir, reach, mask, hit) ||
                 CastSensor(r.forwardLeftOrigin, r.forwardLeftDir, reach, mask, hit) ||
                 CastSensor(r.forwardRightOrigin, r.forwardRightDir, reach, mask, hit) ||
                 CastSensor(r.sideLeftOrigin, r.wallLeftDir, WallSensorDistance, mask, hit) ||
                 CastSensor(r.sideRightOrigin, r.wallRightDir, WallSensorDistance, mask, hit);
    if (found) {
        engine::Transform* t = hit.transform ? hit.transform : (hit.collider ? &hit.collider->transform() : nullptr);
        float time = t ? PredictCollisionTime(*t) : 0.0f;
        // A non-zero value means the previous check stored its time; zeroing it lets the next
        // cycle check again. A predicted time of exactly 0 is stored as 0 and does not cause a
        // skip.
        if (PredictedCollisionTimeOld != 0) {
            // The side check runs on every other cycle while the obstacle stays ahead.
            PredictedCollisionTimeOld = 0;
        } else {
            PredictedCollisionTimeOld = time;
            ObstacleIsAvoiding = true;
            WriteToConsole("Going to hit something in " + AiNumberText(time));
            // Both sides start as open, and each side ray that hits an obstacle closes its own.
            ObstacleAvoidToLeft = ObstacleAvoidToRight = true;
            engine::RaycastHit side;
            if (CastSensor(r.sideLeftOrigin, r.sideLeftDir, SideSensorDistance, mask, side)) ObstacleAvoidToLeft = false;
            if (CastSensor(r.sideRightOrigin, r.sideRightDir, SideSensorDistance, mask, side))
                ObstacleAvoidToRight = false;
            if (ShowNavDebugLines) {
                NavDebug::Ray(r.sideLeftOrigin, r.sideLeftDir, NavDebugColor::Magenta);
                NavDebug::Ray(r.sideRightOrigin, r.sideRightDir, NavDebugColor::Magenta);
            }
        }
    } else {
        ObstacleIsAvoiding = false;
    }
    // Also runs on cycles that skipped the side check, reusing the open sides found before,
    // because SteerFactor has been computed anew and needs the correction again.
    if (ObstacleIsAvoiding) DecideObsticleAvoid(ObstacleAvoidToLeft, ObstacleAvoidToRight, AIAvoidingRivalAvoidPosition);
}

// Works from the member flags, not the first two parameters. A side is free when its ray was clear
// and no parallel rival is recorded there.
void AI_Brain::DecideObsticleAvoid(bool /*CanAvoidToLeft*/, bool /*CaAvoidToRight*/,
                                   eAIRivalPosition AvoidingRivalPosition) {
    const bool leftFree = ObstacleAvoidToLeft && AvoidingRivalPosition != eAIRivalPosition::Left;
    const bool rightFree = ObstacleAvoidToRight && AvoidingRivalPosition != eAIRivalPosition::Right;
    // With both sides free the road position decides: a car on the right steers left, one on the
    // left steers right, and any other position leaves SteerFactor alone.
    if (leftFree && rightFree) {
        if (AICurrentRoadPosition == eAIRoadPosition::Right) SteerFactor -= ObstacleAvoidFactor;
        else if (AICurrentRoadPosition == eAIRoadPosition::Left) SteerFactor = ObstacleAvoidFactor;
    } else if (leftFree) {
        SteerFactor -= ObstacleAvoidFactor;
    } else if (rightFree) {
        SteerFactor += ObstacleAvoidFactor;
    } else {
        // Neither side is open, so the car brakes hard until a later FasterCarRule releases the
        // brakes.
        AIHardBraking = true;
    }
}

void AI_Brain::ReverseSensor() {
    engine::Transform* rp = CachedReversePoint.Get();
    // The sensor works only while the car reverses; without a reverse point it does nothing.
    if (!AIReversing || !rp) return;
    Vec3 back = -rp->forward();
    if (ShowNavDebugLines) NavDebug::Ray(rp->position(), back * ReverseSensorDistance, NavDebugColor::Magenta);
    engine::RaycastHit hit;
    if (CastSensor(rp->position(), back, ReverseSensorDistance, ObstacleDedectionLayer, hit)) {
        // An obstacle behind ends reversing, and the second flag records that this was the reason.
        AIReversing = false;
        ReverseLockedbyObstacle = true;
    }
}

// --- escape offset ---

float AI_Brain::ThinkNewEscapePoint(float WideLeft, float WideRight, int CurrentWaypointIndex,
                                    float CalculatedEscapeDistance, float CurrentRelativePisiton,
                                    eAIRoadPosition AIRoadPosition) {
    // The sign of the distance gives the road side: positive is left, negative right.
    const float c = CalculatedEscapeDistance;
    // Stays 0 when no branch below picks a value, as in an escape with both side sensors blocked.
    NewEscape = 0;
    CalcEscape = c;
    // Width of the side the car is on. At distance 0 it stays 0 and the previous road side is
    // kept.
    float w = 0;
    if (c > 0) {
        AICurrentRoadPosition = eAIRoadPosition::Left;
        w = WideLeft;
    } else if (c < 0) {
        AICurrentRoadPosition = eAIRoadPosition::Right;
        w = WideRight;
    }

    if (!AIWillAvoid) {
        UseSideCorrection = true;
        // The narrower of side and escape factor bounds the random offset: with a factor of 5, a
        // width of 3 draws from 0.2 to 3 and a width of 8 from 0.5 to 5.
        if (w <= std::fabs(AIEscapeFactor)) {
            NewEscape = engine::Random::Range(0.2f, w);
            WriteToConsole("NO ESCAPE - WIDE CALC");
        } else {
            NewEscape = engine::Random::Range(0.5f, AIEscapeFactor);
            WriteToConsole("NO ESCAPE - ESCAPE FACTOR");
        }
    } else if (AIWillEscape) {
        WriteToConsole("I NEED TO ESCAPE!");
        // Keeps the sign correction at the end from altering the offset chosen here.
        UseSideCorrection = false;
        if (AIRoadPosition == eAIRoadPosition::Left) {
            if (RightSensorOK) {
                NewEscape = engine::Random::Range(0.2f, WideRight);
                WriteToConsole("LEFT - ESCAPING RIGHT");
            } else if (LeftSensorOK) {
                // Draws from the outermost unit of the side: a width of 4 gives 3 to 4.
                NewEscape = engine::Random::Range(WideLeft - 1, WideLeft);
                WriteToConsole("LEFT - ESCAPING LEFT");
            }
        } else {
            if (RightSensorOK) {
                NewEscape = engine::Random::Range(0.2f, WideLeft);
                WriteToConsole("RIGHT - ESCAPING LEFT");
            } else if (LeftSensorOK) {
                NewEscape = engine::Random::Range(WideRight - 1, WideRight);
                WriteToConsole("RIGHT - ESCAPING RIGHT");
            }
        }
        // Both requests are used up, so the escape lasts one call. It also makes the later test
        // for no avoiding and no escaping true, so the road-side memory applies at any distance.
        AIWillEscape = false;
        AIWillAvoid = false;
    } else {
        // The ratio narrows the escape to a part of the road width for a rival
        // farther off; a rival closer than 1 (or met at distance 0) would
        // stretch it past the road, up to a target far off the track, so the
        // whole width is the bound then.
        const float q = EnemyDistance > 1 ? w / EnemyDistance : w;
        // For example, width 6 and distance 3 give a ratio of 2. With both cars on the left half
        // and the rival to the left, the offset is drawn from 0.1 to 2; with the rival elsewhere,
        // from 2 to 6.
        const bool rivalOnLeft = AIAvoidingRivalAvoidPosition == eAIRivalPosition::Left;
        if (AIRoadPosition == eAIRoadPosition::Left && AIAvoidingRivalRoadPosition == eAIRoadPosition::Left)
            NewEscape = rivalOnLeft ? engine::Random::Range(0.1f, q) : engine::Random::Range(q, w);
        else
            NewEscape = rivalOnLeft ? engine::Random::Range(q, w) : engine::Random::Range(0.1f, q);
        WriteToConsole("AVOIDING!" + AiNumberText(EnemyDistance));
    }

    // Road-side memory: keep to the side the car was on.
    if (CurrentWaypointIndex == 0) {
        // At waypoint 0 the offset chosen above is dropped. The car keeps its own distance if that
        // fits the side, so -3 with width 4 stays -3; otherwise it gets a random place within the
        // width.
        NewEscape = std::fabs(c) > w ? engine::Random::Range(0.2f, w) : c;
        AIOldRoadPosition = AICurrentRoadPosition;
    } else if (std::fabs(CurrentRelativePisiton) < 35 || (!AIWillAvoid && !AIWillEscape)) {
        // A change of side is undone here. If the old side is right and the distance now says
        // left, the position returns to right, and the correction below can turn an offset of 1.5
        // into -1.5.
        if (AICurrentRoadPosition != AIOldRoadPosition) {
            if (AIOldRoadPosition == eAIRoadPosition::Right && AICurrentRoadPosition == eAIRoadPosition::Left) {
                AICurrentRoadPosition = eAIRoadPosition::Right;
                WriteToConsole("STAYING RIGHT");
            } else if (AIOldRoadPosition == eAIRoadPosition::Left &&
                       AICurrentRoadPosition == eAIRoadPosition::Right) {
                AICurrentRoadPosition = eAIRoadPosition::Left;
                WriteToConsole("STAYING LEFT");
            }
            // Also covers the start, when the old side is still unknown: the current one is
            // adopted.
            if (AICurrentRoadPosition == eAIRoadPosition::Right || AICurrentRoadPosition == eAIRoadPosition::Left)
                AIOldRoadPosition = AICurrentRoadPosition;
        }
    } else {
        // Farther out and still avoiding, the car may change sides, and the new side is
        // remembered.
        AIOldRoadPosition = AICurrentRoadPosition;
    }

    // Gives the offset the sign of the side: positive on the left, negative on the right. The
    // avoiding branch does not set the switch, so there the value from an earlier call applies.
    if (UseSideCorrection) {
        if (AICurrentRoadPosition == eAIRoadPosition::Left && NewEscape < 0) NewEscape = -NewEscape;
        else if (AICurrentRoadPosition == eAIRoadPosition::Right && NewEscape > 0) NewEscape = -NewEscape;
    }
    return NewEscape;
}

}  // namespace Velmora
