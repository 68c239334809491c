// The race manager on small code-built tracks: countdown, spawning, distance
// points, standings, the finish and the set-up failures.

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/audio_clip.hpp"
#include "velmora/audio/race_audio.hpp"
#include "velmora/helpers/child_transforms.hpp"
#include "velmora/helpers/spline_interpolator.hpp"
#include "velmora/markers/check_point_item.hpp"
#include "velmora/race/race_manager_static_data_manager.hpp"
#include "race_test_support.hpp"

namespace {

using namespace race_test;
using Velmora::Race_Manager;
using Velmora::RacerDetailPtr;

// Builds small tracks in code, runs them frame by frame and checks what the race manager did. A
// typical test passes a callback to TestTrack that changes the manager's scene values before the
// scene wakes, calls Step so the manager sets itself up in the first frame, then reads the
// manager, the recording HUD and camera, or the captured log. Layer settings and the selected car
// are global: TestTrack's constructor resets both, so a test that changes either must do so after
// building its track and before the Step that should see the change. Standings and finish tests
// use a track without cars and move hand-made records instead.
constexpr double kFrame = 0.025;  // game seconds per frame at 1/60 s and time scale 1.5

// --- countdown ---

struct CountdownCase {
    // Copied into TimerCountdownFrom, so it is also the first value the HUD should show.
    int from;
    std::vector<float> shown;  // values the HUD receives, StartRace first
};

// Runs one body for each starting count; the expected list in the case carries everything that
// differs between them.
class CountdownTest : public ::testing::TestWithParam<CountdownCase> {};

// Steps until the race starts, noting the frame in which 0 first appears, then compares the
// recorded values and the times between them. A count from 5 takes five steps of 0.9 s, 4.5 s or
// about 180 frames, so the limit of 400 frames (10 s) only ends the loop when the race fails to
// start.
TEST_P(CountdownTest, StepsEveryNineTenthsAndStartsTheFrameAfterZero) {
    const CountdownCase c = GetParam();
    TestTrack track(TrackOptions(), [&](Race_Manager& m) { m.TimerCountdownFrom = c.from; });
    double zeroShownAt = -1;
    int framesAfterZero = 0;
    for (int frame = 0; frame < 400 && !track.manager->IsRaceStarted; ++frame) {
        track.Step();
        // The frame that first shows 0 takes this branch and is not counted. The next frame goes
        // to the else branch, so a start exactly one frame later leaves framesAfterZero at 1.
        if (zeroShownAt < 0 && !track.ui->counts.empty() && track.ui->counts.back().value == 0) {
            zeroShownAt = track.world.time.time;
            EXPECT_FALSE(track.manager->IsRaceStarted) << "the race starts only the frame after 0 is shown";
        } else if (zeroShownAt >= 0) {
            ++framesAfterZero;
        }
    }
    ASSERT_TRUE(track.manager->IsRaceStarted);
    EXPECT_EQ(framesAfterZero, 1);

    std::vector<float> values;
    for (const auto& shown : track.ui->counts) values.push_back(shown.value);
    EXPECT_EQ(values, c.shown);
    // 0.9 s between values, to within the frame that crosses the step.
    for (size_t i = 1; i < track.ui->counts.size(); ++i) {
        const double gap = track.ui->counts[i].time - track.ui->counts[i - 1].time;
        // 0.9 s is 36 frames of 0.025 s, but summed floating-point time can fall just short and
        // push the step into frame 37. The upper bound therefore allows one extra frame, and 1e-4
        // absorbs rounding on both sides.
        EXPECT_GE(gap, 0.9 - 1e-4) << "step " << i;
        EXPECT_LE(gap, 0.9 + kFrame + 1e-4) << "step " << i;
    }
    // The camera was told the same values, the window closed, the start-up animation ended.
    EXPECT_EQ(track.camera->counts.size(), values.size());
    EXPECT_FALSE(track.ui->countdownWindow);
    EXPECT_FALSE(track.camera->startupAnimation);
    EXPECT_FALSE(track.manager->isCounting);
}

INSTANTIATE_TEST_SUITE_P(From, CountdownTest,
                         ::testing::Values(CountdownCase{5, {5, 4, 3, 2, 1, 0}}, CountdownCase{3, {3, 2, 1, 0}}));

// With nothing to count down, a single frame must set up the race, show 0 and start it. Two
// different clips are used so that the one left on the player tells which sound was chosen last.
TEST(RaceManagerCountdown, FromZeroStartsInTheFirstCountingFrameWithOnlyTheStartSound) {
    auto countdownClip = engine::AudioClip::Create("beat", std::vector<float>(441, 0.1f), 44100);
    auto startClip = engine::AudioClip::Create("go", std::vector<float>(441, 0.1f), 44100);
    TestTrack track(TrackOptions(), [&](Race_Manager& m) {
        m.TimerCountdownFrom = 0;
        // The audio component has to be on the manager's own object before the scene wakes, which
        // is why it is added in the callback; TestTrack does not add one itself.
        auto* audio = m.gameObject().AddComponent<Velmora::Race_Audio>();
        audio->RaceCountDown = countdownClip;
        audio->RaceStart = startClip;
    });
    track.Step();
    EXPECT_TRUE(track.manager->IsRaceStarted);
    auto* audio = track.managerObject->GetComponent<Velmora::Race_Audio>();
    ASSERT_TRUE(audio->RaceSoundsPlayer);
    EXPECT_EQ(audio->RaceSoundsPlayer->clip, startClip);
    EXPECT_TRUE(audio->IsBackgroundMusicStarted);
    std::vector<float> values;
    for (const auto& shown : track.ui->counts) values.push_back(shown.value);
    EXPECT_EQ(values, std::vector<float>{0});
}

// Covers an immediate start and a counted one, since the race clock must begin at zero in both.
// From 2 the count needs 1.8 s, about 72 frames, well inside the limit of 200.
TEST(RaceManagerCountdown, ClockRunsFromTheStartAndLapTimeSubtractsFinishedLaps) {
    for (int from : {0, 2}) {
        TestTrack track(TrackOptions(), [=](Race_Manager& m) { m.TimerCountdownFrom = from; });
        // Set after the track is built but before its first frame. A race clock that used world
        // time directly would read about 100 at the start instead of at most one frame.
        track.world.time.time = 100.0;  // the scene loads long after start-up
        int frames = 0;
        while (!track.manager->IsRaceStarted && frames < 200) {
            track.Step();
            ++frames;
        }
        ASSERT_TRUE(track.manager->IsRaceStarted);
        EXPECT_LE(track.manager->TimeTotal, kFrame + 1e-4) << "from " << from;
        const float atStart = track.manager->TimeTotal;
        // 40 frames of 0.025 s add exactly one game second to the clock.
        track.Step(40);
        EXPECT_NEAR(track.manager->TimeTotal, atStart + 40 * kFrame, 1e-3);
        // Stands for the time of laps already completed: the current lap time must trail the total
        // by this 0.5 s.
        track.manager->CurrentTimeFixForPlayer = 0.5f;
        track.Step();
        EXPECT_NEAR(track.manager->TimeCurrent, track.manager->TimeTotal - 0.5f, 1e-5);
    }
}

// The starter object is created inside the callback, so it is part of the scene when the scene
// wakes. One frame must then be enough for set-up and for the starter to begin the count.
TEST(RaceManagerCountdown, StarterStartsAManagerThatDoesNotStartOnItsOwn) {
    TestTrack track(TrackOptions(), [](Race_Manager& m) {
        m.RaceStartsOnStartup = false;
        m.TimerCountdownFrom = 1;
        m.gameObject().world().CreateGameObject("Starter")->AddComponent<Velmora::RaceManagerStaticDataManager>();
    });
    track.Step();
    EXPECT_TRUE(track.manager->IsRaceReady);
    EXPECT_TRUE(track.manager->isCounting);
    // 60 frames are 1.5 s, enough for the single 0.9 s step from 1 to 0 and the extra frame before
    // the start.
    track.Step(60);
    EXPECT_TRUE(track.manager->IsRaceStarted);
}

// --- spawning ---

struct SpawnCase {
    const char* name;
    int spawnPoints;
    int racePlayers;
    // 1-based, unlike expectedPlayerSpawn: position 2 means spawn index 1. Values outside the
    // range of cars are allowed and are part of what the cases check.
    int playerPosition;
    Velmora::eAISpawnOrder order;
    Velmora::eAISpawnMode mode;
    // How many of the three computer templates are kept. It must not exceed 3, because resize
    // would then append empty references.
    int templates;
    int expectedCars;
    int expectedPlayerSpawn;  // 0-based spawn index of the player's car; -1 none
};

class SpawnTest : public ::testing::TestWithParam<SpawnCase> {};

// Takes the placed cars after one frame, maps each back to a spawn point by position, and checks
// the count, that no point is shared, where the player stands and how often templates repeat.
TEST_P(SpawnTest, PlacesCarsOnTheRightSpawnPoints) {
    const SpawnCase c = GetParam();
    // Declared before the track so that it already listens while the track is built and is
    // destroyed after it.
    LogCapture log;
    TestTrack track(TrackOptions().Spawns(c.spawnPoints), [&](Race_Manager& m) {
                         m.RacePlayers = c.racePlayers;
                         m.PlayerSpawnPosition = c.playerPosition;
                         m.AiSpawnOrder = c.order;
                         m.AiSpawnMode = c.mode;
                         m.AIRacerPrefab.resize(c.templates);
                     });
    track.Step();
    const auto cars = track.Cars();
    EXPECT_EQ(static_cast<int>(cars.size()), c.expectedCars);

    // Matching by position works because the spawn points all lie at different z values, 4 units
    // apart, so at most one can be within 1e-3 of a car. -1 means the car stands on none of them.
    auto spawnIndexOf = [&](const Velmora::Racer_Register* car) {
        for (int i = 0; i < track.spawns->transform().childCount(); ++i)
            if (engine::Distance(track.spawns->transform().GetChild(i)->position(), car->transform().position()) < 1e-3f)
                return i;
        return -1;
    };
    int playerSpawn = -1;
    std::set<int> used;
    // A multiset keeps repeated names, so count() gives how many cars came from one template. The
    // player's car is left out.
    std::multiset<std::string> templatesUsed;
    for (auto* car : cars) {
        const int index = spawnIndexOf(car);
        EXPECT_GE(index, 0) << car->gameObject().name << " is not on a spawn point";
        EXPECT_TRUE(used.insert(index).second) << "two cars on spawn point " << index;
        if (car->IsPlayer) playerSpawn = index;
        else templatesUsed.insert(car->gameObject().name);
    }
    EXPECT_EQ(playerSpawn, c.expectedPlayerSpawn);
    // Repeats are legal only when both order and mode are Random, so that combination is not
    // checked.
    if (c.mode == Velmora::eAISpawnMode::OneTimeEach || c.order == Velmora::eAISpawnOrder::Order) {
        for (const auto& name : templatesUsed) EXPECT_EQ(templatesUsed.count(name), 1u) << name << " used twice";
    }
    if (c.mode == Velmora::eAISpawnMode::OneTimeEach && c.order == Velmora::eAISpawnOrder::Random &&
        c.templates >= 2) {
        int spawnLines = 0;
        // rfind with position 0 matches only at the start of the line, and the resulting bool adds
        // 0 or 1. One such line is expected for each computer car, none for the player's.
        for (const auto& line : log.lines) spawnLines += line.text.rfind("Spawn No ", 0) == 0;
        EXPECT_EQ(spawnLines, static_cast<int>(templatesUsed.size()));
    }
    // Every car placed is a camera target; the camera follows the player's car.
    ASSERT_TRUE(track.camera->targets);
    EXPECT_EQ(track.camera->targets->size(), cars.size());
    if (c.expectedPlayerSpawn >= 0) {
        ASSERT_TRUE(track.camera->targetVehicle);
        // These player templates have no "_CameraTarget" child, so the camera gets the car's own
        // transform, which carries the tag.
        EXPECT_TRUE(track.camera->targetVehicle->gameObject().CompareTag("Player"));
    }
}

using Velmora::eAISpawnMode;
using Velmora::eAISpawnOrder;
// Too few templates pull the player forward: with position 6 and two templates in order, computer
// cars take indices 0 and 1 and the player takes 2, making three cars. With three templates used
// once each, the player lands on 3. If the player is already on index 0, the three computer cars
// fill 1 to 3 and the rest stays empty. Position 9 with four racers is brought down to index 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpawnTest,
    ::testing::Values(
        // name, spawns, players, position, order, mode, templates, cars, player spawn
        SpawnCase{"MorePlayersThanSpawnPoints", 3, 6, 1, eAISpawnOrder::Random, eAISpawnMode::Random, 3, 3, 0},
        SpawnCase{"PositionAboveRacePlayersStartsLast", 6, 4, 9, eAISpawnOrder::Random, eAISpawnMode::Random, 3, 4,
                  3},
        SpawnCase{"OrderWithTooFewTemplates", 6, 6, 6, eAISpawnOrder::Order, eAISpawnMode::Random, 2, 3, 2},
        SpawnCase{"OrderWithEnoughTemplates", 4, 4, 2, eAISpawnOrder::Order, eAISpawnMode::Random, 3, 4, 1},
        SpawnCase{"OneTimeEachWithTooFewTemplates", 6, 6, 6, eAISpawnOrder::Random, eAISpawnMode::OneTimeEach, 3, 4,
                  3},
        SpawnCase{"OneTimeEachPlayerAlreadyPlaced", 6, 6, 1, eAISpawnOrder::Random, eAISpawnMode::OneTimeEach, 3, 4,
                  0},
        SpawnCase{"PositionBelowOneOnlyByExhaustion", 5, 5, 0, eAISpawnOrder::Order, eAISpawnMode::Random, 2, 3, 2},
        SpawnCase{"NoTemplatesLeavesComputerPlacesEmpty", 4, 4, 3, eAISpawnOrder::Random, eAISpawnMode::Random, 0, 1,
                  2}),
    [](const auto& info) { return std::string(info.param.name); });

// Three spawn points and three templates taken in order give AiA, AiB and AiC. With no human car
// to follow, the last one placed, AiC, becomes the camera target.
TEST(RaceManagerSpawning, WithoutAPlayerTemplateTheCameraFollowsTheLastComputerCar) {
    TestTrack track(TrackOptions().Spawns(3), [](Race_Manager& m) {
                         m.HumanRacerPrefab = nullptr;
                         m.AiSpawnOrder = eAISpawnOrder::Order;
                     });
    track.Step();
    const auto cars = track.Cars();
    ASSERT_EQ(cars.size(), 3u);
    EXPECT_FALSE(track.manager->HumanDeployed);
    ASSERT_TRUE(track.camera->targetVehicle);
    EXPECT_EQ(track.camera->targetVehicle.Get(), &cars.back()->transform());
    EXPECT_EQ(cars.back()->gameObject().name, "AiC(Clone)");
}

TEST(RaceManagerSpawning, SelectedCarPicksThePlayerTemplateAndCameraTargetChild) {
    // A single spawn point also sets RacePlayers to 1, so the player's car is the only one placed.
    TestTrack track(TrackOptions().Spawns(1), [](Race_Manager& m) {
                         m.HumanRacerPrefab2 = MakeCar("Car2", true, [](GameObject& car) {
                             car.world().CreateGameObject("_CameraTarget", &car.transform());
                         });
                     });
    // Must come after the constructor, which resets the selection to 0, and before the first Step,
    // in which the car is spawned.
    game::MainVariables::selectedCar = 2;
    track.Step();
    const auto cars = track.Cars();
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]->gameObject().name, "Car2(Clone)");
    ASSERT_TRUE(track.camera->targetVehicle);
    EXPECT_EQ(track.camera->targetVehicle->gameObject().name, "_CameraTarget");
}

// --- distance points ---

TEST(RaceManagerDistancePoints, DensityBelowTheWaypointCountIsRaised) {
    // 25 waypoints 4 apart span z 0 to 96, and the finish lies 4 beyond the last. The requested
    // density of 10 is below 25 and has to be raised to it.
    TestTrack track(TrackOptions().Waypoints(StraightWaypoints(25, 4)).Finish(Vec3(0, 0, 100)),
                    [](Race_Manager& m) { m.DistancePointDensity = 10; });
    track.Step();
    EXPECT_EQ(track.manager->DistancePointDensity, 25);
    GameObject* container = track.manager->DistanceTransformContainer.Get();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->name, "_DistanceContainer");
    std::vector<std::string> names;
    for (Transform* t : container->transform().children()) names.push_back(t->gameObject().name);
    std::vector<std::string> expected;
    // Samples are padded to three digits, "000" to "024", while the last child, which stands for
    // the finish, is plain "25".
    for (int i = 0; i < 25; ++i) expected.push_back((i < 10 ? "00" : "0") + std::to_string(i));
    expected.push_back("25");
    EXPECT_EQ(names, expected);

    const auto& points = track.manager->DistanceMeasurementObjects;
    ASSERT_EQ(points.size(), 26u);
    // Straight, evenly spaced and evenly timed waypoints: between the two end
    // segments the spline runs at constant speed, so sample k sits at 96 k / 25.
    EXPECT_NEAR(points[0]->position().z, 0, 1e-4);
    // Expected z is 7.68, 46.08 and 88.32. Samples 1 and 24 fall at 3.84 and 92.16, inside the
    // first and last 4-unit segments where the speed is not constant, so only their order is
    // checked below.
    for (int k : {2, 12, 23}) EXPECT_NEAR(points[k]->position().z, 96.0f * k / 25, 1e-3) << k;
    for (int k = 1; k < 26; ++k) {
        EXPECT_GT(points[k]->position().z, points[k - 1]->position().z) << k;
        EXPECT_NEAR(points[k]->position().x, 0, 1e-4) << k;
    }
    EXPECT_EQ(points[25]->position(), Vec3(0, 0, 100));
    EXPECT_NEAR(track.manager->RaceLength, 100, 1e-3);
    // Each point looks at the next one (along +z here, heading 0).
    EXPECT_NEAR(std::fmod(points[3]->eulerAngles().y + 360.0f, 360.0f), 0, 1e-3);
}

// The waypoints run along +x and the finish lies off to the side, so the direction to the next
// point and the finish's own rotation give clearly different headings.
TEST(RaceManagerDistancePoints, PointsTurnTowardsTheNextAndTheFinishKeepsItsRotation) {
    TestTrack track(TrackOptions().Waypoints({Vec3(0, 0, 0), Vec3(20, 0, 0), Vec3(40, 0, 0)}).Finish(Vec3(40, 0, 10)),
                    [](Race_Manager& m) { m.DistancePointDensity = 4; });
    track.finish->transform().SetEulerAngles(Vec3(0, 45, 0));
    track.Step();
    const auto& points = track.manager->DistanceMeasurementObjects;
    ASSERT_EQ(points.size(), 5u);
    EXPECT_NEAR(points[0]->eulerAngles().y, 90, 1e-2);  // towards +x
    EXPECT_NEAR(points[4]->eulerAngles().y, 45, 1e-2);
    // The sampled points all lie on the x axis starting at 0, so the legs between them add up to
    // the x of the last sample; only the leg to the finish has to be measured separately.
    const float expectedLength = points[3]->position().x + engine::Distance(points[3]->position(), Vec3(40, 0, 10));
    EXPECT_NEAR(track.manager->RaceLength, expectedLength, 1e-3);
}

// Two ways to end up without measuring points. A single waypoint creates the container but leaves
// RaceLength at the preset 7. A missing finish still creates the 8 samples, yet the list stays
// empty, the length is 0 and the race remains ready.
TEST(RaceManagerDistancePoints, OneWaypointGivesNoPointsAndMissingFinishIsReported) {
    {
        TestTrack track(TrackOptions().Waypoints({Vec3(0, 0, 0)}), [](Race_Manager& m) { m.RaceLength = 7; });
        track.Step();
        ASSERT_TRUE(track.manager->DistanceTransformContainer);
        EXPECT_EQ(track.manager->DistanceTransformContainer->transform().childCount(), 0);
        EXPECT_TRUE(track.manager->DistanceMeasurementObjects.empty());
        EXPECT_EQ(track.manager->RaceLength, 7);
    }
    {
        LogCapture log;
        TestTrack track(TrackOptions().NoFinish(), [](Race_Manager& m) { m.DistancePointDensity = 8; });
        track.Step();
        EXPECT_EQ(log.Count("VELMORA WARNING\r\nFinishPoint is missing"), 1);
        EXPECT_EQ(track.manager->DistanceTransformContainer->transform().childCount(), 8);
        EXPECT_TRUE(track.manager->DistanceMeasurementObjects.empty());
        EXPECT_EQ(track.manager->RaceLength, 0);
        EXPECT_TRUE(track.manager->IsRaceReady);
    }
}

TEST(RaceManagerDistancePoints, ContainerGoesWithTheManager) {
    TestTrack track;
    track.Step();
    // A Ref rather than a raw pointer, because it can still be tested after the object has been
    // destroyed.
    engine::Ref<GameObject> container = track.manager->DistanceTransformContainer;
    ASSERT_TRUE(container);
    track.world.Destroy(track.managerObject);
    track.Step(2);
    EXPECT_FALSE(container);
}

// --- standings and finish ---

/// A track with no cars: records are registered by hand.
TestTrack EmptyTrack(int countdownFrom = 0) {
    return TestTrack(TrackOptions(), [=](Race_Manager& m) {
        m.HumanRacerPrefab = nullptr;
        m.AIRacerPrefab.clear();
        m.TimerCountdownFrom = countdownFrom;
        m.RaceType = Velmora::RaceTypeEnum::Circuit;
    });
}

// Returns a shared record, so a test can keep it, change its distance or finished flag after
// registration, and have the manager see the change in the next Step. The distance is what remains
// to be driven: smaller ranks higher.
RacerDetailPtr Record(const std::string& id, float distance, bool player = false) {
    auto r = std::make_shared<Velmora::Racer_Detail>();
    r->ID = id;
    r->RacerName = id;
    r->RacerDistance = distance;
    r->IsPlayer = player;
    return r;
}

// Reflects the ranking as of the last Step; changes made to records since then do not show yet.
std::vector<std::string> Order(const Race_Manager& m) {
    std::vector<std::string> ids;
    for (const auto& r : *m.ListRacers) ids.push_back(r->ID);
    return ids;
}

// Distances 300, 100, 200 and 400 first rank as b, c, a, d. Finishers then hold their places at
// the front while the others are still sorted by distance behind them.
TEST(RaceManagerStandings, OrdersByDistanceAndKeepsFinishersInFinishingOrder) {
    TestTrack track = EmptyTrack();
    auto a = Record("a", 300), b = Record("b", 100), c = Record("c", 200), d = Record("d", 400);
    for (auto& r : {a, b, c, d}) track.manager->RegisterToGame(r);
    track.Step();
    EXPECT_EQ(Order(*track.manager), (std::vector<std::string>{"b", "c", "a", "d"}));
    EXPECT_EQ(b->RacerStanding, 1);
    EXPECT_EQ(d->RacerStanding, 4);

    // b wins; d comes from last, passes everybody still driving and finishes second.
    b->RacerFinished = true;
    b->RacerDistance = -500;
    // Each change gets its own Step, so that b's finish is already ranked before d moves up.
    // Changing both at once would not test the order of finishing.
    track.Step();
    d->RacerDistance = 10;
    track.Step();
    EXPECT_EQ(Order(*track.manager), (std::vector<std::string>{"b", "d", "c", "a"}));
    d->RacerFinished = true;
    d->RacerDistance = -500;
    track.Step();
    a->RacerDistance = 5;  // a passes c among those still driving
    track.Step();
    EXPECT_EQ(Order(*track.manager), (std::vector<std::string>{"b", "d", "a", "c"}));
    EXPECT_EQ(b->RacerStanding, 1);
    EXPECT_EQ(d->RacerStanding, 2);
    EXPECT_EQ(a->RacerStanding, 3);
    EXPECT_EQ(c->RacerStanding, 4);
    // A finisher with the smallest remaining figure does not jump ahead of an earlier finisher.
    d->RacerDistance = -9000;
    track.Step();
    EXPECT_EQ(Order(*track.manager), (std::vector<std::string>{"b", "d", "a", "c"}));
}

TEST(RaceManagerStandings, TheHudSharesTheListObject) {
    TestTrack track = EmptyTrack();
    // Fetched before any record exists. The manager must therefore fill and sort this same list
    // object; replacing it would leave the HUD with an empty one.
    Velmora::RacerListPtr shared = track.manager->RegisteredRacers();
    track.manager->RegisterToGame(Record("x", 20));
    track.manager->RegisterToGame(Record("y", 10));
    track.Step();
    ASSERT_EQ(shared->size(), 2u);
    EXPECT_EQ((*shared)[0]->ID, "y");
}

// A repeated ID is still added, so the list grows to three, but the returned index is that of the
// earlier record, 0. A null record gives -1 and is not added.
TEST(RaceManagerRegistration, ReturnsTheIndexOfTheFirstRecordWithTheId) {
    TestTrack track = EmptyTrack();
    EXPECT_EQ(track.manager->RegisterToGame(nullptr), -1);
    EXPECT_EQ(track.manager->RegisterToGame(Record("1001", 0)), 0);
    EXPECT_EQ(track.manager->RegisterToGame(Record("2002", 0)), 1);
    EXPECT_EQ(track.manager->RegisterToGame(Record("1001", 0)), 0);
    EXPECT_EQ(track.manager->ListRacers->size(), 3u);
}

// The player's finish ends the race although two computer cars are still driving. The HUD gets one
// call in that frame and one in each of the four after it, five in all, while both log lines
// appear once.
TEST(RaceManagerFinish, EndsAsSoonAsThePlayerFinishes) {
    LogCapture log;
    TestTrack track = EmptyTrack();
    auto player = Record("p", 100, true), ai1 = Record("a1", 200), ai2 = Record("a2", 300);
    for (auto& r : {player, ai1, ai2}) track.manager->RegisterToGame(r);
    track.Step(3);
    ASSERT_TRUE(track.manager->IsRaceStarted);
    EXPECT_FALSE(track.manager->IsRaceFinished);
    EXPECT_TRUE(track.ui->finishedCalls.empty());

    player->RacerFinished = true;
    player->RacerDistance = -1000;
    track.Step();
    EXPECT_TRUE(track.manager->IsRaceFinished);
    EXPECT_EQ(track.ui->finishedCalls, std::vector<std::string>{"Circuit"});
    // The computer cars are still ranked, behind the player.
    ai2->RacerDistance = 50;
    track.Step(4);
    EXPECT_EQ(track.ui->finishedCalls.size(), 5u) << "the HUD is told every frame";
    EXPECT_EQ(log.Count("Player Finished"), 1);
    EXPECT_EQ(log.Count("Race Finished!"), 1);
    EXPECT_EQ(player->RacerStanding, 1);
    EXPECT_EQ(ai2->RacerStanding, 2);
    EXPECT_EQ(ai1->RacerStanding, 3);
}

// With no record marked as the player, one finisher is not enough; the race ends in the frame
// after the last record is marked.
TEST(RaceManagerFinish, WithoutAPlayerEndsWhenEveryCarHasFinished) {
    TestTrack track = EmptyTrack();
    auto a = Record("a", 100), b = Record("b", 200);
    track.manager->RegisterToGame(a);
    track.manager->RegisterToGame(b);
    track.Step(2);
    a->RacerFinished = true;
    track.Step(2);
    EXPECT_FALSE(track.manager->IsRaceFinished);
    b->RacerFinished = true;
    track.Step();
    EXPECT_TRUE(track.manager->IsRaceFinished);
}

// An empty list must not count as "everyone has finished". In the second part, 10 frames are only
// 0.25 s of a count from 5, so the player's finished flag must have no effect yet.
TEST(RaceManagerFinish, NoRecordsNeverFinishesAndNothingFinishesBeforeTheStart) {
    {
        TestTrack track = EmptyTrack();
        track.Step(100);
        EXPECT_TRUE(track.manager->IsRaceStarted);
        EXPECT_FALSE(track.manager->IsRaceFinished);
    }
    {
        TestTrack track = EmptyTrack(5);
        auto p = Record("p", 0, true);
        p->RacerFinished = true;
        track.manager->RegisterToGame(p);
        track.Step(10);
        EXPECT_FALSE(track.manager->IsRaceFinished);
    }
}

// --- names ---

TEST(RaceManagerNames, OrderRandomAndFromRegister) {
    // Names handed out are removed from the list. Order takes One and Two from the front,
    // FromRacerRegister returns the given name and takes nothing, and Random then has only Three
    // left, which makes its result predictable.
    TestTrack track = EmptyTrack();
    track.Step();
    track.manager->ListRacerNames = {"One", "Two", "Three"};
    track.manager->AiNamingMode = Velmora::eAINamingMode::Order;
    EXPECT_EQ(track.manager->GetNameForRacer("Own"), "One");
    EXPECT_EQ(track.manager->GetNameForRacer("Own"), "Two");
    track.manager->AiNamingMode = Velmora::eAINamingMode::FromRacerRegister;
    EXPECT_EQ(track.manager->GetNameForRacer("Own"), "Own");
    track.manager->AiNamingMode = Velmora::eAINamingMode::Random;
    EXPECT_EQ(track.manager->GetNameForRacer("Own"), "Three");
    EXPECT_TRUE(track.manager->ListRacerNames.empty());
}

TEST(RaceManagerNames, RandomNamesAreNeverHandedOutTwiceAndRunOutIntoNumberedNames) {
    TestTrack track = EmptyTrack();
    track.Step();
    track.manager->ListRacerNames = {"A", "B", "C", "D"};
    std::set<std::string> names;
    for (int i = 0; i < 4; ++i) names.insert(track.manager->GetNameForRacer(""));
    // Four draws giving four different names prove that none repeated, whatever order they came
    // in.
    EXPECT_EQ(names, (std::set<std::string>{"A", "B", "C", "D"}));
    // The list of names is empty now, so the next name is made up; with nine registered records it
    // becomes "Racer 9".
    for (int i = 0; i < 9; ++i) track.manager->RegisterToGame(Record(std::to_string(1000 + i), 0));
    EXPECT_EQ(track.manager->GetNameForRacer(""), "Racer 9");
}

// The player keeps the template's own name and uses up none from the list, so the two computer
// cars get First and Second. The name must reach the tracker, its record and the text on the car's
// tag.
TEST(RaceManagerNames, ComputerCarsTakeNamesInRegistrationOrder) {
    TestTrack track(TrackOptions().Spawns(3), [](Race_Manager& m) {
                         m.AiNamingMode = Velmora::eAINamingMode::Order;
                         m.AiSpawnOrder = eAISpawnOrder::Order;
                     });
    // Awake loaded the resource; the scene's list is set again before the race is set up.
    track.manager->AIRacerNames = {"First", "Second"};
    track.Step();
    const auto cars = track.Cars();
    ASSERT_EQ(cars.size(), 3u);
    EXPECT_EQ(cars[0]->RacerName, "Player");
    EXPECT_EQ(cars[1]->RacerName, "First");
    EXPECT_EQ(cars[2]->RacerName, "Second");
    EXPECT_EQ(cars[1]->RacerDetail->RacerName, "First");
    ASSERT_TRUE(cars[2]->RacerTagName);
    EXPECT_EQ(cars[2]->RacerTagName->text, "Second");
}

// --- set-up failures ---

TEST(RaceManagerSetup, MissingCameraStopsBeforeAnyCarIsPlaced) {
    LogCapture log;
    TestTrack track(TrackOptions().NoCamera());
    track.Step(60);
    EXPECT_EQ(log.Count("VELMORA WARNING\r\nGameCamera is missing! Velmora requires a camera script that implement "
                        "iVelmoraCamera"),
              1);
    EXPECT_FALSE(track.manager->IsRaceReady);
    EXPECT_TRUE(track.Cars().empty());
    EXPECT_FALSE(track.manager->DistanceTransformContainer);
    EXPECT_FALSE(track.manager->isCounting);
}

TEST(RaceManagerSetup, MissingSpawnPointsStopsAndMissingAudioOrLayersAreReported) {
    LogCapture log;
    engine::Layers::ResetToProjectDefaults();
    TestTrack track(TrackOptions(), [](Race_Manager& m) { m.SpawnPoints = nullptr; });
    // Clearing the name makes the lookup for this layer fail. It must follow the track's
    // constructor, which restores the project's layers.
    engine::Layers::SetName(engine::Layers::NameToLayer("IGNORE"), "");
    track.Step(10);
    EXPECT_EQ(log.Count("VELMORA WARNING\r\nSpawnpints object is missing! "), 1);
    EXPECT_EQ(log.Count("VELMORA WARNING\r\nRace Audio component not found or disabled! Race Audio will not "
                        "managed by RaceManager"),
              1);
    EXPECT_EQ(log.Count("VELMORA WARNING\r\nOne of more required layers (AI,IGNORE or OBSTACLE) not created. "
                        "Please check documentation for required layers!"),
              1);
    EXPECT_FALSE(track.manager->IsRaceReady);
    EXPECT_TRUE(track.Cars().empty());
    // Layers are shared by the whole process, so they are put back for tests that do not build a
    // track.
    engine::Layers::ResetToProjectDefaults();
}

TEST(RaceManagerSetup, LayersAiAndIgnoreStopCollidingAndCheckpointsSetTheBudget) {
    TestTrack track(TrackOptions(), [](Race_Manager& m) {
        engine::World& w = m.gameObject().world();
        GameObject* checkpoints = w.CreateGameObject("CheckPoints");
        // Checkpoint 1 is created before 0, so child order and number disagree. The budget must
        // come from checkpoint 0, 30 s, and not from the first child, which holds 99.
        for (int i : {1, 0}) {
            GameObject* cp = w.CreateGameObject(std::to_string(i), &checkpoints->transform());
            auto* item = cp->AddComponent<Velmora::CheckPointItem>();
            item->CheckpointTime = i == 0 ? 30.0f : 99.0f;
            item->CheckpointBonus = 12.5f;
        }
        m.CheckPoints = checkpoints;
    });
    track.Step();
    const int ai = engine::Layers::NameToLayer("AI"), ignore = engine::Layers::NameToLayer("IGNORE");
    // IGNORE stops colliding with AI and with itself, while AI cars still collide with each other.
    EXPECT_TRUE(engine::Layers::GetIgnoreLayerCollision(ai, ignore));
    EXPECT_TRUE(engine::Layers::GetIgnoreLayerCollision(ignore, ignore));
    EXPECT_FALSE(engine::Layers::GetIgnoreLayerCollision(ai, ai));
    EXPECT_TRUE(track.manager->EnableCheckPointSystem);
    EXPECT_EQ(track.manager->TimeTotalCheckPoint, 30.0f);
    auto* first = track.world.Find("CheckPoints/1")->GetComponent<Velmora::CheckPointItem>();
    // Passing a checkpoint adds its bonus to the budget: 30 + 12.5 = 42.5, which floats hold
    // exactly, so plain equality works.
    track.manager->PlayerPassedCheckPoint(first);
    EXPECT_EQ(track.manager->TimeTotalCheckPoint, 42.5f);
    engine::Layers::ResetToProjectDefaults();
}

// The first call comes before any frame, when the manager is not set up, and must not be
// remembered: after the next Step the HUD still has no values.
TEST(RaceManagerSetup, StartRaceBeforeSetUpDoesNothingAndASecondCallKeepsTheCount) {
    TestTrack track(TrackOptions(), [](Race_Manager& m) { m.RaceStartsOnStartup = false; });
    track.manager->StartRace();
    EXPECT_FALSE(track.manager->isCounting);
    track.Step();
    EXPECT_TRUE(track.ui->counts.empty());
    track.manager->StartRace();
    // 40 frames are 1.0 s, one step of the count, so 4 is showing. The repeated call must not go
    // back to the start; 36 more frames bring the total to 1.9 s, past the second step at 1.8 s,
    // so 3 follows.
    track.Step(40);
    ASSERT_EQ(track.ui->counts.back().value, 4);
    track.manager->StartRace();
    EXPECT_EQ(track.ui->counts.back().value, 4);
    track.Step(36);
    EXPECT_EQ(track.ui->counts.back().value, 3);
}

}  // namespace
