#pragma once
// The engine's one random generator. Seeded from the clock at start-up unless
// the command line gives --seed; every other generator the game uses takes its
// seed from here, so a seeded run repeats exactly.

#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    /// Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniform in [min, max) — the top is excluded. Returns min when max <= min.
    static int Range(int min, int max);
    /// Uniform in [0, 1].
    static float Value();
    /// A fresh seed drawn from the engine generator, for a component's own generator.
    static uint64_t NextSeed();
    static uint64_t NextU64();
};

/// A small, fast, deterministic generator (SplitMix64-seeded xoshiro256**),
/// the same sequence on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();
    float Range(float min, float max);  ///< inclusive
    int Range(int min, int max);        ///< top excluded
    float Value();                      ///< [0, 1]

private:
    uint64_t s_[4];
};

}  // namespace engine
