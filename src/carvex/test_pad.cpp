/*
 * Drives a scripted car over flat ground in a world of its own and turns its motion into sprint
 * time, top speed, stopping distance and cornering grip. Each measurement builds a Pad, which lets
 * the car settle, then swaps the driver's script and steps frame by frame while reading position
 * and velocity from outside. The loops have time limits, so a car that cannot do the task still
 * ends the run: an unreached sprint time or stopping distance is NaN, a grip run without one
 * steady second gives 0.
 */
#include "carvex/test_pad.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

#include "carvex/car_factory.hpp"
#include "carvex/drivetrain.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace Carvex {

using engine::Vec3;

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;  // headless frame, real time
// A frame moves the game on by 1.5 / 60 = 0.025 s, so 40 frames make one game second.
constexpr float kTimeScale = 1.5f;
constexpr float kSettleSeconds = 1.5f;
constexpr float kG = 9.81f;

/// One car alone on the pad, driven by a script.
struct Pad {
    // The pointers below lead into this world and are of use only while the Pad lives.
    engine::World world;
    engine::GameObject* car = nullptr;
    engine::Rigidbody* rb = nullptr;
    Drivetrain* drivetrain = nullptr;
    ScriptedDriver* driver = nullptr;

    // Leaves the car at rest with the settling script still set; brakes stay on until a test
    // replaces the script.
    explicit Pad(const CarDef& def) {
        world.time.timeScale = kTimeScale;
        BuildTestPadGround(world);
        car = CreateCar(world, def, {0, 0.05f, 0}, engine::IdentityQuat());
        rb = car->GetComponent<engine::Rigidbody>();
        drivetrain = car->GetComponent<Drivetrain>();
        auto* controller = car->GetComponent<CarController>();
        controller->smoothInput = false;  // measure the car, not the controls
        driver = car->AddComponent<ScriptedDriver>();
        controller->SetInputProvider(driver);
        // Settle on the springs in first gear, brakes on.
        driver->script = [](DriverInput& in) {
            in.brake = 1.0f;
            in.targetGear = kFirstGear;
        };
        Run(kSettleSeconds);
    }
    void Frame() { world.Frame(kFrameSeconds); }
    void Run(float seconds) {
        // The small slack in the loop keeps rounding in the summed time from costing an extra
        // frame: 1.5 s should be 60 frames, not 61.
        const double end = world.time.time + seconds;
        while (world.time.time < end - 1e-6) Frame();
    }
    double time() const { return world.time.time; }
    Vec3 velocity() const { return rb->velocity(); }
    // Leaves out the vertical part, so movement on the springs does not count as speed.
    float horizontalSpeed() const {
        const Vec3 v = velocity();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
    Vec3 position() const { return car->transform().position(); }
    /// Full throttle, first gear out of neutral, the gearbox's own choice after.
    void FullThrottle() {
        driver->script = [](DriverInput& in) {
            in.throttle = 1.0f;
            if (in.targetGear == kNeutralGear) in.targetGear = kFirstGear;
        };
    }
};

}  // namespace

void BuildTestPadGround(engine::World& world, float lengthMetres) {
    // A grid of triangles rather than one huge box: Bullet's ray test against
    // a convex shape loses precision when the shape is kilometres across.
    constexpr float kCell = 50.0f;
    constexpr float kHalfWidth = 200.0f;
    constexpr float kBehind = 200.0f;
    engine::GameObject* ground = world.CreateGameObject("Test Pad");
    auto* mesh = ground->AddComponent<engine::MeshCollider>();
    const int across = static_cast<int>(2 * kHalfWidth / kCell);
    // Rounds up to whole cells, so the strip is never shorter than asked. The default 8000 m gives
    // 164 rows of 8 cells.
    const int along = static_cast<int>(std::ceil((lengthMetres + kBehind) / kCell));
    for (int j = 0; j <= along; ++j)
        for (int i = 0; i <= across; ++i)
            mesh->vertices.push_back({-kHalfWidth + i * kCell, 0.0f, -kBehind + j * kCell});
    // Must match the order in which the vertices were pushed: row by row along z, across + 1 to a
    // row.
    const auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (across + 1) + i); };
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < across; ++i) {
            // Both triangles of a cell are wound the same way, with the cross product of their
            // edges pointing up (+y).
            mesh->triangles.insert(mesh->triangles.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            mesh->triangles.insert(mesh->triangles.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    mesh->material.friction = 1.0f;
    // Comes last, when vertices, triangles and friction are all in place.
    mesh->Refresh();
}

// The sprint time in `result` must come in as NaN, since that marks 100 km/h as not yet reached.
// With `stopAt100` the function returns at that point and leaves the top speed untouched.
void MeasureAcceleration(const CarDef& def, TestPadResult& result, const TestPadOptions& options, bool stopAt100) {
    Pad pad(def);
    pad.FullThrottle();
    const double start = pad.time();
    float top = 0.0f;
    float previousKmh = pad.horizontalSpeed() * 3.6f;
    double previousTime = start;
    // Speed at the start of the current plateau window.
    double windowStart = start;
    float windowSpeed = 0.0f;
    while (pad.time() - start < options.maxRunSeconds) {
        pad.Frame();
        const float kmh = pad.horizontalSpeed() * 3.6f;
        if (std::isnan(result.zeroTo100Seconds) && kmh >= 100.0f) {
            // Between the two frames, linearly.
            const float t = previousKmh < kmh ? (100.0f - previousKmh) / (kmh - previousKmh) : 1.0f;
            // With 99 km/h at 6.000 s and 101 km/h at 6.025 s, t is 0.5 and the time 6.0125 s,
            // finer than the frame step.
            result.zeroTo100Seconds = static_cast<float>(previousTime - start + t * (pad.time() - previousTime));
            if (stopAt100) return;
        }
        top = std::max(top, kmh);
        // Compares the best speed now with the best at the last window's end. A plateau ends the
        // run only after 100 km/h, so a slow start is not taken for top speed; a car that never
        // gets there uses the whole maxRunSeconds.
        if (pad.time() - windowStart >= options.plateauSeconds) {
            if (top - windowSpeed < options.plateauKmh && !std::isnan(result.zeroTo100Seconds)) break;
            windowStart = pad.time();
            windowSpeed = top;
        }
        previousKmh = kmh;
        previousTime = pad.time();
    }
    result.topSpeedKmh = top;
}

float MeasureBraking(const CarDef& def) {
    Pad pad(def);
    pad.FullThrottle();
    const double start = pad.time();
    while (pad.horizontalSpeed() * 3.6f < 100.0f) {
        if (pad.time() - start > 60.0) return TestPadResult::kNone;
        pad.Frame();
    }
    // Read after the frame that crossed the mark, so it is at least 100 and can be divided by
    // below.
    const float v0 = pad.horizontalSpeed() * 3.6f;
    const Vec3 from = pad.position();
    pad.driver->script = [](DriverInput& in) {
        in.throttle = 0.0f;
        in.brake = 1.0f;
    };
    const double brakeStart = pad.time();
    // A crawl of 0.05 m/s counts as rest, as the speed need not settle at exactly zero.
    while (pad.horizontalSpeed() > 0.05f) {
        if (pad.time() - brakeStart > 30.0) return TestPadResult::kNone;
        pad.Frame();
    }
    const Vec3 to = pad.position();
    // Ground distance only, without height. A stop of 40.8 m from 101 km/h is scaled by (100 /
    // 101)^2 to about 40.0 m.
    const float d = std::sqrt((to.x - from.x) * (to.x - from.x) + (to.z - from.z) * (to.z - from.z));
    // The run started a little above 100 km/h: distance goes with the square of speed.
    return d * (100.0f / v0) * (100.0f / v0);
}

// Steers the car round a circle while the wanted speed creeps up, and keeps the highest lateral
// acceleration averaged over about a second in which the car stayed within 2 m of the line. The
// run ends when the car drifts more than 6 m off or after 120 s.
float MeasureLateralGrip(const CarDef& def, const TestPadOptions& options) {
    const float radius = options.circleRadius;
    Pad pad(def);
    // Onto the circle: centre at the origin, the car on it at +x facing +z
    // (turning left).
    pad.car->transform().SetPosition({radius, 0.05f, 0});
    pad.rb->SetVelocity(Vec3(0));
    pad.Run(0.5f);
    const float wheelbase = def.front.offset - def.rear.offset;
    const double start = pad.time();
    engine::Transform* t = &pad.car->transform();
    engine::Rigidbody* rb = pad.rb;
    // Captures this function's locals by reference, so the script may run only while the function
    // does.
    pad.driver->script = [&, t, rb](DriverInput& in) {
        const Vec3 p = t->position();
        const Vec3 v = rb->velocity();
        const float speed = std::sqrt(v.x * v.x + v.z * v.z);
        // Pure pursuit of a point on the circle ahead.
        const float lookAhead = std::max(8.0f, 0.7f * speed);
        // Adds an arc of lookAhead metres to the car's own angle. From (60, 0) with 8 m ahead that
        // is 0.133 rad, a target near (59.5, 8.0): forwards and a little to the left.
        const float angle = std::atan2(p.z, p.x) + lookAhead / radius;
        const Vec3 target{radius * std::cos(angle), p.y, radius * std::sin(angle)};
        // In the car's frame +x is right and +z ahead, so a target on the left gives a negative
        // alpha and negative steer.
        const Vec3 local = glm::inverse(t->rotation()) * (target - p);
        const float alpha = std::atan2(local.x, local.z);
        const float wheelDeg = std::atan(2.0f * wheelbase * std::sin(alpha) / lookAhead) * engine::kRad2Deg;
        // The lock shrinks with speed, to half of maxSteerAngle at steerHalvingSpeed; the steer
        // input is the wanted angle as a share of it.
        const float lock = def.maxSteerAngle / (1.0f + speed / def.steerHalvingSpeed);
        in.steer = engine::Clamp(wheelDeg / lock, -1.0f, 1.0f);
        // Speed rising slowly.
        const float wanted = 13.0f + 0.25f * static_cast<float>(pad.time() - start);
        in.throttle = engine::Clamp((wanted - speed) * 0.6f, 0.0f, 1.0f);
        // Braking starts only 1.5 m/s above the wanted speed, where the throttle is already zero,
        // so the two never work against each other.
        in.brake = engine::Clamp((speed - wanted - 1.5f) * 0.3f, 0.0f, 1.0f);
        if (in.targetGear == kNeutralGear) in.targetGear = kFirstGear;
    };
    struct Sample {
        double time;
        float course;  // unwrapped heading of the velocity, rad
        float speed;
        float error;   // distance off the circle, m
    };
    std::deque<Sample> window;
    float best = 0.0f;
    float lastCourse = 0.0f;
    bool haveCourse = false;
    while (pad.time() - start < 120.0) {
        pad.Frame();
        const Vec3 p = pad.position();
        const Vec3 v = pad.velocity();
        const float speed = std::sqrt(v.x * v.x + v.z * v.z);
        // atan2 jumps by a full turn at +-pi, which would ruin the difference taken over the
        // window. After -3.10 a raw 3.10 becomes -3.18. The unwrapping also runs during the
        // settling seconds, so the course is continuous from the start.
        float course = std::atan2(v.x, v.z);
        if (haveCourse) {
            while (course - lastCourse > engine::kPi) course -= 2 * engine::kPi;
            while (course - lastCourse < -engine::kPi) course += 2 * engine::kPi;
        }
        lastCourse = course;
        haveCourse = true;
        const float error = std::fabs(std::sqrt(p.x * p.x + p.z * p.z) - radius);
        if (pad.time() - start < 5.0) continue;  // settling onto the line
        if (error > 6.0f) break;                  // lost the circle: the limit is behind us
        window.push_back({pad.time(), course, speed, error});
        while (!window.empty() && pad.time() - window.front().time > 1.0) window.pop_front();
        // Old samples are trimmed to one second; a span under 0.95 s means the window is still
        // filling.
        if (window.size() < 2 || window.back().time - window.front().time < 0.95) continue;
        float maxError = 0.0f, meanSpeed = 0.0f;
        for (const Sample& s : window) {
            maxError = std::max(maxError, s.error);
            meanSpeed += s.speed;
        }
        meanSpeed /= static_cast<float>(window.size());
        // A second spent too wide is skipped but does not end the run, since the car may come back
        // to the line.
        if (maxError > 2.0f) continue;
        const float turn = std::fabs(window.back().course - window.front().course);
        // Speed times turning rate, taken from the path really driven and not from the nominal
        // radius. At 20 m/s, 0.333 rad in one second gives 6.7 m/s^2, or 0.68 g.
        const float lateral = meanSpeed * turn / static_cast<float>(window.back().time - window.front().time);
        best = std::max(best, lateral);
    }
    return best / kG;
}

// The fresh result holds NaN, as MeasureAcceleration needs, and each test has its own Pad, so none
// inherits the state of another.
TestPadResult RunTestPad(const CarDef& def, const TestPadOptions& options) {
    TestPadResult result;
    MeasureAcceleration(def, result, options);
    result.braking100To0Metres = MeasureBraking(def);
    result.lateralG = MeasureLateralGrip(def, options);
    return result;
}

}  // namespace Carvex
