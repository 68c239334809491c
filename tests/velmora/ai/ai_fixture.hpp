#pragma once
// Small scenes for the computer drivers' tests: a world at the game's time
// scale, cars built in code (a box body on the "AI" layer with the
// "_DistancePoint" and "_ReversePoint" children), static obstacles, and a
// log capture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/ai/ai_brain.hpp"

namespace ai_test {

using namespace engine;

constexpr int kAiLayer = 8;
constexpr int kIgnoreLayer = 9;
constexpr uint32_t kRacerMask = 1u << kAiLayer;
constexpr uint32_t kObstacleMask = 1u << 0;

/// Collects log lines while it lives.
class LogCapture {
public:
    LogCapture() {
        id_ = Log::AddSink([this](LogLevel level, const std::string& line) { lines.push_back({level, line}); });
    }
    ~LogCapture() { Log::RemoveSink(id_); }
    int Count(const std::string& text) const {
        int n = 0;
        for (auto& l : lines)
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }
    bool Has(const std::string& text) const { return Count(text) > 0; }
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

private:
    int id_ = 0;
};

class AiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Layers::ResetToProjectDefaults();
        game::MainVariables::ResetForTests();
        Random::InitState(1234);
        world.time.timeScale = 1.5f;
    }
    void TearDown() override {
        Layers::ResetToProjectDefaults();
        game::MainVariables::ResetForTests();
    }

    /// Runs whole headless frames (1/60 s real) until `seconds` of game time passed.
    void Run(float seconds) {
        const double end = world.time.time + seconds;
        while (world.time.time < end - 1e-6) world.Frame(1.0f / 60.0f);
    }

    /// A car root at `pos` facing `yawDegrees` (0 = +z), a 1 x 1 x 2 box on the
    /// "AI" layer, "_DistancePoint" just ahead of the nose and "_ReversePoint"
    /// just behind the tail. With `body` it gets a rigid body without gravity.
    /// Components are added by `build` inside the build scope (fields first).
    template <class Build>
    GameObject* Car(const std::string& name, const Vec3& pos, float yawDegrees, bool body, Build&& build) {
        GameObject* car = world.CreateGameObject(name);
        car->layer = kAiLayer;
        car->transform().SetPosition(pos);
        car->transform().SetRotation(Euler(0, yawDegrees, 0));
        BuildScope scope(world);
        car->AddComponent<BoxCollider>()->size = {1, 1, 2};
        GameObject* front = world.CreateGameObject("_DistancePoint", &car->transform());
        front->layer = kAiLayer;
        front->transform().SetLocalPosition({0, 0, 1.1f});
        GameObject* back = world.CreateGameObject("_ReversePoint", &car->transform());
        back->layer = kAiLayer;
        back->transform().SetLocalPosition({0, 0, -1.1f});
        if (body) {
            auto* rb = car->AddComponent<Rigidbody>();
            rb->mass = 1000;
            rb->useGravity = false;
        }
        build(*car);
        return car;
    }
    GameObject* Car(const std::string& name, const Vec3& pos, float yawDegrees = 0) {
        return Car(name, pos, yawDegrees, false, [](GameObject&) {});
    }

    /// A brain with the default tuning (no configuration file) on `car`, the
    /// track's sensing layers, ready for a radar cycle on the next ExecuteRadar.
    Velmora::AI_Brain* DefaultBrain(GameObject& car, float speedKmh) {
        auto* b = car.AddComponent<Velmora::AI_Brain>();
        b->AILevelBehavior = Velmora::eAIProLevel::Custom;
        b->AiConfigFile = "";
        b->AIRacerDedectionLayer = kRacerMask;
        b->ObstacleDedectionLayer = kObstacleMask;
        b->Initialize_AI();
        b->VehicleSpeed = speedKmh;
        b->NextDedectionCycle = 0;
        return b;
    }

    /// A static box on `layer` (obstacles, walls, side blockers).
    GameObject* Block(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0) {
        GameObject* o = world.CreateGameObject(name);
        o->layer = layer;
        o->transform().SetPosition(pos);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }

    World world;
};

}  // namespace ai_test
