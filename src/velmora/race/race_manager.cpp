/*
 * Sets up a race when the scene starts, then runs it frame by frame. SetupRace resolves UI, audio
 * and camera, spawns the cars, builds the distance points and then sets IsRaceReady, without which
 * StartRace does nothing. From there Update takes the race through its phases by the flags
 * isCounting, IsRaceStarted and IsRaceFinished. Cars and manager share the records in ListRacers:
 * each car writes its distance and finish state, and the manager reads them for standings and
 * finish. The distance points must exist before a car's Racer_Register starts, since it reads them
 * once.
 */
#include "velmora/race/race_manager.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.hpp"
#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/audio/race_audio.hpp"
#include "velmora/helpers/child_transforms.hpp"
#include "velmora/helpers/json_utils.hpp"
#include "velmora/helpers/spline_interpolator.hpp"
#include "velmora/helpers/standings_order.hpp"
#include "velmora/markers/check_point_item.hpp"

namespace Velmora {

using engine::GameObject;
using engine::Log;
using engine::Transform;

namespace {

constexpr const char* kWarning = "VELMORA WARNING\r\n";
/// The waypoint spline spans this much spline time, first waypoint to last.
constexpr float kSplineSpan = 5.0f;

/// The car's camera target: its "_CameraTarget" child, else the car itself.
Transform* CameraTargetOf(GameObject& car) {
    if (Transform* target = car.transform().Find("_CameraTarget")) return target;
    return &car.transform();
}

// Pads to three digits so that text order equals number order: 7 gives "007" and 49 gives "049".
// From 1000 on this breaks, as "1000" sorts before "101".
std::string PaddedNumber(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%03d", value);
    return buffer;
}

}  // namespace

// --- lifecycle ---

void Race_Manager::Awake() { AIRacerNames = Helpers::JsonUtils::GetRacerNames(); }

void Race_Manager::Start() {
    if (MoveRespawnToIgnoreLayer) {
        const int ignore = engine::Layers::NameToLayer("IGNORE");
        const int ai = engine::Layers::NameToLayer("AI");
        if (ignore >= 1 && ai >= 1) {
            engine::Layers::IgnoreLayerCollision(ai, ignore, true);
            engine::Layers::IgnoreLayerCollision(ignore, ignore, true);
        } else {
            Log::Warning(std::string(kWarning) +
                         "One of more required layers (AI,IGNORE or OBSTACLE) not created. Please check "
                         "documentation for required layers!");
        }
    }
    SetupRace();
}

void Race_Manager::Update() {
    // The countdown runs before the clock, so the frame that starts the race already counts:
    // UpdateRaceClock then measures from the zero stored before the start.
    if (isCounting) CountdownStep();
    Helpers::UpdateStandings(*ListRacers);
    UpdateRaceClock();
    CheckFinish();
}

void Race_Manager::OnDestroy() {
    if (GameObject* container = DistanceTransformContainer.Get()) world().Destroy(container);
}

// --- set-up ---

void Race_Manager::SetupRace() {
    switch (game::MainVariables::selectedCar) {
        case 1: HumanRacerPrefab = HumanRacerPrefab1; break;
        case 2: HumanRacerPrefab = HumanRacerPrefab2; break;
        case 3: HumanRacerPrefab = HumanRacerPrefab3; break;
        default: break;  // the scene's own choice stays
    }
    if (RaceLaps <= 0) RaceLaps = 1;
    if (RacePlayers <= 0) RacePlayers = 1;

    GameUIComponent = GetComponent<Interfaces::IVelmoraUI>();
    // A switched-off race audio counts as none.
    Race_Audio* foundAudio = GetComponent<Race_Audio>();
    GameAudioComponent = foundAudio && foundAudio->enabled() ? foundAudio : nullptr;
    if (Race_Audio* audio = GameAudioComponent.Get()) {
        audio->InitAudio();
    } else {
        Log::Warning(std::string(kWarning) +
                     "Race Audio component not found or disabled! Race Audio will not managed by RaceManager");
    }

    // A camera object without a camera component is as unusable as none.
    GameObject* cameraObject = world().Find("_GameCamera");
    Interfaces::IVelmoraCamera* camera =
        cameraObject ? cameraObject->GetComponent<Interfaces::IVelmoraCamera>() : nullptr;
    // SpawnCar hands each car's target to this camera, so set-up stops without one. IsRaceReady
    // then stays false, no car is placed and the countdown cannot be started.
    if (!camera) {
        Log::Warning(std::string(kWarning) +
                     "GameCamera is missing! Velmora requires a camera script that implement iVelmoraCamera");
        engine::DebugBreak();
        return;
    }
    GameCamereComponent = camera;
    camera->SetIsStartupAnimationEnabled(EnableStartupCamera);

    // A working copy: GetNameForRacer removes each name it gives out, while AIRacerNames keeps the
    // full list.
    ListRacerNames = AIRacerNames;

    EnableCheckPointSystem = false;
    if (GameObject* checkPoints = CheckPoints.Get()) {
        std::vector<Transform*> items = GetChildTransforms(&checkPoints->transform());
        if (!items.empty()) {
            EnableCheckPointSystem = true;
            const CheckPointItem* first = items.front()->gameObject().GetComponent<CheckPointItem>();
            TimeTotalCheckPoint = first ? first->CheckpointTime : 0.0f;
        }
    }

    GameObject* spawnContainer = SpawnPoints.Get();
    if (!spawnContainer) {
        Log::Warning(std::string(kWarning) + "Spawnpints object is missing! ");
        engine::DebugBreak();
        return;
    }
    const std::vector<Transform*> spawnPoints = GetChildTransforms(&spawnContainer->transform());

    if (!camera->TargetObjects()) camera->SetTargetObjects(std::make_shared<Interfaces::TransformList>());
    // SpawnRacers visits at most RacePlayers places, so a larger position would never come up:
    // position 5 in a race of 2 becomes 2.
    if (PlayerSpawnPosition > RacePlayers) PlayerSpawnPosition = RacePlayers;

    SpawnRacers(spawnPoints);
    BuildDistancePoints();

    // The clock's zero until the countdown frames take it over; without this a
    // countdown from 0 would time the race from the engine's start-up.
    timeTotalFixExact_ = world().time.time;
    TimeStart = TimeTotalFix = static_cast<float>(timeTotalFixExact_);

    // StartRace tests IsRaceReady and shows CurrentCount, so both are set before it is called.
    IsRaceReady = true;
    CurrentCount = TimerCountdownFrom;
    if (RaceStartsOnStartup) StartRace();
    if (!StartMusicAfterCountdown)
        if (Race_Audio* audio = GameAudioComponent.Get()) audio->IsBackgroundMusicStarted = true;
}

// --- spawning ---

Transform* Race_Manager::SpawnCar(const engine::Prefab& prefab, const Transform& spawnPoint) {
    GameObject* car = world().Instantiate(prefab, spawnPoint.position(), spawnPoint.rotation());
    if (!car) return nullptr;
    Transform* target = CameraTargetOf(*car);
    if (Interfaces::IVelmoraCamera* camera = GameCamereComponent.Get()) {
        Interfaces::TransformListPtr targets = camera->TargetObjects();
        if (!targets) {
            targets = std::make_shared<Interfaces::TransformList>();
            camera->SetTargetObjects(targets);
        }
        targets->emplace_back(target);
    }
    return target;
}

void Race_Manager::SpawnHuman(const Transform& spawnPoint) {
    if (!HumanRacerPrefab) return;
    Transform* target = SpawnCar(*HumanRacerPrefab, spawnPoint);
    if (Interfaces::IVelmoraCamera* camera = GameCamereComponent.Get()) camera->SetTargetVehicle(target);
    // Keeps SpawnRacers from placing a second player's car, both at the player's position and when
    // the templates run out.
    HumanDeployed = true;
}

void Race_Manager::SpawnRacers(const std::vector<Transform*>& spawnPoints) {
    const int templateCount = static_cast<int>(AIRacerPrefab.size());
    const int places = std::min(static_cast<int>(spawnPoints.size()), RacePlayers);
    for (int i = 0; i < places; ++i) {
        const Transform& spawnPoint = *spawnPoints[i];
        if (HumanRacerPrefab && !HumanDeployed && i + 1 == PlayerSpawnPosition) {
            SpawnHuman(spawnPoint);
            continue;
        }
        // The size test comes first because front() on an empty vector is undefined. The first
        // template is tested whichever one would be chosen, so leaving it unset switches off all
        // computer cars.
        if (templateCount == 0 || !AIRacerPrefab.front()) continue;  // this spawn point stays empty

        // No template left: the player's car takes this place if it has none yet, and spawning ends.
        auto exhausted = [&] {
            if (!HumanDeployed) SpawnHuman(spawnPoint);
        };
        int k = 0;
        if (AiSpawnOrder == eAISpawnOrder::Order) {
            // The index advances before the test: with 2 templates the cars get 0 and 1, and the
            // third place finds LastSpawnedAIIndex at 3, more than 2, which ends the spawning.
            k = LastSpawnedAIIndex++;
            if (LastSpawnedAIIndex > templateCount) {
                exhausted();
                return;
            }
        } else if (AiSpawnOrder == eAISpawnOrder::Random) {
            if (templateCount < 2) {
                k = 0;
            } else if (AiSpawnMode == eAISpawnMode::OneTimeEach) {
                k = NextUnusedAIIndex();
                if (k < 0) {
                    exhausted();
                    return;
                }
                // Marked as used before the car is created, so a template that turns out to be
                // unset is not drawn again and its place stays empty.
                SpawnedAIs.push_back(k);
                Log::Message("Spawn No " + std::to_string(k));
            } else if (AiSpawnMode == eAISpawnMode::Random) {
                k = engine::Random::Range(0, templateCount);
            }
        }
        if (k < 0 || k >= templateCount || !AIRacerPrefab[k]) continue;  // an unset template places nothing
        Transform* target = SpawnCar(*AIRacerPrefab[k], spawnPoint);
        // Without a player's template the camera follows a computer car. Each spawn replaces the
        // target, so the last car spawned keeps it.
        if (!HumanRacerPrefab)
            if (Interfaces::IVelmoraCamera* camera = GameCamereComponent.Get()) camera->SetTargetVehicle(target);
    }
}

// Shuffles all template indices and returns the first one not in SpawnedAIs, or -1 when all are
// used. With 3 templates, SpawnedAIs holding 1 and a shuffle of 1, 2, 0, the result is 2.
int Race_Manager::NextUnusedAIIndex() {
    Indexes.clear();
    for (int i = 0; i < static_cast<int>(AIRacerPrefab.size()); ++i) Indexes.push_back(i);
    // Fisher-Yates with a generator of its own, seeded from the engine's.
    engine::Rng rng(engine::Random::NextSeed());
    for (int n = static_cast<int>(Indexes.size()); n >= 2; --n) {
        const int k = rng.Range(0, n);
        std::swap(Indexes[k], Indexes[n - 1]);
    }
    for (int index : Indexes)
        if (std::find(SpawnedAIs.begin(), SpawnedAIs.end(), index) == SpawnedAIs.end()) return index;
    return -1;
}

// --- distance points ---

void Race_Manager::BuildDistancePoints() {
    // Without waypoints there is no container, so the cars find no distance points and take 0 as
    // the way left in the lap.
    GameObject* waypoints = Waypoints.Get();
    if (!waypoints) return;
    GameObject* container = world().CreateGameObject("_DistanceContainer");
    DistanceTransformContainer = container;

    const std::vector<Transform*> points = GetChildTransforms(&waypoints->transform());
    const int n = static_cast<int>(points.size());
    // The spline times below divide by n - 1, so a single waypoint must stop here. The container
    // stays behind empty.
    if (n < 2) return;
    if (DistancePointDensity < n) DistancePointDensity = static_cast<float>(n);

    auto* spline = GetComponent<Helpers::SplineInterpolator>();
    if (!spline) spline = gameObject().AddComponent<Helpers::SplineInterpolator>();
    spline->Reset();
    // Spreads the waypoints evenly over the spline time, whatever their spacing on the track: 6
    // waypoints get the times 0, 1, 2, 3, 4 and 5.
    for (int i = 0; i < n; ++i)
        spline->AddPoint(points[i]->position(), points[i]->rotation(), kSplineSpan * i / (n - 1),
                         engine::Vec2(0, 1));
    spline->StartInterpolation(nullptr, false, Helpers::eWrapMode::ONCE);

    int sampled = 0;
    // A density of 50 creates the points 000 to 049 at times 0 to 4.9. Time 5 is left out because
    // the finish point takes that place as point 50.
    for (int i = 0; i <= DistancePointDensity - 1; ++i, ++sampled) {
        GameObject* point = world().CreateGameObject(PaddedNumber(i), &container->transform());
        point->transform().SetLocalPosition(spline->GetHermiteAtTime(kSplineSpan * i / DistancePointDensity));
    }

    GameObject* finish = FinishPoint.Get();
    if (!finish) {
        Log::Warning(std::string(kWarning) + "FinishPoint is missing");
        return;
    }
    // Named by the number of sampled points, which is the density for a whole-number
    // density and still reads as a whole number otherwise.
    GameObject* last = world().CreateGameObject(std::to_string(sampled), &container->transform());
    last->transform().SetLocalPosition(finish->transform().position());
    last->transform().SetLocalRotation(finish->transform().rotation());

    DistanceMeasurementObjects.clear();
    const std::vector<Transform*> ordered = GetChildTransforms(&container->transform());
    for (size_t i = 0; i < ordered.size(); ++i) {
        DistanceMeasurementObjects.emplace_back(ordered[i]);
        // Straight pieces are summed, so the length follows the polyline through the points, the
        // same measure Racer_Register uses for the way to the finish.
        if (i > 0) RaceLength += engine::Distance(ordered[i - 1]->position(), ordered[i]->position());
    }
    FixDistancePointRotations(container);
}

void Race_Manager::FixDistancePointRotations(GameObject* DistancePointContainer) {
    if (!DistancePointContainer) return;
    std::vector<Transform*> points;
    DistancePointContainer->transform().ForEachDescendant([&](Transform& t) { points.push_back(&t); });
    // Text order is enough here because the sampled names are padded: "049" sorts before "50".
    std::stable_sort(points.begin(), points.end(),
                     [](const Transform* a, const Transform* b) { return a->gameObject().name < b->gameObject().name; });
    // Racer_Register compares these headings with the car's own to detect driving the wrong way.
    // Writing the bound as i + 1 keeps the unsigned size of an empty list from wrapping.
    for (size_t i = 0; i + 1 < points.size(); ++i) points[i]->LookAt(*points[i + 1]);
}

std::vector<Transform*> Race_Manager::GetChildTransforms(const Transform* RootTransform) {
    return Helpers::GetChildTransforms(RootTransform);
}

// --- racers ---

int Race_Manager::RegisterToGame(const RacerDetailPtr& GamerDetail) {
    if (!GamerDetail) return -1;
    ListRacers->push_back(GamerDetail);
    // The search starts at the front, so a duplicate ID yields the older record's index. The index
    // holds only for the moment, because the list is kept in standings order.
    for (size_t i = 0; i < ListRacers->size(); ++i)
        if ((*ListRacers)[i] && (*ListRacers)[i]->ID == GamerDetail->ID) return static_cast<int>(i);
    return -1;
}

std::string Race_Manager::GetNameForRacer(const std::string& NameOnRegisterComponent) {
    // A car registers before it asks for a name, so its own record is already counted: the first
    // car becomes "Racer 1", not "Racer 0".
    auto fallback = [&] { return "Racer " + std::to_string(ListRacers->size()); };
    switch (AiNamingMode) {
        case eAINamingMode::Random: {
            if (ListRacerNames.empty()) return fallback();
            const int index = engine::Random::Range(0, static_cast<int>(ListRacerNames.size()));
            std::string name = ListRacerNames[index];
            ListRacerNames.erase(ListRacerNames.begin() + index);
            return name;
        }
        case eAINamingMode::Order: {
            if (ListRacerNames.empty()) return fallback();
            std::string name = ListRacerNames.front();
            ListRacerNames.erase(ListRacerNames.begin());
            return name;
        }
        case eAINamingMode::FromRacerRegister: return NameOnRegisterComponent;
    }
    return "";
}

void Race_Manager::ShowWrongWayForPlayer(bool isWrongWay) {
    if (Interfaces::IVelmoraUI* ui = GameUIComponent.Get()) ui->SetShowWrongWayWindow(isWrongWay);
}

void Race_Manager::PlayerPassedCheckPoint(CheckPointItem* PassedCheckPoint) {
    if (PassedCheckPoint) TimeTotalCheckPoint += PassedCheckPoint->CheckpointBonus;
}

// --- countdown, clock, finish ---

void Race_Manager::StartRace() {
    if (!IsRaceReady) return;
    if (Interfaces::IVelmoraUI* ui = GameUIComponent.Get()) {
        ui->SetShowCountdownWindow(true);
        ui->SetCurrentCount(static_cast<float>(CurrentCount));
    }
    if (Interfaces::IVelmoraCamera* camera = GameCamereComponent.Get()) camera->SetCurrentCount(CurrentCount);
    // Only the flag is set here; the steps happen in Update. countdown_internal_timer is left
    // alone, so a repeated call during the countdown shows the current count again without
    // stretching the step.
    isCounting = true;
}

void Race_Manager::CountdownStep() {
    countdown_internal_timer -= world().time.deltaTime;
    Race_Audio* audio = GameAudioComponent.Get();
    Interfaces::IVelmoraUI* ui = GameUIComponent.Get();
    Interfaces::IVelmoraCamera* camera = GameCamereComponent.Get();
    if (CurrentCount >= 1) {
        // A step ends once less than 0.1 of its second is left, so it lasts about 0.9 seconds.
        // Counting down from 5 therefore reaches 0 after roughly 4.5 seconds.
        if (countdown_internal_timer < 0.1f) {
            if (audio) audio->PlayCountDownAudio();
            CurrentCount -= 1;
            if (ui) ui->SetCurrentCount(static_cast<float>(CurrentCount));
            if (camera) camera->SetCurrentCount(CurrentCount);
            countdown_internal_timer = 1.0f;
        }
        return;
    }
    // The frame after 0 was shown: go.
    if (audio) audio->PlayStartAudio();
    if (ui) ui->SetShowCountdownWindow(false);
    IsRaceStarted = true;
    if (audio && StartMusicAfterCountdown) audio->IsBackgroundMusicStarted = true;
    if (camera) camera->SetIsStartupAnimationEnabled(false);
    isCounting = false;
}

void Race_Manager::UpdateRaceClock() {
    const double now = world().time.time;
    if (!IsRaceStarted) {
        // Until the start the zero moves along with the engine time, so waiting and countdown are
        // not part of the race time.
        timeTotalFixExact_ = now;
        TimeStart = TimeTotalFix = static_cast<float>(now);
        return;
    }
    // The subtraction is done in double and only the small result is narrowed: near 100000 seconds
    // of engine time a float moves in steps of about 0.008 seconds.
    TimeTotal = static_cast<float>(now - timeTotalFixExact_);
    // With 95 seconds raced and finished laps adding up to 60, the current lap stands at 35.
    TimeCurrent = TimeTotal - CurrentTimeFixForPlayer;
}

void Race_Manager::CheckFinish() {
    if (IsRaceStarted && !IsRaceFinished) {
        const RacerList& racers = *ListRacers;
        tmpFinished = false;
        const bool playerFinished = std::any_of(racers.begin(), racers.end(), [](const RacerDetailPtr& r) {
            return r && r->IsPlayer && r->RacerFinished;
        });
        // The player's finish ends the race for the whole field, even with computer cars still
        // driving.
        if (playerFinished) {
            Log::Message("Player Finished");
            tmpFinished = true;
        } else {
            // This decides races without a player's record, as an unfinished player would fail the
            // test. all_of is true for an empty list, so the empty() test keeps a race with no
            // registered cars from ending at once.
            tmpFinished = !racers.empty() && std::all_of(racers.begin(), racers.end(), [](const RacerDetailPtr& r) {
                return r && r->RacerFinished;
            });
        }
        if (tmpFinished) IsRaceFinished = true;
    }
    if (IsRaceFinished) {
        // Runs in every frame after the finish, so the UI has to accept repeated calls;
        // isRaceFinishPushed limits only the log message.
        if (Interfaces::IVelmoraUI* ui = GameUIComponent.Get()) ui->RaceFinished(ToString(RaceType));
        if (!isRaceFinishPushed) {
            Log::Message("Race Finished!");
            isRaceFinishPushed = true;
        }
    }
}

}  // namespace Velmora
