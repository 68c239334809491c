// A whole race on a code-built oval with real physics triggers: spawn,
// countdown, laps counted at the start/finish gates, standings and the finish.
// Each car is moved by a test driver that holds a constant speed around the
// oval on its own lane; no car physics or computer driver is involved.

#include <cmath>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "race_test_support.hpp"

namespace {

using namespace race_test;
using Velmora::Race_Manager;
using Velmora::Racer_Register;

constexpr float kRadius = 30;
const Vec3 kCentre{kRadius, 0, 0};

Vec3 OnOval(float degrees, float radius = kRadius) {
    const float a = engine::kDeg2Rad * degrees;
    return kCentre + Vec3(-std::cos(a) * radius, 0, std::sin(a) * radius);
}

/// Holds `speed` (m/s) clockwise around the oval's centre on the lane it starts on,
/// once the race has started and until its car has finished.
class OvalTestDriver : public engine::Component {
public:
    float speed = 20;

    void FixedUpdate() override {
        auto* body = GetComponent<engine::Rigidbody>();
        auto* tracker = GetComponent<Racer_Register>();
        Race_Manager* manager = tracker ? tracker->RaceManager.Get() : nullptr;
        if (!body || !manager || !manager->IsRaceStarted || tracker->IsRacerFinished) {
            if (body) body->SetVelocity(Vec3(0));
            return;
        }
        const Vec3 p = transform().position() - kCentre;
        if (radius_ == 0) {
            radius_ = std::sqrt(p.x * p.x + p.z * p.z);
            angle_ = std::atan2(p.z, -p.x);
        }
        const float dt = world().time.fixedDeltaTime;
        angle_ += speed / radius_ * dt;
        const Vec3 target = kCentre + Vec3(-std::cos(angle_) * radius_, 0, std::sin(angle_) * radius_);
        body->SetVelocity((target - transform().position()) / dt);
        body->MoveRotation(engine::LookRotation(Vec3(std::sin(angle_), 0, std::cos(angle_))));
    }

private:
    float radius_ = 0, angle_ = 0;
};

std::function<void(GameObject&)> Driven(float speed) {
    return [speed](GameObject& car) {
        car.layer = engine::Layers::NameToLayer("IGNORE");  // cars pass through each other
        auto* body = car.AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->constraints = engine::kFreezeRotation;
        car.AddComponent<engine::BoxCollider>()->size = Vec3(1.8f, 1.2f, 4.0f);
        car.AddComponent<OvalTestDriver>()->speed = speed;
    };
}

void MakeGate(GameObject& gate, float degrees) {
    const float a = engine::kDeg2Rad * degrees;
    gate.transform().SetPositionAndRotation(OnOval(degrees), engine::LookRotation(Vec3(std::sin(a), 0, std::cos(a))));
    auto* box = gate.AddComponent<engine::BoxCollider>();
    box->size = Vec3(14, 4, 0.5f);
    box->isTrigger = true;
}

TEST(RaceEndToEnd, OvalRaceCountsLapsAtTheGatesAndEndsWithThePlayer) {
    std::vector<Vec3> waypoints;
    for (int i = 0; i < 12; ++i) waypoints.push_back(OnOval(30.0f * i));
    LogCapture log;
    TestTrack track(TrackOptions().Waypoints(waypoints).Finish(OnOval(-6)), [](Race_Manager& m) {
        m.RaceLaps = 2;
        m.RacePlayers = 3;
        m.TimerCountdownFrom = 1;
        m.DistancePointDensity = 24;
        m.RaceType = Velmora::RaceTypeEnum::Circuit;
        m.AiSpawnOrder = Velmora::eAISpawnOrder::Order;
        m.HumanRacerPrefab = MakeCar("PlayerCar", true, Driven(18));
        m.AIRacerPrefab = {MakeCar("Fast", false, Driven(21)), MakeCar("Slow", false, Driven(15))};
        MakeGate(*m.StartPoint, -3);
        MakeGate(*m.FinishPoint, -6);
    });
    track.Step();
    const auto cars = track.Cars();
    ASSERT_EQ(cars.size(), 3u);
    Racer_Register* player = cars[0];
    Racer_Register* fast = cars[1];
    Racer_Register* slow = cars[2];
    ASSERT_TRUE(player->IsPlayer);
    EXPECT_EQ(fast->gameObject().name, "Fast(Clone)");

    int frames = 0;
    while (!track.manager->IsRaceFinished && frames < 6000) {
        track.Step();
        ++frames;
    }
    ASSERT_TRUE(track.manager->IsRaceFinished) << "after " << frames << " frames";
    EXPECT_TRUE(player->IsRacerFinished);
    EXPECT_TRUE(fast->IsRacerFinished) << "the faster car finished first";
    EXPECT_FALSE(slow->IsRacerFinished);
    EXPECT_EQ(player->GamerCurrentLap, 3);
    ASSERT_EQ(player->RacerDetail->RacerLapTimes.size(), 2u);
    // A lap of the player's lane at 18 m/s, the first lap from the grid (after the finish gate).
    const float lane = 2 * engine::kPi * engine::Distance(player->transform().position() * Vec3(1, 0, 1), kCentre);
    EXPECT_NEAR(player->RacerDetail->RacerLapTimes[1], lane / 18, 0.5f);
    EXPECT_NEAR(player->RacerDetail->RacerTotalTime, track.manager->TimeTotal, 0.1f);
    EXPECT_EQ(track.manager->RaceActiveLap, 2);
    EXPECT_NEAR(track.manager->TimePlayerBest,
                std::min(player->RacerDetail->RacerLapTimes[0], player->RacerDetail->RacerLapTimes[1]), 1e-4);

    track.Step(12);  // the trackers refresh their figures; the standings follow
    const auto& list = *track.manager->ListRacers;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], fast->RacerDetail);
    EXPECT_EQ(list[1], player->RacerDetail);
    EXPECT_EQ(list[2], slow->RacerDetail);
    EXPECT_EQ(player->RacerDetail->RacerStanding, 2);
    EXPECT_EQ(player->RacerTagPlace->text, "2");
    EXPECT_NEAR(player->RacerDetail->RacerDistance, -track.manager->RaceLength, 1e-3);
    EXPECT_GT(slow->RacerDetail->RacerDistance, 0);
    EXPECT_EQ(log.Count("Player Finished"), 1);
    EXPECT_FALSE(track.ui->finishedCalls.empty());
    EXPECT_EQ(track.ui->finishedCalls.back(), "Circuit");
}

}  // namespace
