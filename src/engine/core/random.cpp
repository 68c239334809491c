/*
 * Turns a 64-bit seed into a repeatable stream of numbers. Seed fills the four state words, Next
 * steps them, and the Value and Range methods draw from Next. The Random functions share one
 * generator, so each draw shifts what later callers get.
 */
#include "engine/core/random.hpp"

#include <chrono>

namespace engine {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

Rng& engineRng() {
    static Rng rng(static_cast<uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    return rng;
}

}  // namespace

void Rng::Seed(uint64_t seed) {
    // SplitMix advances seed on each call, so the four words differ and cannot all be zero, a
    // state Next would never leave.
    for (auto& s : s_) s = SplitMix(seed);
}

uint64_t Rng::Next() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

float Rng::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Rng::Range(float min, float max) { return min + (max - min) * Value(); }

int Rng::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, as max - min can overflow int; Range(5, 8) has span 3 and gives 5 to 7.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

void Random::InitState(uint64_t seed) { engineRng().Seed(seed); }
float Random::Range(float min, float max) { return engineRng().Range(min, max); }
int Random::Range(int min, int max) { return engineRng().Range(min, max); }
float Random::Value() { return engineRng().Value(); }
uint64_t Random::NextSeed() { return engineRng().Next(); }
uint64_t Random::NextU64() { return engineRng().Next(); }

}  // namespace engine
