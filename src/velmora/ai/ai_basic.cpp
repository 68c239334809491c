/*
 * Finds nearby racers with a sphere query and turns the earliest close approach into a steering
 * term. ExecuteRadar runs the cycle: detection fills DedectedObjects, filtering leaves
 * ThreatRivals, one threat decides SteerFactor, and the reverse sensor and the next interval
 * follow. Initialize_AI has to run first, because it finds the reverse point and saves the
 * interval that later scaling starts from.
 */
#include "velmora/ai/ai_basic.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "velmora/ai/line_geometry.hpp"
#include "velmora/ai/nav_debug.hpp"

namespace Velmora {

using engine::Vec3;

// Caches the transform on first use; the const_cast lets const methods such as Position fill the
// cache.
engine::Transform& AI_Basic::MyTransform() const {
    if (!myTransform) const_cast<AI_Basic*>(this)->myTransform = &transform();
    return *myTransform;
}

void AI_Basic::Initialize_AI() {
    CachedReversePoint = transform().Find("_ReversePoint");
    if (!CachedReversePoint) engine::Log::Message("Reverse Point Missing!");
    MyTransform();
    AICurrentRoadPosition = eAIRoadPosition::UnKnown;
    DedectionFrequencyOriginal = DedectionFrequency;
}

void AI_Basic::ExecuteRadar() {
    // Recomputed on each call, before the early return, so a changed angle takes effect at once.
    CollisionAvoidAngleCos = std::cos(CollisionAvoidAngle * engine::kDeg2Rad);
    NextDedectCycle -= world().time.deltaTime;
    // The cycle starts once less than 0.1 s remains: an interval of 0.4 runs again after a little
    // over 0.3 s.
    if (NextDedectCycle >= 0.1f) return;
    NextDedectCycle = DedectionFrequency;
    DedectedObjects = Detect();
    OverlappedCount = static_cast<float>(DedectedObjects.size());
    FilterDetected();
    SteerFactor = CalculateSteerFactor();
    AIWillAvoid = SteerFactor != 0;
    ReverseSensor();
    ReCalculateDedection();
}

std::vector<engine::Ref<engine::Collider>> AI_Basic::Detect() {
    auto found = engine::PhysicsWorld::Of(world()).OverlapSphere(MyTransform().position(), DedectionRadius,
                                                                 AIRacerDedectionLayer,
                                                                 engine::QueryTriggerInteraction::Ignore);
    return {found.begin(), found.end()};
}

void AI_Basic::FilterDetected() {
    ThreatRivals.clear();
    for (auto& ref : DedectedObjects) {
        engine::Collider* collider = ref.Get();
        if (!collider) continue;
        // Climbs to the root object, because colliders may sit on children while the racer
        // component is looked up at the top.
        engine::Transform* top = &collider->transform();
        while (top->parent()) top = top->parent();
        // The sphere is centred on this car and finds its own colliders too.
        if (&top->gameObject() == &gameObject()) continue;
        if (auto* racer = top->gameObject().GetComponent<IVelmoraRacer>()) {
            // Added once per collider, so DedectedRacerCount can exceed the number of cars.
            ThreatRivals.emplace_back(racer);
            if (ShowNavDebugLines)
                NavDebug::Line(MyTransform().position(), collider->transform().position(), NavDebugColor::Magenta);
        }
    }
    DedectedRacerCount = static_cast<float>(ThreatRivals.size());
}

// Scales from the saved original, so repeated cycles do not compound. With 0.4 s, one entry gives
// 0.2, three or more about 0.133, and other counts 0.4.
void AI_Basic::ReCalculateDedection() {
    if (DedectionFrequency <= 0) return;
    if (DedectedRacerCount == 1) DedectionFrequency = DedectionFrequencyOriginal * 0.5f;
    else if (DedectedRacerCount >= 3) DedectionFrequency = DedectionFrequencyOriginal / 3.0f;
    else DedectionFrequency = DedectionFrequencyOriginal;
}

Vec3 AI_Basic::Position() const { return MyTransform().position(); }
Vec3 AI_Basic::Velocity() const { return MyTransform().forward() * VehicleSpeed; }

float AI_Basic::PredictNearestApproachTime(const IVelmoraRacer& other) const {
    return NearestApproachTime(MyTransform().position(), Velocity(), other.Position(), other.Velocity());
}

float AI_Basic::ComputeNearestApproachPositions(const IVelmoraRacer& other, float time, Vec3& ourPosition,
                                                Vec3& hisPosition) const {
    // Straight-line prediction: both cars keep their present heading and speed for the given time.
    ourPosition = MyTransform().position() + MyTransform().forward() * VehicleSpeed * time;
    engine::Transform* his = other.CachedTransform();
    hisPosition = other.Position() + (his ? his->forward() : Vec3(0)) * other.Speed() * time;
    return engine::Distance(ourPosition, hisPosition);
}

float AI_Basic::CalculateSteerFactor() {
    Steer = 0;
    // Starts as the time horizon and shrinks to the best time so far, which leaves the earliest
    // approach as the threat.
    float minTime = CollisionAvoidTime;
    IVelmoraRacer* threat = nullptr;
    Vec3 threatAt(0);
    for (auto& ref : ThreatRivals) {
        IVelmoraRacer* racer = ref.Get();
        if (!racer || racer == static_cast<IVelmoraRacer*>(this)) continue;
        float t = PredictNearestApproachTime(*racer);
        if (t >= 0 && t < minTime) {
            Vec3 ours, his;
            float d = ComputeNearestApproachPositions(*racer, t, ours, his);
            // The detection radius also serves as the largest predicted gap that still counts as a
            // threat.
            if (d < DedectionRadius) {
                threat = racer;
                minTime = t;
                threatAt = his;
            }
        }
    }
    if (!threat) return 0;
    engine::Transform& me = MyTransform();
    engine::Transform* tt = threat->CachedTransform();
    // The product is near 1 for equal headings and near -1 for opposite ones. At 10 degrees the
    // limit is about 0.985; without a transform it is 0, which counts as crossing.
    float k = glm::dot(me.forward(), tt ? tt->forward() : Vec3(0));
    float c = CollisionAvoidAngleCos;
    if (k < -c || k > c) {
        // Head-on uses the rival's predicted place, parallel travel its present one.
        Vec3 from = k < -c ? threatAt : threat->Position();
        Steer = glm::dot(from - me.position(), me.right()) > 0 ? -CollisionAvoidFactor : CollisionAvoidFactor;
    } else {
        if (VehicleSpeed >= threat->Speed() && threat->Speed() != 0) {
            engine::GameObject* other = threat->CachedObject();
            // When crossing a moving rival that is no faster, this car steers only if its
            // identifier is the smaller, so that two equally fast cars do not both give way.
            if (gameObject().InstanceId() >= (other ? other->InstanceId() : 0)) return 0;
        }
        // A rival moving towards our right makes us steer fully left, to pass behind it.
        Steer = glm::dot(me.right(), threat->Velocity()) > 0 ? -1.0f : 1.0f;
    }
    return Steer;
}

void AI_Basic::ReverseSensor() {
    engine::Transform* rp = CachedReversePoint.Get();
    if (!AIReversing || !rp) return;
    engine::RaycastHit hit;
    // The ray starts at the car itself, so its own body is excluded from the hits.
    const engine::Rigidbody* own = GetComponent<engine::Rigidbody>();
    if (engine::PhysicsWorld::Of(world()).Raycast(rp->position(), -rp->forward(), hit, ReverseSensorDistance,
                                                  ObstacleDedectionLayer, engine::QueryTriggerInteraction::Ignore,
                                                  own)) {
        AIReversing = false;
        ReverseLockedbyObstacle = true;
    }
}

}  // namespace Velmora
