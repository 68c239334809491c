// Start-up cost of the procedural content: each generator alone, and the
// whole set as the game makes it (textures and sounds, one core).

#include <benchmark/benchmark.h>

#include "content/procedural/ground_textures.hpp"
#include "content/procedural/music.hpp"
#include "content/procedural/sound_effects.hpp"
#include "content/procedural/synth.hpp"
#include "content/procedural/ui_textures.hpp"

namespace {

namespace t = content::textures;
namespace s = content::sounds;
namespace m = content::music;

// Times texture and sound generators by passing each one, as a callable, to a single shared loop.
// Single benchmarks wrap one generator in a lambda; the grouped ones call helpers that add up the
// sizes of what they make, so one number stands for many results. Only work inside the callable is
// timed, so an input made before the call to Run stays out of the figure.
template <class Fn>
void Run(benchmark::State& state, Fn fn) {
    content::synth::Wavetables::Get();  // made once per process; timed in BM_Wavetables
    // DoNotOptimize keeps the compiler from dropping a call whose result nobody reads. The
    // returned value is a temporary that dies within the iteration, so freeing it is part of the
    // measured time.
    for (auto _ : state) benchmark::DoNotOptimize(fn());
}

void BM_Asphalt(benchmark::State& st) { Run(st, [] { return t::Asphalt(); }); }
void BM_Grass(benchmark::State& st) { Run(st, [] { return t::Grass(); }); }
void BM_Sand(benchmark::State& st) { Run(st, [] { return t::Sand(); }); }
void BM_Snow(benchmark::State& st) { Run(st, [] { return t::Snow(); }); }
void BM_Gravel(benchmark::State& st) { Run(st, [] { return t::Gravel(); }); }
void BM_Dirt(benchmark::State& st) { Run(st, [] { return t::Dirt(); }); }
void BM_Kerb(benchmark::State& st) { Run(st, [] { return t::Kerb(); }); }
void BM_Checker(benchmark::State& st) { Run(st, [] { return t::Checker(); }); }
void BM_StartGrid(benchmark::State& st) {
    // Made once outside the timed loop, so the figure covers painting the grid alone. The lambda
    // holds it by reference, which works because Run returns before this local goes away.
    const content::TextureData asphalt = t::Asphalt();
    Run(st, [&] { return t::StartGrid(asphalt); });
}
void BM_ArrowPanel(benchmark::State& st) { Run(st, [] { return t::ArrowPanel(); }); }
size_t AllUi() {
    size_t n = t::SteeringWheel().pixels.size() + t::PedalThrottle().pixels.size() + t::PedalBrake().pixels.size() +
               t::ArrowLeft().pixels.size() + t::ArrowRight().pixels.size() + t::Lock().pixels.size() +
               t::Cage().pixels.size() + t::Button().pixels.size();
    for (t::Tier tier : {t::Tier::Gold, t::Tier::Silver, t::Tier::Bronze})
        n += t::Medal(tier).pixels.size() + t::Cup(tier).pixels.size();
    return n;
}
// The start grid is painted on the asphalt the game has already made, as the registry does.
size_t AllGround() {
    // Two operands below need it: its own size and the start grid. A second call to the generator
    // would count the asphalt's cost twice in BM_Everything.
    const content::TextureData asphalt = t::Asphalt();
    return asphalt.pixels.size() + t::Grass().pixels.size() + t::Sand().pixels.size() + t::Snow().pixels.size() +
           t::Gravel().pixels.size() + t::Dirt().pixels.size() + t::Kerb().pixels.size() + t::Checker().pixels.size() +
           t::StartGrid(asphalt).pixels.size() + t::ArrowPanel().pixels.size();
}
size_t AllSoundEffects() {
    return s::Click().size() + s::CountdownBeat().size() + s::StartHorn().size() + s::CheckpointChime().size() +
           s::EngineLoop().size() + s::SkidLoop().size() + s::CrashThump().size();
}

void BM_UiAll(benchmark::State& st) { Run(st, AllUi); }
void BM_SoundEffects(benchmark::State& st) { Run(st, AllSoundEffects); }
void BM_MenuMusic(benchmark::State& st) { Run(st, [] { return m::MenuLoop(); }); }
void BM_RaceMusic(benchmark::State& st) { Run(st, [] { return m::RaceLoop(); }); }
// Every texture and sound of the game, one after another on one core.
void BM_Everything(benchmark::State& st) {
    // The sum mixes pixel data and sound lengths, so it means nothing as a quantity; it only ties
    // each result to the value Run keeps.
    Run(st, [] { return AllGround() + AllUi() + AllSoundEffects() + m::MenuLoop().size() + m::RaceLoop().size(); });
}

// The unit changes only how times are printed; the library still picks the number of iterations.
BENCHMARK(BM_Asphalt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Snow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gravel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dirt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kerb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Checker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrowPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoundEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaceMusic)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Everything)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
