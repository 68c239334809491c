#pragma once
// The race manager: the spine of a race, on the scene object "_RaceManager".
//
// When the scene starts it places the player's car and the computer cars on
// the spawn points, hands their camera targets to the race camera, builds the
// row of distance points that every progress measure uses, and (by default)
// starts the countdown. Each frame it then runs the countdown, re-orders the
// field by remaining distance, keeps the race clock and checks the finish.
// It neither moves cars nor counts laps: each car's Racer_Register registers
// its record here and keeps it up to date.
//
// Setting up a track scene (builder code):
//   - "_RaceManager": Race_Manager (fields below), optionally a HUD component
//     implementing IVelmoraUI and a Race_Audio; a SplineInterpolator is added
//     when the object has none.
//   - "_GameCamera": a component implementing IVelmoraCamera.
//   - containers for Waypoints, SpawnPoints and (optionally) CheckPoints whose
//     descendants are named with whole numbers; StartPoint and FinishPoint
//     triggers.
//   - car templates (engine::PrefabRef) carrying a Racer_Register and a child
//     "_DistancePoint"; the player's template tagged "Player".
//
// Frame order inside Update: countdown step, standings, race clock, finish check.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/prefab.hpp"
#include "velmora/interfaces/ivelmora_camera.hpp"
#include "velmora/interfaces/ivelmora_ui.hpp"
#include "velmora/racer_detail.hpp"
#include "velmora/velmora_enums.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Velmora {

class CheckPointItem;
class Race_Audio;

class Race_Manager : public engine::Component {
public:
    // --- settings (scene values) ---
    /// Container whose descendants are the waypoints; source of the distance points.
    engine::Ref<engine::GameObject> Waypoints;
    /// Container whose descendants are the spawn points, one car each.
    engine::Ref<engine::GameObject> SpawnPoints;
    /// Container of checkpoint markers; may be empty or absent.
    engine::Ref<engine::GameObject> CheckPoints;
    /// Start trigger; trackers match triggers against its name.
    engine::Ref<engine::GameObject> StartPoint;
    /// Finish trigger; its pose becomes the last distance point.
    engine::Ref<engine::GameObject> FinishPoint;
    RaceTypeEnum RaceType = RaceTypeEnum::Sprint;
    /// Laps to drive; raised to 1 when not positive.
    int RaceLaps = 1;
    /// Cars in the race, player included; raised to 1 when not positive.
    int RacePlayers = 2;
    /// Length of one lap, world units; the distance-point walk adds to it.
    float RaceLength = 0;
    /// The player's car template actually used.
    engine::PrefabRef HumanRacerPrefab;
    /// The player's template for the game's cars 1, 2 and 3 (MainVariables::selectedCar).
    engine::PrefabRef HumanRacerPrefab1, HumanRacerPrefab2, HumanRacerPrefab3;
    /// 1-based spawn point of the player's car; lowered to RacePlayers when larger.
    int PlayerSpawnPosition = 1;
    /// Templates of the computer cars.
    std::vector<engine::PrefabRef> AIRacerPrefab;
    /// Template indices already used in one-time-each mode.
    std::vector<int> SpawnedAIs;
    /// Next template index in Order mode.
    int LastSpawnedAIIndex = 0;
    eAISpawnOrder AiSpawnOrder = eAISpawnOrder::Random;
    eAISpawnMode AiSpawnMode = eAISpawnMode::Random;
    eAINamingMode AiNamingMode = eAINamingMode::Random;
    /// Computer cars keep driving after they finish.
    bool AiContinuesAfterFinish = false;
    /// The player's car is handed to the computer when it finishes.
    bool PlayerContinuesAfterFinish = false;
    /// Switch off collisions AI-IGNORE and IGNORE-IGNORE when the component starts.
    bool MoveRespawnToIgnoreLayer = true;
    /// Set once the race is set up.
    bool IsRaceReady = false;
    /// Start the countdown as soon as the race is set up.
    bool RaceStartsOnStartup = true;
    /// The player's current lap (the player's tracker raises it).
    int RaceActiveLap = 1;
    /// Seconds since the race started.
    float TimeTotal = 0;
    /// Seconds into the player's current lap.
    float TimeCurrent = 0;
    /// Sum of the player's finished lap times (written by the player's tracker).
    float CurrentTimeFixForPlayer = 0;
    /// The player's last and best lap, seconds (written by the player's tracker).
    float TimePlayerLast = 0, TimePlayerBest = 0;
    /// Shown by the HUDs' checkpoint timer; the manager never computes it.
    float TimeNextCheckPoint = 0;
    /// Checkpoint time budget: first checkpoint's time plus every passed bonus.
    float TimeTotalCheckPoint = 0;
    /// First countdown value.
    int TimerCountdownFrom = 5;
    /// The countdown is over and the race runs.
    bool IsRaceStarted = false;
    /// The race is over.
    bool IsRaceFinished = false;
    /// The checkpoint container exists and has children.
    bool EnableCheckPointSystem = false;
    /// The camera plays its start-up animation during the countdown.
    bool EnableStartupCamera = true;
    /// The music starts with the race rather than at once.
    bool StartMusicAfterCountdown = true;
    /// Number of distance points; raised to the number of waypoints when lower.
    /// Must be a whole number below 1000.
    float DistancePointDensity = 50;
    /// Editor drawing of the distance points.
    bool ShowDistanceGizmos = false;
    eSpeedTrapMode SpeedTrapMode = eSpeedTrapMode::HighestTotalSpeed;
    /// Read by the progress trackers.
    bool EnableCheckpointArrow = true;
    /// Frame-rate figure for the computer drivers' steering smoothing; scene value only.
    float WorkingFPS = 0;

    // --- run-time state ---
    bool tmpFinished = false;
    bool isCounting = false;
    /// Engine time of the last frame before the start: the race clock's zero.
    float TimeStart = 0, TimeTotalFix = 0;
    /// Current countdown value.
    int CurrentCount = 0;
    engine::Ref<Interfaces::IVelmoraUI> GameUIComponent;
    engine::Ref<Race_Audio> GameAudioComponent;
    /// "_DistanceContainer", created at set-up, destroyed with the manager.
    engine::Ref<engine::GameObject> DistanceTransformContainer;
    /// The distance points in order, the finish point last.
    std::vector<engine::Ref<engine::Transform>> DistanceMeasurementObjects;
    /// Every registered record, in standings order. The HUDs share this list object.
    RacerListPtr ListRacers = std::make_shared<RacerList>();
    /// The loaded name list.
    std::vector<std::string> AIRacerNames;
    /// Names still free.
    std::vector<std::string> ListRacerNames;
    bool HumanDeployed = false;
    engine::Ref<Interfaces::IVelmoraCamera> GameCamereComponent;
    bool isRaceFinishPushed = false;
    /// Scratch list of template indices for one-time-each mode.
    std::vector<int> Indexes;
    /// Seconds left in the current countdown step.
    float countdown_internal_timer = 1.0f;

    const RacerListPtr& RegisteredRacers() const { return ListRacers; }
    void SetRegisteredRacers(RacerListPtr racers) { ListRacers = std::move(racers); }

    // --- operations ---
    /// Appends the record; returns the index of the first record with its ID, or -1 for no record.
    int RegisterToGame(const RacerDetailPtr& GamerDetail);
    /// A name for a computer racer by AiNamingMode. When no free name is left,
    /// "Racer N" with N the number of records registered so far.
    std::string GetNameForRacer(const std::string& NameOnRegisterComponent);
    /// Starts (or, during the countdown, re-announces) the countdown once the race is set up.
    void StartRace();
    void ShowWrongWayForPlayer(bool isWrongWay);
    /// Adds the checkpoint's bonus to TimeTotalCheckPoint.
    void PlayerPassedCheckPoint(CheckPointItem* PassedCheckPoint);
    /// Every transform below `RootTransform`, ordered by the whole number in its name.
    static std::vector<engine::Transform*> GetChildTransforms(const engine::Transform* RootTransform);
    /// Turns each distance point (in name order as text) to look at the next; the last keeps its rotation.
    static void FixDistancePointRotations(engine::GameObject* DistancePointContainer);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetupRace();
    void SpawnRacers(const std::vector<engine::Transform*>& spawnPoints);
    void SpawnHuman(const engine::Transform& spawnPoint);
    engine::Transform* SpawnCar(const engine::Prefab& prefab, const engine::Transform& spawnPoint);
    int NextUnusedAIIndex();
    void BuildDistancePoints();
    void CountdownStep();
    void UpdateRaceClock();
    void CheckFinish();
    double timeTotalFixExact_ = 0;
};

}  // namespace Velmora
