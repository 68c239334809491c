// Particles: emission rate, the cap, lifetime and gravity, stepped headless.
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"

using namespace engine;

namespace {

// GoogleTest constructs the fixture anew for each test, so every test has its own world. Time
// passes for the particles through explicit Simulate calls.
class ParticleTest : public ::testing::Test {
protected:
    ParticleSystem* Make() {
        BuildScope build(world);
        GameObject* go = world.CreateGameObject("Smoke");
        auto* ps = go->AddComponent<ParticleSystem>();
        // With automatic start off, emission waits for Play, so tests that call Emit can count
        // exactly what they asked for.
        ps->playOnAwake = false;
        return ps;
    }
    World world;
};

TEST_F(ParticleTest, EmitsAtItsRateAndStops) {
    ParticleSystem* ps = Make();
    ps->emissionRate = 20;
    // The lifetime far outlasts the simulated second, so no particle dies and the count reflects
    // emission alone.
    ps->startLifetime = 100;
    ps->Play();
    // Each step is worth 20 * 0.01 = 0.2 of a particle, so the fraction has to carry over between
    // steps; dropping it would emit nothing.
    for (int i = 0; i < 50; ++i) ps->Simulate(0.01f);  // half a second
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    // A plain Stop ends emission but lets living particles go on, which is why the system is alive
    // yet not playing. Passing true removes them as well.
    ps->Stop();
    for (int i = 0; i < 50; ++i) ps->Simulate(0.01f);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive());
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, NeverMoreThanMaxParticles) {
    ParticleSystem* ps = Make();
    ps->maxParticles = 30;
    ps->startLifetime = 100;
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->emissionRate = 1000;
    ps->Play();
    // The step asks for 1000 more while the system is already full, so the cap must hold for timed
    // emission as well as for Emit.
    ps->Simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 0.5f;
    ps->Emit(5);
    ps->Simulate(0.4f);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Simulate(0.2f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleTest, GravityBendsTheFlightAndWorldSpaceIgnoresTheEmittersMove) {
    ParticleSystem* ps = Make();
    ps->transform().SetPosition({10, 0, 0});
    ps->startSpeed = 0;
    ps->gravity = {0, -10, 0};
    ps->startLifetime = 10;
    ps->Emit(1);
    ps->transform().SetPosition({50, 0, 0});  // the emitter drives off
    ps->Simulate(1.0f);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(p.position.x, 10.0f, 1e-4f);
    // Velocity is stepped before position: it becomes -10, then moves the particle by -10 * 1. The
    // opposite order would leave y at 0, and the exact fall would be -5.
    EXPECT_NEAR(p.position.y, -10.0f, 1e-3f);  // one explicit Euler step of 1 s
    EXPECT_NEAR(p.velocity.y, -10.0f, 1e-4f);
}

TEST_F(ParticleTest, EmissionStaysInsideTheCone) {
    ParticleSystem* ps = Make();
    ps->direction = {0, 0, 1};
    ps->spreadAngle = 20;
    ps->startSpeed = 2;
    ps->Emit(200);
    for (const auto& p : ps->particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
        // The spread is measured from the axis to the edge, so 20 degrees makes a cone 40 degrees
        // wide. The extra 0.01 absorbs rounding.
        EXPECT_LE(Angle(p.velocity, vec3::forward), 20.01f);
    }
}

TEST_F(ParticleTest, DrawsOneQuadPerParticleFacingTheCamera) {
    ParticleSystem* ps = Make();
    ps->startSpeed = 0;
    ps->Emit(7);
    GameObject* camGo = world.CreateGameObject("Cam");
    camGo->transform().SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    std::vector<DrawItem> items;
    // All seven particles share one mesh: 7 * 4 = 28 vertices and 7 * 2 = 14 triangles.
    ps->CollectDrawItems(*cam, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mesh->vertexCount(), 28);
    EXPECT_EQ(items[0].mesh->triangleCount(), 14);
    EXPECT_TRUE(items[0].material->isTransparent());
}

TEST_F(ParticleTest, ParticlesAtTheCameraFadeOutInsteadOfFillingTheScreen) {
    ParticleSystem* ps = Make();
    ps->startSpeed = 0;
    ps->startSize = 2;
    ps->Emit(1);
    GameObject* camGo = world.CreateGameObject("Cam");
    auto* cam = camGo->AddComponent<Camera>();
    struct Case {
        float distance;  // in front of the camera, metres (the particle is 2 m wide)
        int quads;
        float alpha;
    };
    // Full within 0.3 of its size over distance (6.7 m), gone at 0.6 (3.3 m), half at 0.45 (4.4 m).
    for (const Case& c : {Case{20, 1, 1.0f}, Case{6.7f, 1, 1.0f}, Case{2 / 0.45f, 1, 0.5f}, Case{3.3f, 0, 0}, Case{-5, 0, 0}}) {
        SCOPED_TRACE(c.distance);
        // The particle stays at the origin and the camera moves along z; a distance of -5 puts the
        // particle behind it.
        camGo->transform().SetPosition({0, 0, -c.distance});
        std::vector<DrawItem> items;
        ps->CollectDrawItems(*cam, items);
        // A fully faded particle leaves no draw item at all, not an item with an empty mesh.
        ASSERT_EQ(items.size(), static_cast<size_t>(c.quads));
        if (c.quads) {
            ASSERT_EQ(items[0].mesh->vertexCount(), 4);
            // The fade travels in the vertex colours. At 2 / 0.45 m it is (0.6 - 0.45) / (0.6 -
            // 0.3) = 0.5.
            EXPECT_NEAR(items[0].mesh->colors()[0].a, c.alpha, 1e-4f);
        }
    }
}

}  // namespace
