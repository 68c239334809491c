// Cost of the runtime itself: one frame over 1,000 objects with 3 components
// each, one over a scene of mostly static objects (as a track is), and a Find
// by name in a 1,000-object scene.
#include <benchmark/benchmark.h>

#include "engine/core/world.hpp"

namespace {

struct Counter : engine::Component {
    int n = 0;
    void FixedUpdate() override { ++n; }
    void Update() override { ++n; }
    void LateUpdate() override { ++n; }
};

void Populate(engine::World& world) {
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* o = world.CreateGameObject("object " + std::to_string(i));
        for (int c = 0; c < 3; ++c) o->AddComponent<Counter>();
    }
}

// One headless frame (1.25 fixed steps on average at time scale 1.5). The
// reported rate counts component callbacks (FixedUpdate, Update, LateUpdate,
// OnGUI), so "ns per callback" is 1e9 / items_per_second.
void BM_FrameThousandObjects(benchmark::State& state) {
    engine::World world;
    world.time.timeScale = 1.5f;
    Populate(world);
    world.Frame(1.0 / 60.0);
    int steps0 = world.time.fixedStepCount;
    int64_t frames = 0;
    for (auto _ : state) {
        world.Frame(1.0 / 60.0);
        ++frames;
    }
    int64_t fixed = world.time.fixedStepCount - steps0;
    state.SetItemsProcessed((fixed + frames * 3) * 3000);
}
BENCHMARK(BM_FrameThousandObjects);

// A track-like scene: 3,000 components of which 30 (on 10 objects) do
// anything per frame; the rest keep the empty defaults. Reported per frame.
struct Static : engine::Component {};
void BM_FrameMostlyStatic(benchmark::State& state) {
    engine::World world;
    world.time.timeScale = 1.5f;
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject* o = world.CreateGameObject("object " + std::to_string(i));
        for (int c = 0; c < 3; ++c) {
            if (i % 100 == 0) o->AddComponent<Counter>();
            else o->AddComponent<Static>();
        }
    }
    world.Frame(1.0 / 60.0);
    for (auto _ : state) world.Frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameMostlyStatic);

void BM_FindByName(benchmark::State& state) {
    engine::World world;
    Populate(world);
    for (auto _ : state) benchmark::DoNotOptimize(world.Find("object 999"));
}
BENCHMARK(BM_FindByName);

void BM_RefLookup(benchmark::State& state) {
    engine::World world;
    engine::GameObject* o = world.CreateGameObject("x");
    engine::Ref<Counter> ref(o->AddComponent<Counter>());
    for (auto _ : state) benchmark::DoNotOptimize(ref.Get());
}
BENCHMARK(BM_RefLookup);

}  // namespace

BENCHMARK_MAIN();
