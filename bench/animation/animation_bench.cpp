// Cost of animation in a frame: a crowd of onlookers (a body and two arms
// each, three looping clips of position and Euler-rotation keys) that
// cross-fade between their clips, as the track-side crowds do. The rate
// counts onlookers animated, so the time for one is 1e9 / items_per_second ns.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation.hpp"
#include "engine/core/world.hpp"

namespace {

using namespace engine;

std::vector<std::shared_ptr<AnimationClip>> CrowdClips() {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    const char* names[] = {"idle", "cheer", "wave"};
    for (int i = 0; i < 3; ++i) {
        auto c = AnimationClip::Create(names[i]);
        c->wrapMode = AnimationWrapMode::Loop;
        const float amp = 10.0f + 40.0f * i;
        c->SetVectorKeys("Body", AnimatedProperty::LocalPosition,
                         {{0, {0, 1, 0, 0}}, {0.5f, {0, 1.05f + 0.05f * i, 0, 0}}, {1, {0, 1, 0, 0}}});
        for (const char* arm : {"Body/ArmL", "Body/ArmR"})
            c->SetVectorKeys(arm, AnimatedProperty::LocalEuler,
                             {{0, {0, 0, -amp, 0}}, {0.5f, {0, 0, amp, 0}}, {1, {0, 0, -amp, 0}}});
        clips.push_back(c);
    }
    return clips;
}

void BM_CrowdFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    world.time.timeScale = 1.5f;
    const auto clips = CrowdClips();
    std::vector<Animation*> crowd;
    for (int i = 0; i < count; ++i) {
        GameObject* fan = world.CreateGameObject("Fan" + std::to_string(i));
        GameObject* body = world.CreateGameObject("Body", &fan->transform());
        world.CreateGameObject("ArmL", &body->transform());
        world.CreateGameObject("ArmR", &body->transform());
        auto* anim = fan->AddComponent<Animation>();
        anim->playAutomatically = false;
        for (const auto& c : clips) anim->AddClip(c);
        anim->Play(clips[i % 3]->name);
        crowd.push_back(anim);
    }
    world.Frame(1.0 / 60.0);
    int64_t frames = 0;
    for (auto _ : state) {
        // Every spectator changes its clip about every 2 s of game time, spread over the frames.
        const int start = static_cast<int>(frames % 80);
        for (int i = start; i < count; i += 80) crowd[i]->CrossFade(clips[(i + frames) % 3]->name, 0.5f);
        world.Frame(1.0 / 60.0);
        ++frames;
    }
    state.SetItemsProcessed(frames * count);
}
BENCHMARK(BM_CrowdFrame)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
