// The progress tracker on a code-built circuit: distance, laps and lap times,
// the start/finish trigger lock, wrong way, checkpoints and speed entries.
// Cars are moved by hand from distance point to distance point; each move is
// followed by six frames, so the tracker evaluates exactly once per point.

#include <cmath>
#include <set>

#include "engine/audio/audio_clip.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "velmora/audio/race_audio.hpp"
#include "velmora/markers/check_point_item.hpp"
#include "race_test_support.hpp"

namespace {

using namespace race_test;
using Velmora::Race_Manager;
using Velmora::Racer_Register;

/// Twelve waypoints on a circle of radius 30 around (30, 0, 0), driven
/// clockwise from the origin (heading +z); the finish line just before the start.
std::vector<Vec3> CircleWaypoints() {
    std::vector<Vec3> out;
    for (int i = 0; i < 12; ++i) {
        const float a = engine::kDeg2Rad * 30.0f * i;
        out.emplace_back(30 - 30 * std::cos(a), 0, 30 * std::sin(a));
    }
    return out;
}

Vec3 FinishOnCircle() {
    const float a = engine::kDeg2Rad * 354.0f;
    return {30 - 30 * std::cos(a), 0, 30 * std::sin(a)};
}

/// A circuit with one car (the player's or a computer car) and no countdown.
class Circuit {
public:
    Circuit(bool player, int laps, const Configure& extra = nullptr)
        : track(TrackOptions().Waypoints(CircleWaypoints()).Finish(FinishOnCircle()).Spawns(1),
                [&](Race_Manager& m) {
                    m.RaceLaps = laps;
                    m.DistancePointDensity = 24;
                    m.TimerCountdownFrom = 0;
                    m.RacePlayers = 1;
                    if (!player) m.HumanRacerPrefab = nullptr;
                    m.AiSpawnOrder = Velmora::eAISpawnOrder::Order;
                    if (extra) extra(m);
                }) {
        track.finish->transform().SetEulerAngles(Vec3(0, 354, 0));
        track.Step();  // set-up; the countdown from 0 starts the race at once
        auto cars = track.Cars();
        EXPECT_EQ(cars.size(), 1u);
        car = cars.empty() ? nullptr : cars.front();
    }

    int PointCount() const { return static_cast<int>(track.manager->DistanceMeasurementObjects.size()); }
    Transform& Point(int i) const { return *track.manager->DistanceMeasurementObjects[i]; }

    /// Puts the car on distance point i, facing along the track, and lets the tracker evaluate once.
    void DriveTo(int i) {
        car->transform().SetPositionAndRotation(Point(i).position(), Point(i).rotation());
        track.Step(6);
    }
    /// Drives the car through every distance point of a lap.
    void DriveLap() {
        for (int i = 0; i < PointCount(); ++i) DriveTo(i);
    }
    void Enter(GameObject* trigger) { car->TriggerEntered(*trigger); }
    /// Lets the trigger lock run out.
    void WaitForUnlock() {
        for (int i = 0; i < 400 && car->isTriggerLocked; ++i) track.Step();
        ASSERT_FALSE(car->isTriggerLocked);
    }

    TestTrack track;
    Racer_Register* car = nullptr;
};

TEST(RacerRegister, RegistersItsRecordAndWritesTheTag) {
    TestTrack track(TrackOptions().Spawns(3), [](Race_Manager& m) { m.AiSpawnOrder = Velmora::eAISpawnOrder::Order; });
    track.Step();
    const auto cars = track.Cars();
    ASSERT_EQ(cars.size(), 3u);
    std::set<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        Racer_Register* car = cars[i];
        ASSERT_TRUE(car->RacerDetail);
        const int id = std::stoi(car->RacerDetail->ID);
        EXPECT_GE(id, 1000);
        EXPECT_LT(id, 50000);
        EXPECT_EQ(car->RacerID, car->RacerDetail->ID);
        ids.insert(car->RacerID);
        EXPECT_EQ(car->RaceManagerRacerIndex, i);
        EXPECT_EQ(car->RacerDetail->RacerLap, 1);
        EXPECT_EQ(car->DistanceArrayLenght, 51);
        ASSERT_TRUE(car->RacerTagName);
        EXPECT_EQ(car->RacerTagName->text, car->RacerDetail->RacerName);
        EXPECT_EQ(car->RacerTagPlace->text, "0");
    }
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_TRUE(cars[0]->IsPlayer);
    EXPECT_TRUE(cars[0]->RacerDetail->IsPlayer);
    EXPECT_EQ(cars[0]->RacerDetail->RacerName, "Player");
    EXPECT_FALSE(cars[1]->RacerDetail->IsPlayer);
    EXPECT_FALSE(cars[1]->RacerName.empty());
    // After an evaluation the tags show the standings.
    track.Step(6);
    std::set<std::string> places;
    for (auto* car : cars) places.insert(car->RacerTagPlace->text);
    EXPECT_EQ(places, (std::set<std::string>{"1", "2", "3"}));
}

TEST(RacerRegister, MissingDistancePointIsAnErrorAndMissingTagIsNoted) {
    LogCapture log;
    TestTrack track(TrackOptions().Spawns(1), [](Race_Manager& m) {
        m.HumanRacerPrefab = engine::MakePrefab("Bare", [](engine::World& w) {
            GameObject* car = w.CreateGameObject("Bare");
            car->tag = "Player";
            car->AddComponent<Racer_Register>();
            return car;
        });
    });
    track.Step(12);
    EXPECT_EQ(log.Count("VELMORA WARNING\r\nDistance checker object not found! Be sure _DistancePoint named object "
                        "placed under child!"),
              1);
    auto cars = track.Cars();
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_TRUE(cars[0]->RacerTagNotFound);
    EXPECT_TRUE(cars[0]->RacerDetail);  // still registered
}

TEST(RacerRegister, RemainingDistanceFollowsTheLapAndCountsLapsStillToCome) {
    Circuit c(false, 2);
    const float lap = c.track.manager->RaceLength;
    ASSERT_GT(lap, 150);
    c.Enter(c.track.start);
    EXPECT_TRUE(c.car->IsRacerStarted);
    c.DriveTo(0);
    // On P0 the target moves on to P1: the remaining distance is the rest of the lap plus one lap.
    EXPECT_EQ(c.car->CurrentDistancePointIndex, 1);
    const float atStart = c.car->RacerDetail->RacerDistance;
    EXPECT_NEAR(atStart, lap + lap, 1.5f);
    float previous = atStart;
    for (int i = 1; i < c.PointCount() - 1; ++i) {
        c.DriveTo(i);
        EXPECT_LT(c.car->RacerDetail->RacerDistance, previous) << "point " << i;
        previous = c.car->RacerDetail->RacerDistance;
    }
    EXPECT_TRUE(c.car->HitLastDP);
    EXPECT_EQ(c.car->CurrentDistancePointIndex, c.PointCount() - 1);
    EXPECT_FALSE(c.car->IsWrongWay);
}

TEST(RacerRegister, ComputerCarDrivesThreeLapsAndFinishes) {
    Circuit c(false, 3);
    c.Enter(c.track.start);
    c.WaitForUnlock();
    std::vector<float> raceTimesAtLapEnd;
    for (int lap = 1; lap <= 3; ++lap) {
        c.DriveLap();
        c.Enter(c.track.finish);
        raceTimesAtLapEnd.push_back(c.track.manager->TimeTotal);
        EXPECT_EQ(c.car->GamerCurrentLap, lap + 1);
        EXPECT_EQ(c.car->RacerDetail->RacerLap, lap + 1);
    }
    const auto& record = *c.car->RacerDetail;
    EXPECT_TRUE(c.car->IsRacerFinished);
    EXPECT_TRUE(record.RacerFinished);
    EXPECT_FLOAT_EQ(record.RacerTotalTime, raceTimesAtLapEnd.back());
    ASSERT_EQ(record.RacerLapTimes.size(), 3u);
    EXPECT_NEAR(record.RacerLapTimes[0], raceTimesAtLapEnd[0], 1e-4);
    EXPECT_NEAR(record.RacerLapTimes[1], raceTimesAtLapEnd[1] - raceTimesAtLapEnd[0], 1e-4);
    EXPECT_NEAR(record.RacerLastTime, raceTimesAtLapEnd[2] - raceTimesAtLapEnd[1], 1e-4);
    EXPECT_NEAR(record.RacerBestTime, record.RacerLapTimes[1], 1e-4) << "laps 2 and 3 skip the lock wait";
    // The computer car's laps do not touch the player's figures.
    EXPECT_EQ(c.track.manager->RaceActiveLap, 1);
    EXPECT_EQ(c.track.manager->TimePlayerLast, 0);
    // A finished car stays at 0 to go, one lap "below" the finish.
    c.track.Step(6);
    EXPECT_NEAR(record.RacerDistance, -c.track.manager->RaceLength, 1e-3);
    // Without a player car the race ends once every car has finished.
    EXPECT_TRUE(c.track.manager->IsRaceFinished);
}

TEST(RacerRegister, PlayersFirstLapSetsTheManagersLapFigures) {
    Circuit c(true, 3);
    ASSERT_TRUE(c.car->IsPlayer);
    c.Enter(c.track.start);
    c.WaitForUnlock();
    c.DriveLap();
    while (c.track.manager->TimeTotal < 62.5f - 1e-3f) c.track.Step();
    c.Enter(c.track.finish);
    Race_Manager& m = *c.track.manager;
    EXPECT_NEAR(m.TimePlayerLast, 62.5f, 1e-3);
    EXPECT_NEAR(m.TimePlayerBest, 62.5f, 1e-3);
    EXPECT_NEAR(m.CurrentTimeFixForPlayer, 62.5f, 1e-3);
    EXPECT_EQ(m.RaceActiveLap, 2);
    c.track.Step();
    EXPECT_NEAR(m.TimeCurrent, 0.025f, 2e-3) << "the HUD's lap time restarts";
}

TEST(RacerRegister, TriggerLockIgnoresTheFinishRightAfterTheStart) {
    Circuit c(true, 3);
    c.Enter(c.track.start);
    ASSERT_TRUE(c.car->isTriggerLocked);
    // A full lap in 150 frames is quicker than the lock (about 240 frames at a steady rate).
    c.DriveLap();
    ASSERT_TRUE(c.car->HitLastDP);
    ASSERT_TRUE(c.car->isTriggerLocked);
    c.Enter(c.track.finish);
    EXPECT_EQ(c.car->GamerCurrentLap, 1) << "ignored while locked";
    c.WaitForUnlock();
    c.Enter(c.track.finish);
    EXPECT_EQ(c.car->GamerCurrentLap, 2);
}

TEST(RacerRegister, LockLastsAboutSixTimesItsSecond) {
    Circuit c(true, 1);
    c.Enter(c.track.start);
    int frames = 0;
    while (c.car->isTriggerLocked && frames < 1000) {
        c.track.Step();
        ++frames;
    }
    // One frame's time (0.025 s) off the lock every sixth frame: 40 evaluations.
    EXPECT_GE(frames, 234);
    EXPECT_LE(frames, 246);
}

TEST(RacerRegister, FinishBeforeTheLastDistancePointDoesNotCount) {
    Circuit c(true, 3);
    c.Enter(c.track.start);
    c.WaitForUnlock();
    for (int i = 0; i < 5; ++i) c.DriveTo(i);
    c.Enter(c.track.finish);
    EXPECT_EQ(c.car->GamerCurrentLap, 1);
    EXPECT_TRUE(c.car->RacerDetail->RacerLapTimes.empty());
    // Before the start trigger nothing counts at all, and the target stays on the first point.
    Circuit fresh(true, 3);
    fresh.DriveLap();
    EXPECT_EQ(fresh.car->CurrentDistancePointIndex, 0);
    fresh.Enter(fresh.track.finish);
    EXPECT_EQ(fresh.car->GamerCurrentLap, 1);
}

TEST(RacerRegister, TargetNeverMovesBackAndJumpsToTheNearestPointWhenOutOfSequence) {
    Circuit c(true, 3);
    c.Enter(c.track.start);
    for (int i = 0; i <= 10; ++i) c.DriveTo(i);
    ASSERT_EQ(c.car->CurrentDistancePointIndex, 11);
    // Back on point 8, facing along the track: the target is still ahead and stays.
    c.DriveTo(8);
    EXPECT_EQ(c.car->CurrentDistancePointIndex, 11);
    // Turned round on point 6: rotated back, the target does not move.
    c.car->transform().SetPositionAndRotation(c.Point(6).position(),
                                              c.Point(6).rotation() * engine::Euler(0, 180, 0));
    c.track.Step(6);
    EXPECT_TRUE(c.car->RotatedBack);
    EXPECT_EQ(c.car->CurrentDistancePointIndex, 11);
    // Past the target on point 14 (a short cut): the nearest point is out of
    // sequence, so the target jumps there.
    c.DriveTo(14);
    EXPECT_EQ(c.car->CurrentDistancePointIndex, 14);
    EXPECT_EQ(c.car->ClosestDP.Get(), &c.Point(14));
    // The target sits where the car is; the next point reached takes over as the nearest.
    c.DriveTo(15);
    EXPECT_EQ(c.car->CurrentDistancePointIndex, 15);
}

TEST(RacerRegister, ATargetThatJumpedBackToTheFirstPointEarlyInTheLapIsRestored) {
    // A race left a computer car's tracker here: target 0 after target 1 (the
    // first point was the nearest when point 1 was reached). The target must
    // move on and the lap count, or the car can never finish.
    Circuit c(false, 1);
    c.Enter(c.track.start);
    c.WaitForUnlock();
    c.DriveTo(0);
    c.DriveTo(1);
    c.car->CurrentDistancePointIndex = 0;
    c.car->LastDistancePointIndex = 1;
    c.DriveTo(1);
    EXPECT_GE(c.car->CurrentDistancePointIndex, 1);
    for (int i = 2; i < c.PointCount(); ++i) c.DriveTo(i);
    c.Enter(c.track.finish);
    EXPECT_TRUE(c.car->IsRacerFinished);
}

/// A car with a rigid body moving at `speedKmh` along its own forward axis (no gravity).
void AddMovingBody(GameObject& car) {
    auto* body = car.AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    car.AddComponent<engine::BoxCollider>()->size = Vec3(1.8f, 1.2f, 4.0f);
}

void SetSpeed(Racer_Register& car, float speedKmh) {
    car.GetComponent<engine::Rigidbody>()->SetVelocity(car.transform().forward() * (speedKmh / 3.6f));
}

TEST(RacerRegister, WrongWayIsFlaggedAtOnceAndShownToThePlayerOneEvaluationLater) {
    Circuit c(true, 3, [](Race_Manager& m) {
        m.HumanRacerPrefab = MakeCar("PlayerCar", true, AddMovingBody);
    });
    c.Enter(c.track.start);
    for (int i = 0; i <= 5; ++i) c.DriveTo(i);
    // Turn round on point 5 and drive at 20 km/h.
    c.car->transform().SetPositionAndRotation(c.Point(5).position(),
                                              c.Point(5).rotation() * engine::Euler(0, 180, 0));
    SetSpeed(*c.car, 20);
    c.track.Step(6);
    EXPECT_NEAR(c.car->SpeedKmh(), 20, 0.5);
    EXPECT_TRUE(c.car->IsWrongWay);
    EXPECT_TRUE(c.car->RacerDetail->RacerWrongWay);
    EXPECT_FALSE(c.track.ui->wrongWayWindow) << "the HUD gets the previous evaluation's flag";
    c.track.Step(6);
    EXPECT_TRUE(c.track.ui->wrongWayWindow);
    // Slowing down while still facing back keeps the flag.
    SetSpeed(*c.car, 3);
    c.track.Step(6);
    EXPECT_TRUE(c.car->IsWrongWay);
    // Facing the track again clears it.
    c.car->transform().SetRotation(c.Point(5).rotation());
    SetSpeed(*c.car, 20);
    c.track.Step(6);
    EXPECT_FALSE(c.car->IsWrongWay);
    EXPECT_FALSE(c.car->RacerDetail->RacerWrongWay);
    c.track.Step(6);
    EXPECT_FALSE(c.track.ui->wrongWayWindow);
}

TEST(RacerRegister, SlowCarFacingBackIsNotWrongWay) {
    Circuit c(false, 3, [](Race_Manager& m) {
        m.AIRacerPrefab = {MakeCar("Ai", false, AddMovingBody)};
    });
    c.Enter(c.track.start);
    for (int i = 0; i <= 5; ++i) c.DriveTo(i);
    c.car->transform().SetPositionAndRotation(c.Point(5).position(),
                                              c.Point(5).rotation() * engine::Euler(0, 180, 0));
    SetSpeed(*c.car, 8);
    c.track.Step(12);
    EXPECT_TRUE(c.car->RotatedBack);
    EXPECT_FALSE(c.car->IsWrongWay);
}

TEST(RacerRegister, CheckpointsAddSpeedEntriesAndThePlayersBonus) {
    auto clip = engine::AudioClip::Create("cp", std::vector<float>(441, 0.1f), 44100);
    Circuit c(true, 1, [&](Race_Manager& m) {
        engine::World& w = m.gameObject().world();
        GameObject* container = w.CreateGameObject("CheckPoints");
        for (int i = 0; i < 2; ++i) {
            GameObject* cp = w.CreateGameObject(std::to_string(i), &container->transform());
            cp->tag = "CheckPoint";
            auto* item = cp->AddComponent<Velmora::CheckPointItem>();
            item->CheckpointTime = 20;
            item->CheckpointBonus = 5;
        }
        m.CheckPoints = container;
        m.HumanRacerPrefab = MakeCar("PlayerCar", true, AddMovingBody);
        m.gameObject().AddComponent<Velmora::Race_Audio>()->RaceCheckpoint = clip;
    });
    Race_Manager& m = *c.track.manager;
    ASSERT_TRUE(c.car->IsCheckPointSystemEnabled);
    EXPECT_EQ(m.TimeTotalCheckPoint, 20);
    GameObject* cp0 = c.track.world.Find("CheckPoints/0");
    GameObject* cp1 = c.track.world.Find("CheckPoints/1");

    c.Enter(c.track.start);
    c.WaitForUnlock();
    SetSpeed(*c.car, 90);
    c.Enter(cp1);  // not the expected one: an entry, no bonus
    EXPECT_EQ(m.TimeTotalCheckPoint, 20);
    EXPECT_EQ(c.car->CurrentCheckpointIndexInContainer, 0);
    c.Enter(cp0);
    EXPECT_EQ(m.TimeTotalCheckPoint, 25);
    EXPECT_EQ(c.car->CurrentCheckpointIndexInContainer, 1);
    auto* audio = c.track.managerObject->GetComponent<Velmora::Race_Audio>();
    EXPECT_EQ(audio->RaceSoundsPlayer->clip, clip);
    c.Enter(cp1);
    EXPECT_EQ(c.car->CurrentCheckpointIndexInContainer, 0) << "back to the first after the last";
    EXPECT_EQ(m.TimeTotalCheckPoint, 30);
    c.Enter(c.track.start);  // any trigger while racing adds an entry
    const auto& entries = *c.car->RacerDetail->RacerSectorSpeedAndTime;
    ASSERT_EQ(entries.size(), 4u);
    for (const auto& e : entries) {
        EXPECT_EQ(e.Lap, 1);
        EXPECT_EQ(e.SectorTime, 0);
        EXPECT_NEAR(e.SectorSpeed, 90, 1);
    }
}

}  // namespace
