#include "content/scenes/track_scene.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/cars/car_model.hpp"
#include "content/procedural/procedural_assets.hpp"
#include "content/scenes/race_hud_screen.hpp"
#include "content/scenes/race_controls_screen.hpp"
#include "content/scenes/race_presentation.hpp"
#include "content/tracks/racing_line_asset.hpp"
#include "content/tracks/track_builder.hpp"
#include "content/tracks/track_camera.hpp"
#include "content/tracks/track_def.hpp"
#include "content/tracks/track_layers.hpp"
#include "content/tracks/track_layout.hpp"
#include "content/tracks/track_materials.hpp"
#include "content/tracks/track_theme.hpp"
#include "content/tracks/track_validation.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/core/layers.hpp"
#include "game/progress/game_options.hpp"
#include "game/scenery/rain.hpp"
#include "velmora/ai/velmora_racer_pro_ai.hpp"
#include "velmora/audio/race_audio.hpp"
#include "velmora/carvex/carvex20_ai_controller.hpp"
#include "velmora/markers/way_point_item.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/race/racer_register.hpp"

#ifdef KORVANTA_CAR_PREFABS
#include "content/cars/car_prefabs.hpp"
#include "content/cars/computer_field.hpp"
#endif

namespace content {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

namespace {

// --- layers ----------------------------------------------------------------------
//
// The computer drivers' sensors run level with the cars' noses, so what they
// must not see stays off their masks: the road, run-off and terrain go on
// "Track", the barrier walls on "Barrier" (the obstacles), the player's car
// stays on the default layer and the computer cars race on "AI" (the racers).
// The whole set: content/tracks/track_layers.hpp.

constexpr int kAiLayer = layers::kAi;
/// The engine's "IGNORE": a car just put back, ghosted, still seen by the
/// others' sensors. (The trees share the number for drawing only; they have
/// no colliders.)
constexpr int kIgnoreLayer = 9;
constexpr int kTrackLayer = layers::kTrack;
constexpr int kBarrierLayer = layers::kBarrier;
constexpr uint32_t kRacerLayers = (1u << engine::Layers::kDefault) | (1u << kAiLayer) | (1u << kIgnoreLayer);
constexpr uint32_t kObstacleLayers = 1u << kBarrierLayer;
/// Seconds a computer-driven car stands below walking pace before it is put back.
constexpr float kStuckWaitSeconds = 3.0f;
/// Seconds a computer car put back on the road stays ghosted (at least).
constexpr float kGhostSeconds = 0.5f;
/// On the first lap, with the field together, the computer drivers take the
/// corners at this share of their usual speed.
constexpr float kFirstLapBrakeSpeedShare = 0.9f;
/// The driver the autopilot hands the player's car to.
constexpr Velmora::eAIProLevel kAutopilotLevel = Velmora::eAIProLevel::Intermediate;

void SetLayerDeep(engine::Transform& t, int layer) {
    t.gameObject().layer = layer;
    for (engine::Transform* c : t.children()) SetLayerDeep(*c, layer);
}

void SortTrackLayers(engine::World& world) {
    engine::Layers::SetName(kTrackLayer, "Track");
    engine::Layers::SetName(kBarrierLayer, "Barrier");
    for (const char* path : {"_Track/Road", "_Track/RunOff", "_Track/Kerbs", "_Track/GridMarks", "_Track/Terrain",
                             "_Track/Sea", "_Track/Embankments", "_Track/RetainingWalls"})
        if (GameObject* o = world.Find(path)) SetLayerDeep(o->transform(), kTrackLayer);
    if (GameObject* o = world.Find("_Track/Barriers")) SetLayerDeep(o->transform(), kBarrierLayer);
}

// --- brake speeds ----------------------------------------------------------------

void FitBrakeSpeedsToDrivers(GameObject& waypoints) {
    waypoints.transform().ForEachDescendant([](engine::Transform& t) {
        auto* item = t.gameObject().GetComponent<Velmora::WayPointItem>();
        if (!item || item->SoftBrakeSpeed <= 0) return;
        item->SoftBrakeSpeed = std::round(item->SoftBrakeSpeed * kComputerBrakeSpeedShare);
        item->HardBrakeSpeed = std::round(item->HardBrakeSpeed * kComputerBrakeSpeedShare);
    });
}

// --- race values -----------------------------------------------------------------

Velmora::RaceTypeEnum RaceTypeFrom(const std::string& s) {
    if (s == "Sprint") return Velmora::RaceTypeEnum::Sprint;
    if (s == "TimeAttack") return Velmora::RaceTypeEnum::TimeAttack;
    if (s == "LapKnockout") return Velmora::RaceTypeEnum::LapKnockout;
    if (s == "Speedtrap") return Velmora::RaceTypeEnum::Speedtrap;
    return Velmora::RaceTypeEnum::Circuit;
}

void ApplyRaceSettings(Velmora::Race_Manager& m, const TrackLayout& layout, const TrackObjects& objects) {
    const RaceSettings& r = layout.def.race;
    m.Waypoints = objects.waypoints;
    m.SpawnPoints = objects.spawnPoints;
    m.CheckPoints = objects.checkPoints;
    m.StartPoint = objects.startPoint;
    m.FinishPoint = objects.finishPoint;
    m.RaceType = RaceTypeFrom(r.RaceType);
    m.RaceLaps = r.RaceLaps;
    m.RacePlayers = std::min(r.RacePlayers, static_cast<int>(layout.spawnPoints.size()));
    m.PlayerSpawnPosition = r.PlayerSpawnPosition;
    m.TimerCountdownFrom = r.TimerCountdownFrom;
    m.DistancePointDensity = static_cast<float>(layout.DistancePointDensity());
    m.AiSpawnOrder = r.AiSpawnOrder == "Order" ? Velmora::eAISpawnOrder::Order : Velmora::eAISpawnOrder::Random;
    m.AiSpawnMode = r.AiSpawnMode == "OneTimeEach" ? Velmora::eAISpawnMode::OneTimeEach : Velmora::eAISpawnMode::Random;
    m.AiNamingMode = r.AiNamingMode == "Order"               ? Velmora::eAINamingMode::Order
                     : r.AiNamingMode == "FromRacerRegister" ? Velmora::eAINamingMode::FromRacerRegister
                                                             : Velmora::eAINamingMode::Random;
    m.SpeedTrapMode =
        r.SpeedTrapMode == "HighestSpeed" ? Velmora::eSpeedTrapMode::HighestSpeed : Velmora::eSpeedTrapMode::HighestTotalSpeed;
    m.AiContinuesAfterFinish = r.AiContinuesAfterFinish;
    m.PlayerContinuesAfterFinish = r.PlayerContinuesAfterFinish;
    m.MoveRespawnToIgnoreLayer = r.MoveRespawnToIgnoreLayer;
    m.RaceStartsOnStartup = r.RaceStartsOnStartup;
    m.EnableStartupCamera = r.EnableStartupCamera;
    m.StartMusicAfterCountdown = r.StartMusicAfterCountdown;
    m.EnableCheckpointArrow = r.EnableCheckpointArrow;
    m.WorkingFPS = r.WorkingFPS;
}

// --- cars ------------------------------------------------------------------------

#ifdef KORVANTA_CAR_PREFABS
/// The computer driver's parts on a car: the adapter to the vehicle package
/// and the driver with the track's sensing layers, tuned for its level and
/// its car's class. Off on the player's car until the autopilot takes it.
void AddComputerDriver(GameObject& car, Velmora::eAIProLevel level, int carClass, bool enabled) {
    auto* adapter = car.AddComponent<Velmora::Carvex20_AIController>();
    adapter->enemyCar = !car.CompareTag("Player");
    auto* driver = car.AddComponent<Velmora::Velmora_Racer_Pro_AI>();
    driver->RandomizeBehaviors = false;
    driver->AILevelBehavior = level;
    driver->AIRacerDedectionLayer = kRacerLayers;
    driver->ObstacleDedectionLayer = kObstacleLayers;
    driver->ShowNavDebugLines = false;
    driver->DrawCollisonGizmo = false;
    driver->UseSteerSmoothing = false;
    // Put back only where the road is clear, a car needs no long ghosting:
    // ghosted, the others drive through it.
    driver->layerChangeTimerValue = kGhostSeconds;
    // A car held up in a tangle gets a moment to drive out of it by itself.
    driver->StuckResetWait = kStuckWaitSeconds;
    const DriverTuning tuning = TuningFor(level, carClass);
    driver->BrakeSpeedScale = tuning.brakeSpeedScale;
    driver->FirstLapBrakeSpeedShare = kFirstLapBrakeSpeedShare;
    driver->AIStateBehavior = tuning.behavior;
    adapter->SetEnabled(enabled);
    driver->SetEnabled(enabled);
}

void GiveCarTemplates(Velmora::Race_Manager& m, int track) {
    // Every car in a race carries its progress tracker. The player's car keeps
    // the package's plain controller and a computer driver that waits for the
    // autopilot; the computer cars race on "AI" with their driver alone.
    const auto& players = PlayerCarSpecs();
    engine::PrefabRef* slots[3] = {&m.HumanRacerPrefab1, &m.HumanRacerPrefab2, &m.HumanRacerPrefab3};
    for (size_t i = 0; i < players.size() && i < 3; ++i) {
        const int carClass = static_cast<int>(i) + 1;
        CarPrefabSpec spec = players[i];
        spec.addController = false;  // the player's input adapter is the car's controller
        *slots[i] = MakeCarPrefab(spec, [carClass](GameObject& car, const CarPrefabSpec&) {
            car.AddComponent<Velmora::Racer_Register>()->RacerName = "Player";
            AddPlayerControls(car);
            AddComputerDriver(car, kAutopilotLevel, carClass, false);
        });
    }
    m.HumanRacerPrefab = m.HumanRacerPrefab1;
    // The track's field, in grid order. A track without one races car 2s with
    // the levels going down the grid in turn.
    std::vector<FieldEntrant> field = ComputerFieldFor(track);
    if (field.empty()) {
        for (int k = 0; k < static_cast<int>(ComputerCarSpecs().size()); ++k)
            field.push_back({2, static_cast<Velmora::eAIProLevel>(k % 3)});
    } else {
        m.AiSpawnOrder = Velmora::eAISpawnOrder::Order;
    }
    m.AIRacerPrefab.clear();
    for (size_t k = 0; k < field.size(); ++k) {
        const FieldEntrant entrant = field[k];
        CarPrefabSpec spec = ComputerCarSpecFor(entrant, static_cast<int>(k));
        spec.addController = false;
        spec.layer = kAiLayer;
        m.AIRacerPrefab.push_back(MakeCarPrefab(spec, [entrant](GameObject& car, const CarPrefabSpec&) {
            car.AddComponent<Velmora::Racer_Register>();
            AddComputerDriver(car, entrant.level, entrant.carClass, true);
        }));
    }
}
#endif

#ifndef KORVANTA_CAR_PREFABS
/// Without the drivable cars in this build, parked bodies stand on the grid slots.
void ParkCarsOnGrid(engine::World& world, const TrackLayout& layout, int cars) {
    GameObject* holder = world.CreateGameObject("_GridCars");
    const Vec4 colours[8] = {{0.92f, 0.62f, 0.08f, 1}, {0.10f, 0.55f, 0.25f, 1}, {0.92f, 0.92f, 0.90f, 1},
                             {0.45f, 0.15f, 0.62f, 1}, {0.10f, 0.10f, 0.11f, 1}, {0.05f, 0.65f, 0.75f, 1},
                             {0.62f, 0.64f, 0.68f, 1}, {0.80f, 0.06f, 0.08f, 1}};
    const BodyStyle styles[4] = {BodyStyle::Saloon, BodyStyle::Coupe, BodyStyle::Hatchback, BodyStyle::Supercar};
    for (int k = 0; k < cars && k < static_cast<int>(layout.spawnPoints.size()); ++k) {
        const TrackPose& pose = layout.spawnPoints[k];
        CarLook look;
        look.style = styles[k % 4];
        look.body = colours[k % 8];
        CarDimensions dims = DimensionsOf(look.style);
        GameObject* car = world.CreateGameObject("GridCar" + std::to_string(k), &holder->transform());
        Vec3 ground = pose.position;
        ground.y = layout.samples[pose.sample].position.y;
        car->transform().SetPositionAndRotation(ground, pose.rotation);
        auto toMesh = [](const MeshData& d, const std::string& name) {
            auto mesh = engine::render::Mesh::Create();
            mesh->name = name;
            mesh->SetVertices(d.vertices);
            mesh->SetNormals(d.normals);
            mesh->SetColors(d.colors);
            mesh->SetTriangles(d.triangles);
            return mesh;
        };
        auto* body = car->AddComponent<engine::MeshRenderer>();
        body->mesh = toMesh(BuildCarBody(look), "grid car body");
        body->SetMaterial(VertexColourMaterial("grid car"));
        auto wheel = toMesh(BuildWheel(dims.wheelRadius, dims.wheelWidth), "grid car wheel");
        for (int side : {-1, 1})
            for (int axle : {-1, 1}) {
                GameObject* w = world.CreateGameObject("Wheel", &car->transform());
                w->transform().SetLocalPosition({side * dims.track * 0.5f, dims.wheelRadius, axle * dims.wheelBase * 0.5f});
                if (side < 0) w->transform().SetLocalRotation(engine::Euler(0, 180, 0));
                auto* r = w->AddComponent<engine::MeshRenderer>();
                r->mesh = wheel;
                r->SetMaterial(VertexColourMaterial("grid car wheel"));
            }
    }
}

#endif

// --- sky, light, camera, rain ----------------------------------------------------------

void SetSkyAndLight(engine::World& world, const TrackTheme& theme) {
    engine::RenderSettings& s = world.GetSubsystem<engine::Renderer>().settings;
    s.fog = true;
    s.fogColor = theme.fogColor;
    s.fogStartDistance = theme.fogStart;
    s.fogEndDistance = theme.fogEnd;
    s.skyHorizonColor = theme.skyHorizon;
    s.skyZenithColor = theme.skyZenith;
    // Below the horizon the sky shows the fog's colour, so the far land fades into it.
    s.skyGroundColor = theme.fogColor;
    s.ambientLight = theme.ambient;

    GameObject* sun = world.CreateGameObject("_Sun");
    sun->transform().SetRotation(engine::Euler(theme.sunPitchDegrees, theme.sunYawDegrees, 0));
    auto* light = sun->AddComponent<engine::Light>();
    light->color = theme.sunColor;
    light->intensity = theme.sunIntensity;
}

/// A point on the centre line `metres` before the start/finish line (negative: after it).
Vec3 CentreBehindLine(const TrackLayout& t, float metres) {
    return t.samples[t.SampleAtLapDistance(t.length - metres)].position;
}

GameObject* BuildCamera(engine::World& world, const TrackLayout& t, int cars) {
    GameObject* o = world.CreateGameObject("_GameCamera");
    o->tag = "MainCamera";
    auto* camera = o->AddComponent<engine::Camera>();
    camera->fieldOfView = 55.0f;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 1500.0f;
    o->AddComponent<engine::AudioListener>();
    // Behind the last car of the grid and high enough to see the field and the straight.
    const int last = std::clamp(cars, 1, static_cast<int>(t.spawnPoints.size())) - 1;
    const float behindLast = 6.0f + 5.0f * static_cast<float>(last);
    Vec3 eye = CentreBehindLine(t, behindLast + 24.0f) + Vec3{0, 15.0f, 0};
    Vec3 target = CentreBehindLine(t, -60.0f);
    o->transform().SetPositionAndRotation(eye, engine::LookRotation(target - eye, engine::vec3::up));
    return o;
}

void AddRain(engine::World& world, GameObject& camera) {
    GameObject* rain = world.CreateGameObject("Rain", &camera.transform());
    // Falls along its own +z; the rain's tilt with speed comes from its scenery component.
    rain->transform().SetLocalPosition({0, 8.0f, 10.0f});
    rain->transform().SetRotation(engine::Euler(90, 0, 0));
    rain->AddComponent<game::rain>();  // leans with the player's speed
    auto* p = rain->AddComponent<engine::ParticleSystem>();
    p->emissionRate = 1400;
    p->maxParticles = 1600;
    p->startLifetime = 0.9f;
    p->startSpeed = 24.0f;
    p->direction = {0, 0, 1};
    p->spreadAngle = 2.0f;
    p->emitBoxExtents = {22.0f, 22.0f, 0.5f};
    p->startSize = 0.035f;
    p->startColor = {0.80f, 0.84f, 0.92f, 0.55f};
    p->endAlpha = 0.8f;
    p->velocityStretch = 0.035f;
    p->worldSpace = false;
}

}  // namespace

// --- public ----------------------------------------------------------------------------

bool TrackScenesHaveDrivableCars() {
#ifdef KORVANTA_CAR_PREFABS
    return true;
#else
    return false;
#endif
}

bool BuildTrackScene(engine::World& world, int trackNumber) {
    std::shared_ptr<const TrackLayout> layout = TrackLayoutFor(trackNumber);
    if (!layout) {
        engine::Log::Error("Tracks: track " + std::to_string(trackNumber) + " cannot be built; the scene stays empty");
        world.CreateGameObject("_Track");
        return false;
    }
    const TrackTheme theme = ThemeFor(layout->def);
    SetSkyAndLight(world, theme);
    TrackObjects objects = BuildTrack(world, *layout, theme);
    if (objects.root && (layout->def.showRacingLine || game::GameOptions::RacingLineEverywhere()))
        AddRacingLine(world, *objects.root, trackNumber);
    SortTrackLayers(world);
    if (objects.waypoints) FitBrakeSpeedsToDrivers(*objects.waypoints);

    const int cars = std::min(layout->def.race.RacePlayers, static_cast<int>(layout->spawnPoints.size()));
    GameObject* camera = BuildCamera(world, *layout, cars);
    AddCameraEffects(*camera, theme);
    if (layout->def.environment.rain) AddRain(world, *camera);

    GameObject* managerObject = world.CreateGameObject("_RaceManager");
    auto* audio = managerObject->AddComponent<Velmora::Race_Audio>();
    audio->GameCamera = camera;
    audio->RaceCountDown = ProceduralAssets::Clip("countdown");
    audio->RaceStart = ProceduralAssets::Clip("start_horn");
    audio->RaceCheckpoint = ProceduralAssets::Clip("checkpoint");
    auto* manager = managerObject->AddComponent<Velmora::Race_Manager>();
    ApplyRaceSettings(*manager, *layout, objects);
#ifdef KORVANTA_CAR_PREFABS
    GiveCarTemplates(*manager, trackNumber);
    BuildRaceControls(world);
#else
    ParkCarsOnGrid(world, *layout, cars);
#endif
    AddRaceScreen(world, *managerObject, layout->def.name);
    AddRacePresentation(world, *camera, *managerObject, layout, {theme.night || layout->def.environment.rain});
    engine::Log::Message("Tracks: " + layout->def.name + " built, " + std::to_string(objects.triangles) +
                         " triangles");
    return true;
}

}  // namespace content
