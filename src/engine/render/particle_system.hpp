#pragma once
// Simple billboard particles: emitted at a rate (or in bursts with Emit),
// moving with their start velocity plus gravity, fading out over their
// lifetime. Drawn as camera-facing quads, or as streaks along their velocity
// when `velocityStretch` is above zero (rain).
//
// Simulated in Update with the frame's game time, so headless runs and tests
// see the same particles a window would.

#include <memory>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/render/renderable.hpp"

namespace engine {

class ParticleSystem : public Renderable {
public:
    bool playOnAwake = true;
    /// Keep emitting at emissionRate while playing (false: stop after `duration`).
    bool loop = true;
    float duration = 5.0f;
    /// Particles per second of game time while playing.
    float emissionRate = 10.0f;
    /// Seconds each particle lives.
    float startLifetime = 2.0f;
    /// World size of a particle at birth; it grows to startSize × endSizeScale.
    float startSize = 1.0f;
    float endSizeScale = 1.0f;
    Vec4 startColor{1, 1, 1, 1};
    /// Alpha multiplies down to this by the end of the life (0: fades out).
    float endAlpha = 0.0f;
    /// Units per second along the emission direction.
    float startSpeed = 5.0f;
    /// Local emission direction and the cone half-angle around it, degrees.
    Vec3 direction{0, 1, 0};
    float spreadAngle = 25.0f;
    /// Half-size of the local box particles start in (0: from the origin).
    Vec3 emitBoxExtents{0, 0, 0};
    /// World units per second² added to the velocity.
    Vec3 gravity{0, 0, 0};
    /// Particles keep their world positions when the emitter moves (smoke trails).
    bool worldSpace = true;
    /// Never more than this many alive; emission waits for room.
    int maxParticles = 1000;
    /// Length of a streak per unit of speed (rain); 0 draws round billboards.
    float velocityStretch = 0.0f;
    /// Material for the particles (a soft round VertexColorAlpha one by default).
    std::shared_ptr<render::Material> material;

    void Play();
    /// Stops emitting; living particles run out unless `clear`.
    void Stop(bool clear = false);
    /// Emits `count` particles now (up to maxParticles).
    void Emit(int count);
    void Clear();
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        Vec3 position;  // world space, or local when !worldSpace
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    /// Share of every emitter's emission rate that is emitted (the graphics
    /// quality's particle density), 0..1; 1 by default. Bursts (Emit) are not scaled.
    static void SetDensity(float share);
    static float density() { return density_; }

    void Awake() override;
    void Update() override;
    /// Advances the simulation by `dt` seconds (Update calls it with the frame time).
    void Simulate(float dt);
    void CollectDrawItems(const Camera& camera, std::vector<DrawItem>& out) override;

private:
    void SpawnOne();
    static float density_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitAccumulator_ = 0;
    float playTime_ = 0;
    std::shared_ptr<render::Mesh> mesh_;
    /// Own generator, so particles never shift the game's seeded random sequence.
    Rng rng_{0x5EED};
};

}  // namespace engine
