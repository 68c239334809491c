// Graphics quality without a window: the presets and what applying one
// changes engine-wide, the adaptive render scale's steps, the sky rows a view
// needs, and the frame-rate cap the windowed loop paces to.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/quality.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"

using namespace engine;
using render::QualityLevel;
using render::QualitySettings;
using render::RenderScaleController;

namespace {

class QualityTest : public ::testing::Test {
protected:
    void TearDown() override {
        ParticleSystem::SetDensity(1.0f);
        render::Texture::SetMipmapBlending(true);
    }
    World world;
};

TEST_F(QualityTest, LevelNamesReadBackAndOthersAreRefused) {
    for (QualityLevel level : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High})
        EXPECT_EQ(render::ParseQualityLevel(render::QualityLevelName(level)), level);
    EXPECT_EQ(render::ParseQualityLevel("MEDIUM"), QualityLevel::Medium);
    for (const char* bad : {"", "ultra", "2", "low "}) EXPECT_FALSE(render::ParseQualityLevel(bad)) << bad;
}

TEST_F(QualityTest, PresetsSpendLessPerPixelFromHighToLow) {
    const QualitySettings high = render::PresetFor(QualityLevel::High);
    const QualitySettings medium = render::PresetFor(QualityLevel::Medium);
    const QualitySettings low = render::PresetFor(QualityLevel::Low);
    EXPECT_TRUE(high.perPixelLighting && high.trilinearFiltering);
    EXPECT_FALSE(medium.perPixelLighting || low.perPixelLighting);
    EXPECT_FLOAT_EQ(high.renderScale, 1.0f);
    EXPECT_FLOAT_EQ(medium.renderScale, 1.0f);
    EXPECT_FLOAT_EQ(low.renderScale, 0.5f);  // whole 2 x 2 squares for the unfiltered stretch
    EXPECT_FALSE(low.smoothUpscale);
    EXPECT_GE(high.particleDensity, medium.particleDensity);
    EXPECT_GE(medium.particleDensity, low.particleDensity);
}

TEST_F(QualityTest, ApplyingAPresetReachesTheRendererTexturesAndParticles) {
    render::Quality::Apply(world, QualityLevel::Low);
    const Renderer& renderer = world.GetSubsystem<Renderer>();
    EXPECT_FALSE(renderer.quality().perPixelLighting);
    EXPECT_FLOAT_EQ(renderer.renderScale(), 0.5f);
    EXPECT_FALSE(render::Texture::mipmapBlending());
    EXPECT_FLOAT_EQ(ParticleSystem::density(), 0.5f);

    render::Quality::Apply(world, QualityLevel::High);
    EXPECT_TRUE(renderer.quality().perPixelLighting);
    EXPECT_FLOAT_EQ(renderer.renderScale(), 1.0f);
    EXPECT_TRUE(render::Texture::mipmapBlending());
    EXPECT_FLOAT_EQ(ParticleSystem::density(), 1.0f);

    // Out-of-range settings are brought into range.
    QualitySettings odd;
    odd.renderScale = 3.0f;
    odd.minRenderScale = 0.1f;
    odd.particleDensity = -1.0f;
    render::Quality::Apply(world, odd);
    EXPECT_FLOAT_EQ(renderer.quality().renderScale, 1.0f);
    EXPECT_FLOAT_EQ(renderer.quality().minRenderScale, 0.5f);
    EXPECT_FLOAT_EQ(ParticleSystem::density(), 0.0f);
}

TEST_F(QualityTest, ParticleDensityThinsEmissionButNotBursts) {
    ParticleSystem* ps = nullptr;
    {
        BuildScope build(world);
        ps = world.CreateGameObject("Rain")->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
    }
    ps->emissionRate = 100;
    ps->startLifetime = 100;
    ps->maxParticles = 10000;
    ParticleSystem::SetDensity(0.5f);
    ps->Play();
    for (int i = 0; i < 100; ++i) ps->Simulate(0.01f);  // one second
    EXPECT_NEAR(ps->particleCount(), 50, 1);
    ps->Stop(true);
    ps->Emit(20);
    EXPECT_EQ(ps->particleCount(), 20);
}

// --- the adaptive render scale ---

QualitySettings Adaptive(float top = 1.0f, float bottom = 0.6f) {
    QualitySettings s;
    s.adaptiveScale = true;
    s.renderScale = top;
    s.minRenderScale = bottom;
    s.targetFrameMs = 16.0f;
    return s;
}

TEST(RenderScaleControllerTest, SlowFramesStepDownToTheFloorFastOnesBackUpToTheTop) {
    const QualitySettings s = Adaptive();
    RenderScaleController c;
    c.Reset(1.0f);
    // One slow frame alone (a hitch) changes nothing.
    EXPECT_FLOAT_EQ(c.Update(30.0f, s), 1.0f);
    EXPECT_FLOAT_EQ(c.Update(15.0f, s), 1.0f);
    for (int i = 0; i < RenderScaleController::kSlowFrames; ++i) c.Update(30.0f, s);
    EXPECT_NEAR(c.scale(), 1.0f - RenderScaleController::kStep, 1e-5f);
    for (int i = 0; i < 200; ++i) c.Update(30.0f, s);
    EXPECT_FLOAT_EQ(c.scale(), 0.6f);
    // Frames on target hold the scale (for less than the first probe's wait).
    for (int i = 0; i < RenderScaleController::kFastFrames * 2; ++i) c.Update(15.0f, s);
    EXPECT_FLOAT_EQ(c.scale(), 0.6f);
    // Frames well inside it step up, one step per run, never past the top.
    for (int i = 0; i < RenderScaleController::kFastFrames; ++i) c.Update(8.0f, s);
    EXPECT_NEAR(c.scale(), 0.65f, 1e-5f);
    for (int i = 0; i < 2000; ++i) c.Update(8.0f, s);
    EXPECT_FLOAT_EQ(c.scale(), 1.0f);
}

TEST(RenderScaleControllerTest, OnTargetFramesProbeUpAndAFailedProbeWaitsLonger) {
    // A display that holds every frame to its refresh: frames never look fast.
    const QualitySettings s = Adaptive();
    RenderScaleController c;
    c.Reset(0.8f);
    int frames = 0;
    while (c.scale() < 0.84f && frames < 10000) c.Update(16.5f, s), ++frames;
    EXPECT_EQ(frames, RenderScaleController::kFirstProbeFrames);
    // The step up made frames slow: back down, and the next try waits twice as long.
    for (int i = 0; i < RenderScaleController::kSlowFrames; ++i) c.Update(33.0f, s);
    EXPECT_NEAR(c.scale(), 0.8f, 1e-5f);
    frames = 0;
    while (c.scale() < 0.84f && frames < 10000) c.Update(16.5f, s), ++frames;
    EXPECT_EQ(frames, 2 * RenderScaleController::kFirstProbeFrames);
}

TEST(RenderScaleControllerTest, WithoutAdaptiveScaleItHoldsThePresetScale) {
    QualitySettings s = Adaptive(0.75f);
    s.adaptiveScale = false;
    RenderScaleController c;
    c.Reset(0.6f);
    for (int i = 0; i < 100; ++i) EXPECT_FLOAT_EQ(c.Update(i % 2 ? 50.0f : 2.0f, s), 0.75f);
}

// --- the sky ---

Mat4 InverseViewProj(float pitchDownDegrees, float rollDegrees) {
    World world;
    GameObject* go = world.CreateGameObject("Camera");
    go->transform().SetRotation(Euler(pitchDownDegrees, 0, rollDegrees));
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 60;
    return glm::inverse(cam->projectionMatrix(16.0f / 9.0f) * cam->worldToCameraMatrix());
}

int RowsDrawn(const std::vector<std::pair<int, int>>& ranges) {
    int n = 0;
    for (const auto& r : ranges) n += r.second;
    return n;
}

TEST(SkyRowsTest, OnlyRowsThatLookAboveTheGroundColourAreDrawn) {
    const float ground = -1.0f / 6.0f;
    // Looking level: the upper half and a little below the horizon, in one run up to the top.
    auto level = SkyRowsToDraw(InverseViewProj(0, 0), Vec3(0), 8, 24, ground);
    ASSERT_EQ(level.size(), 1u);
    EXPECT_EQ(level[0].first + level[0].second, 24);
    EXPECT_GT(RowsDrawn(level), 12);
    EXPECT_LT(RowsDrawn(level), 24);
    // Looking down steeply: the view holds only ground.
    EXPECT_TRUE(SkyRowsToDraw(InverseViewProj(80, 0), Vec3(0), 8, 24, ground).empty());
    // Looking up: every row shows sky.
    EXPECT_EQ(RowsDrawn(SkyRowsToDraw(InverseViewProj(-60, 0), Vec3(0), 8, 24, ground)), 24);
    // Upside down, the sky is at the bottom of the screen.
    auto flipped = SkyRowsToDraw(InverseViewProj(0, 180), Vec3(0), 8, 24, ground);
    ASSERT_EQ(flipped.size(), 1u);
    EXPECT_EQ(flipped[0].first, 0);
    EXPECT_EQ(flipped[0].second, RowsDrawn(level));
}

// --- frame pacing ---

TEST(FramePacingTest, TheLowerOfTheGamesTargetAndTheCap) {
    struct Case {
        int gameTarget, cap;
        bool phone;
        int paced;
    } cases[] = {
        {-1, 0, true, platform::kPhoneFrameRateCap},  // a phone caps by itself
        {-1, 0, false, -1},                           // a desktop leaves it to vsync
        {30, 0, true, 30},                            // the game asks for fewer
        {120, 0, true, platform::kPhoneFrameRateCap}, // the game asks for more than the cap allows
        {-1, -1, true, -1},                           // cap switched off
        {90, 45, false, 45},
        {0, 144, false, 144},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::PacedFrameRate(c.gameTarget, c.cap, c.phone), c.paced)
            << c.gameTarget << " " << c.cap << " " << c.phone;
}

}  // namespace
