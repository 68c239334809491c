// Cost of one fixed physics step of a race: eight cars (32 wheel rays, the
// cars' dynamics, the Bullet step) on a 1.5 km ribbon of track triangles.
//
//   bench_physics --benchmark_filter=Driving   cars lapping the ribbon
//   bench_physics --benchmark_filter=Pushing   cars pressed against a wall and each other
//
// Instruction counts (steadier than times on a busy machine): run under
//   valgrind --tool=callgrind --collect-atstart=no bench_physics --benchmark_filter=Driving
// and divide the collected count by the iterations; only the timed steps are
// collected, and under valgrind each benchmark runs exactly 2000 steps.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "carvex/car_controller.hpp"
#include "carvex/car_factory.hpp"
#include "carvex/test_pad.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/core/math.hpp"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define KORVANTA_COLLECT_ON() CALLGRIND_TOGGLE_COLLECT
#define KORVANTA_COLLECT_OFF() CALLGRIND_TOGGLE_COLLECT
#define KORVANTA_UNDER_VALGRIND() (RUNNING_ON_VALGRIND != 0)
#else
#define KORVANTA_COLLECT_ON() (void)0
#define KORVANTA_COLLECT_OFF() (void)0
#define KORVANTA_UNDER_VALGRIND() false
#endif

namespace {

using namespace engine;
using namespace Carvex;

constexpr float kRadius = 240.0f;  // 2 pi r = 1.5 km
constexpr float kHalfWidth = 7.0f;
constexpr int kSegments = 750;  // 2 m long
constexpr int kAcross = 5;      // vertices across: 3.5 m wide cells, 6000 triangles
constexpr int kCars = 8;
constexpr float kPaceMetresPerSecond = 32.0f;  // 115 km/h round the ring

/// A closed ribbon: a ring of road with gentle rises, cells about 2 m x 3.5 m.
int BuildRibbon(World& world) {
    GameObject* road = world.CreateGameObject("Road");
    auto* mesh = road->AddComponent<MeshCollider>();
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
        const float h = 1.5f * std::sin(3.0f * a);
        const Vec3 out{std::cos(a), 0, std::sin(a)};
        for (int k = 0; k < kAcross; ++k) {
            const float across = -kHalfWidth + 2.0f * kHalfWidth * static_cast<float>(k) / (kAcross - 1);
            mesh->vertices.push_back(out * (kRadius + across) + Vec3(0, h, 0));
        }
    }
    for (int i = 0; i < kSegments; ++i) {
        const uint32_t a = static_cast<uint32_t>(i * kAcross), b = static_cast<uint32_t>(((i + 1) % kSegments) * kAcross);
        for (uint32_t k = 0; k + 1 < kAcross; ++k)
            mesh->triangles.insert(mesh->triangles.end(), {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1});
    }
    mesh->Refresh();
    return static_cast<int>(mesh->triangles.size() / 3);
}

/// Steers a car round the ring at a steady race pace.
void DriveRound(GameObject* car, float lane) {
    auto* driver = car->AddComponent<ScriptedDriver>();
    auto* controller = car->GetComponent<CarController>();
    controller->SetInputProvider(driver);
    Transform* t = &car->transform();
    Rigidbody* rb = car->GetComponent<Rigidbody>();
    driver->script = [t, rb, lane](DriverInput& in) {
        const Vec3 p = t->position();
        const float angle = std::atan2(p.z, p.x) + 15.0f / kRadius;
        const Vec3 target{(kRadius + lane) * std::cos(angle), p.y, (kRadius + lane) * std::sin(angle)};
        const Vec3 local = glm::inverse(t->rotation()) * (target - p);
        in.steer = Clamp(std::atan2(local.x, local.z) * 3.0f, -1.0f, 1.0f);
        in.throttle = Clamp((kPaceMetresPerSecond - Magnitude(rb->velocity())) * 0.3f, 0.0f, 1.0f);
        if (in.targetGear == kNeutralGear) in.targetGear = kFirstGear;
    };
}

/// One frame of exactly one fixed step.
void Step(World& world) { world.Frame(world.time.fixedDeltaTime / world.time.timeScale); }

void BM_PhysicsStep_EightCarsDriving(benchmark::State& state) {
    Log::SetQuiet(true);
    World world;
    world.time.timeScale = 1.5f;
    const int triangles = BuildRibbon(world);
    const CarDef def = LoadCarDef("ai_car");
    for (int i = 0; i < kCars; ++i) {
        // Two by two on the grid, facing round the ring (counter-clockwise seen from above).
        const float a = -0.02f * static_cast<float>(i / 2);
        const float lane = i % 2 == 0 ? -3.0f : 3.0f;
        const Vec3 p{(kRadius + lane) * std::cos(a), 2.0f, (kRadius + lane) * std::sin(a)};
        const Quat q = LookRotation({-std::sin(a), 0, std::cos(a)});
        DriveRound(CreateCar(world, def, p, q), lane);
    }
    for (int f = 0; f < 600; ++f) Step(world);  // settle and get up to pace
    KORVANTA_COLLECT_ON();
    for (auto _ : state) Step(world);
    KORVANTA_COLLECT_OFF();
    state.counters["triangles"] = triangles;
    state.counters["cars"] = kCars;
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}


void BM_PhysicsStep_EightCarsPushing(benchmark::State& state) {
    Log::SetQuiet(true);
    World world;
    world.time.timeScale = 1.5f;
    BuildRibbon(world);
    GameObject* wall = world.CreateGameObject("Wall");
    wall->transform().SetPosition({kRadius, 2.0f, 40.0f});
    wall->AddComponent<BoxCollider>()->size = {20, 4, 1};
    const CarDef def = LoadCarDef("ai_car");
    for (int i = 0; i < kCars; ++i) {
        const Vec3 p{kRadius + (i % 2 == 0 ? -1.1f : 1.1f), 2.0f, 35.0f - 4.6f * static_cast<float>(i / 2)};
        GameObject* car = CreateCar(world, def, p, IdentityQuat());
        auto* driver = car->AddComponent<ScriptedDriver>();
        car->GetComponent<CarController>()->SetInputProvider(driver);
        driver->script = [](DriverInput& in) {
            in.throttle = 0.5f;
            if (in.targetGear == kNeutralGear) in.targetGear = kFirstGear;
        };
    }
    for (int f = 0; f < 300; ++f) Step(world);  // drive into the wall and each other
    KORVANTA_COLLECT_ON();
    for (auto _ : state) Step(world);
    KORVANTA_COLLECT_OFF();
    state.counters["cars"] = kCars;
}


}  // namespace

int main(int argc, char** argv) {
    // Under valgrind a fixed number of steps, so instruction counts compare
    // between builds (the same steps of the same laps each time).
    const bool counting = KORVANTA_UNDER_VALGRIND();
    for (auto [name, fn] : {std::pair{"BM_PhysicsStep_EightCarsDriving", &BM_PhysicsStep_EightCarsDriving},
                            std::pair{"BM_PhysicsStep_EightCarsPushing", &BM_PhysicsStep_EightCarsPushing}}) {
        auto* b = benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMicrosecond);
        if (counting) b->Iterations(2000);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
