#pragma once
// Small code-built race tracks for the race tests: a world with a camera and
// HUD that record what the race manager tells them, waypoint, spawn-point and
// checkpoint containers, start and finish triggers, and car templates that
// carry a progress tracker. Nothing here needs physics or a window.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/text_mesh.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/interfaces/ivelmora_camera.hpp"
#include "velmora/interfaces/ivelmora_ui.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/race/racer_register.hpp"

namespace race_test {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

/// A HUD that records the countdown values it was given (with the game time) and the finish calls.
class RecordingUI : public engine::Component, public Velmora::Interfaces::IVelmoraUI {
public:
    struct Count {
        float value;
        double time;
    };
    bool countdownWindow = false;
    bool wrongWayWindow = false;
    float count = -1;
    std::vector<Count> counts;
    std::vector<std::string> finishedCalls;
    int resultsShown = 0;

    bool ShowCountdownWindow() const override { return countdownWindow; }
    void SetShowCountdownWindow(bool show) override { countdownWindow = show; }
    bool ShowWrongWayWindow() const override { return wrongWayWindow; }
    void SetShowWrongWayWindow(bool show) override { wrongWayWindow = show; }
    float CurrentCount() const override { return count; }
    void SetCurrentCount(float value) override {
        count = value;
        counts.push_back({value, world().time.time});
    }
    void ShowResultsWindow() override { ++resultsShown; }
    void RaceFinished(const std::string& raceType) override { finishedCalls.push_back(raceType); }
    void PlayerCheckPointPassed(Velmora::CheckPointItem*) override {}
};

/// A race camera that keeps what the manager hands it.
class RecordingCamera : public engine::Component, public Velmora::Interfaces::IVelmoraCamera {
public:
    engine::Ref<Transform> targetVehicle;
    Velmora::Interfaces::TransformListPtr targets;
    bool startupAnimation = false;
    std::vector<int> counts;

    void SetTargetVehicle(Transform* target) override { targetVehicle = target; }
    Velmora::Interfaces::TransformListPtr TargetObjects() const override { return targets; }
    void SetTargetObjects(Velmora::Interfaces::TransformListPtr list) override { targets = std::move(list); }
    void SetIsStartupAnimationEnabled(bool enabled) override { startupAnimation = enabled; }
    void SetCurrentCount(int value) override { counts.push_back(value); }
};

/// Collects the engine log while it lives.
class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    LogCapture() {
        engine::Log::SetQuiet(true);
        id_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& text) {
            lines.push_back({level, text});
        });
    }
    ~LogCapture() {
        engine::Log::RemoveSink(id_);
        engine::Log::SetQuiet(false);
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const Line& l : lines) n += l.text == text;
        return n;
    }
    bool Contains(const std::string& part) const {
        for (const Line& l : lines)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<Line> lines;

private:
    int id_ = 0;
};

/// A car template: a tracker, a "_DistancePoint" 1 unit ahead, and a name tag.
inline engine::PrefabRef MakeCar(const std::string& name, bool player,
                                 std::function<void(GameObject&)> extra = nullptr) {
    return engine::MakePrefab(name, [=](engine::World& w) {
        GameObject* car = w.CreateGameObject(name);
        if (player) car->tag = "Player";
        GameObject* nose = w.CreateGameObject("_DistancePoint", &car->transform());
        nose->transform().SetLocalPosition(Vec3(0, 0, 1));
        GameObject* tag = w.CreateGameObject("_RacerTag", &car->transform());
        w.CreateGameObject("Name", &tag->transform())->AddComponent<engine::TextMesh>();
        w.CreateGameObject("Place", &tag->transform())->AddComponent<engine::TextMesh>();
        auto* tracker = car->AddComponent<Velmora::Racer_Register>();
        tracker->RacerName = player ? "Player" : name;
        if (extra) extra(*car);
        return car;
    });
}

/// Scene values the manager gets before the scene wakes.
using Configure = std::function<void(Velmora::Race_Manager&)>;

/// Shape of a test track; the defaults make a straight sprint with three spawn points.
struct TrackOptions {
    std::vector<Vec3> waypoints;  ///< in order; empty: six waypoints 20 apart along +z
    int spawnPoints = 3;
    Vec3 finish{0, 0, 100};
    bool withCamera = true;
    bool withUI = true;
    bool withFinish = true;

    TrackOptions& Waypoints(std::vector<Vec3> points) { waypoints = std::move(points); return *this; }
    TrackOptions& Spawns(int count) { spawnPoints = count; return *this; }
    TrackOptions& Finish(const Vec3& position) { finish = position; return *this; }
    TrackOptions& NoCamera() { withCamera = false; return *this; }
    TrackOptions& NoUI() { withUI = false; return *this; }
    TrackOptions& NoFinish() { withFinish = false; return *this; }
};

inline std::vector<Vec3> StraightWaypoints(int count, float spacing) {
    std::vector<Vec3> out;
    for (int i = 0; i < count; ++i) out.emplace_back(0, 0, spacing * i);
    return out;
}

/// A world holding one test track. Frames run at 1/60 s real time and time scale 1.5.
class TestTrack {
public:
    explicit TestTrack(TrackOptions options = {}, const Configure& configure = nullptr) {
        engine::Layers::ResetToProjectDefaults();
        game::MainVariables::ResetForTests();
        game::MainVariables::selectedCar = 0;  // keep the scene's own player template
        world.time.timeScale = 1.5f;
        if (options.waypoints.empty()) options.waypoints = StraightWaypoints(6, 20);

        engine::BuildScope scope(world);
        if (options.withCamera) {
            GameObject* cam = world.CreateGameObject("_GameCamera");
            camera = cam->AddComponent<RecordingCamera>();
        }
        waypoints = world.CreateGameObject("Waypoints");
        for (size_t i = 0; i < options.waypoints.size(); ++i) {
            GameObject* wp = world.CreateGameObject(std::to_string(i), &waypoints->transform());
            wp->transform().SetPosition(options.waypoints[i]);
        }
        spawns = world.CreateGameObject("SpawnPoints");
        for (int i = 0; i < options.spawnPoints; ++i) {
            GameObject* sp = world.CreateGameObject(std::to_string(i), &spawns->transform());
            sp->transform().SetPosition(Vec3(i % 2 ? 2.0f : -2.0f, 0, -4.0f * (i + 1)));
        }
        start = world.CreateGameObject("StartTrigger");
        finish = world.CreateGameObject("FinishTrigger");
        finish->transform().SetPosition(options.finish);

        managerObject = world.CreateGameObject("_RaceManager");
        manager = managerObject->AddComponent<Velmora::Race_Manager>();
        if (options.withUI) ui = managerObject->AddComponent<RecordingUI>();
        manager->Waypoints = waypoints;
        manager->SpawnPoints = spawns;
        manager->StartPoint = start;
        if (options.withFinish) manager->FinishPoint = finish;
        manager->RacePlayers = options.spawnPoints;
        manager->HumanRacerPrefab = MakeCar("PlayerCar", true);
        manager->AIRacerPrefab = {MakeCar("AiA", false), MakeCar("AiB", false), MakeCar("AiC", false)};
        if (configure) configure(*manager);
    }

    /// Runs `frames` frames of 1/60 s.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    }

    /// Every placed car, in creation order.
    std::vector<Velmora::Racer_Register*> Cars() const { return world.FindObjectsOfType<Velmora::Racer_Register>(); }

    engine::World world;
    RecordingCamera* camera = nullptr;
    RecordingUI* ui = nullptr;
    GameObject* waypoints = nullptr;
    GameObject* spawns = nullptr;
    GameObject* start = nullptr;
    GameObject* finish = nullptr;
    GameObject* managerObject = nullptr;
    Velmora::Race_Manager* manager = nullptr;
};

}  // namespace race_test
