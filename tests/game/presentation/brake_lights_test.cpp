// Brake lights: full within a step of braking, held 0.4 s after release,
// then fading by 1 per 0.1 s to the resting glow (never below it).

#include <gtest/gtest.h>

#include "carvex/car_controller.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/material.hpp"
#include "game/presentation/brake_lights_enemy.hpp"

namespace {

// Runs the brake lights on a bare car in fixed steps and reads the result back from the material's
// `_Intensity`, which the test and the component share. The test parameter is the resting glow. It
// is written to the material before the component gets it, because the component records it as
// `startValue` before any frame runs. Tests only switch `brakeKey` or the controller itself, then
// step the world and compare the glow.
class BrakeLightsTest : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        world.time.timeScale = 1.0f;
        material = engine::Material::Create();
        material->SetFloat("_Intensity", GetParam());
        engine::BuildScope scope(world);
        engine::GameObject* car = world.CreateGameObject("Car");
        controller = car->AddComponent<Carvex::CarController>();
        lights = car->AddComponent<game::BrakeLightsEnemy>();
        lights->brakeLights = material;
    }
    void TearDown() override { engine::Log::SetQuiet(false); }
    /// Runs `seconds` of fixed steps (0.02 s each).
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest step: 0.38 / 0.02 may land just under 19 in floats, and
        // plain truncation would then lose a step.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) world.Frame(0.02);
    }
    float Glow() const { return material->GetFloat("_Intensity"); }

    engine::World world;
    std::shared_ptr<engine::Material> material;
    Carvex::CarController* controller = nullptr;
    game::BrakeLightsEnemy* lights = nullptr;
};

TEST_P(BrakeLightsTest, FullAtOnceHeldAfterReleaseThenFading) {
    const float rest = GetParam();
    EXPECT_FLOAT_EQ(lights->startValue, rest);
    controller->brakeKey = true;
    Run(0.04f);  // two steps
    // Measured, not assumed, so the later checks hold whatever the full level is, provided it is
    // at least 1 above rest.
    const float full = Glow();
    EXPECT_GE(full, rest + 1.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(Glow(), full) << "held while braking";

    controller->brakeKey = false;
    Run(0.38f);
    EXPECT_FLOAT_EQ(Glow(), full) << "still lit just under 0.4 s after release";
    // Now 0.48 s after release, about 0.08 s into the fade, so the drop is near 0.8 and stays
    // inside the bound of 1.
    Run(0.1f);
    EXPECT_LT(Glow(), full);
    EXPECT_GE(Glow(), full - 1.0f - 1e-4f) << "falling by 1 per 0.1 s";
    // Long enough to fade from full to zero with 0.1 s to spare, so a fade that did not stop at
    // the resting glow would end below it.
    Run(full * 0.1f + 0.1f);
    EXPECT_FLOAT_EQ(Glow(), rest) << "back to the resting glow, not below";
    // Braking again lights them at once.
    controller->brakeKey = true;
    Run(0.04f);
    EXPECT_GE(Glow(), rest + 1.0f);
}

// A resting glow of 0.5 tells a stop at the recorded value from a stop at zero.
INSTANTIATE_TEST_SUITE_P(RestingGlow, BrakeLightsTest, ::testing::Values(0.0f, 0.5f));

TEST(BrakeLightsAlone, ASwitchedOffControllerIsReplacedByTheCarsDrivingOne) {
    engine::Log::SetQuiet(true);
    engine::World world;
    world.time.timeScale = 1.0f;
    auto material = engine::Material::Create();
    engine::GameObject* car = world.CreateGameObject("Car");
    // No dynamics here: with its own controller off and nothing else, the lights stay dark.
    auto* own = car->AddComponent<Carvex::CarController>();
    auto* lights = car->AddComponent<game::BrakeLightsEnemy>();
    lights->brakeLights = material;
    // The key stays down throughout, so the controller's enabled state is the only thing that
    // changes between the two checks.
    own->brakeKey = true;
    own->SetEnabled(false);
    for (int i = 0; i < 5; ++i) world.Frame(0.02);
    EXPECT_FLOAT_EQ(material->GetFloat("_Intensity"), 0.0f);
    own->SetEnabled(true);
    for (int i = 0; i < 2; ++i) world.Frame(0.02);
    EXPECT_GE(material->GetFloat("_Intensity"), 1.0f);
    engine::Log::SetQuiet(false);
}

}  // namespace
