// The brain's radar: which racers it sees, how crowded it feels, and the
// steering term for head-on, parallel and crossing neighbours.

#include "ai_fixture.hpp"
#include "velmora/ai/ai_brain.hpp"
#include "velmora/ai/velmora_racer_ai_awareness.hpp"

namespace ai_test {
namespace {

using Velmora::AI_Brain;
using Velmora::eAIProLevel;
using Velmora::eAIRivalPosition;
using Velmora::eAIStress;

class RadarTest : public AiFixture {
protected:
    /// A brain with the default tuning (no configuration file), ready for a
    /// radar cycle on the next ExecuteRadar.
    AI_Brain* Brain(GameObject& car, float speedKmh) { return DefaultBrain(car, speedKmh); }
    AI_Brain* BrainCar(const std::string& name, const Vec3& pos, float yaw, float speedKmh) {
        return Brain(*Car(name, pos, yaw), speedKmh);
    }
};

TEST_F(RadarTest, NoRacerInRangeLeavesEverythingCalm) {
    AI_Brain* me = BrainCar("Me", {0, 0, 0}, 0, 30);
    BrainCar("FarAway", {20, 0, 0}, 0, 30);
    me->AIAvoidingRivalAvoidPosition = eAIRivalPosition::Left;  // left over from an earlier cycle
    me->ExecuteRadar();
    EXPECT_EQ(me->DedectedRacerCount, 0);
    EXPECT_EQ(me->SteerFactor, 0);
    EXPECT_FALSE(me->AIWillAvoid);
    EXPECT_EQ(me->AIAvoidingRivalAvoidPosition, eAIRivalPosition::NoRival);
    EXPECT_EQ(me->AIStressBehavior, eAIStress::Normal);
    EXPECT_EQ(me->OverlappedCount, 1) << "only its own body is in the sphere";
}

TEST_F(RadarTest, OneNeighbourWithTwoCollidersCountsTwiceAndStressesTheCar) {
    AI_Brain* me = BrainCar("Me", {0, 0, 0}, 0, 30);
    GameObject* other = Car("Other", {2.5f, 0, 0}, 0, false, [&](GameObject& car) {
        GameObject* spoiler = world.CreateGameObject("Spoiler", &car.transform());
        spoiler->layer = kAiLayer;
        spoiler->transform().SetLocalPosition({0, 0.8f, -0.8f});
        spoiler->AddComponent<BoxCollider>()->size = {1, 0.2f, 0.3f};
    });
    Brain(*other, 30);
    me->ExecuteRadar();
    ASSERT_EQ(me->ThreatRivals.size(), 2u);
    EXPECT_EQ(me->ThreatRivals[0].Get(), me->ThreatRivals[1].Get());
    EXPECT_EQ(me->ThreatRivals[0]->CachedObject(), other);
    EXPECT_EQ(me->AIStressBehavior, eAIStress::Stressed);

    // A single collider of one neighbour makes it only aware.
    AI_Brain* lone = BrainCar("Lone", {-40, 0, 0}, 0, 30);
    BrainCar("LoneNeighbour", {-42.5f, 0, 0}, 0, 30);
    lone->ExecuteRadar();
    EXPECT_EQ(lone->AIStressBehavior, eAIStress::Awared);
}

TEST_F(RadarTest, TheRadarRunsOnlyEveryDetectionInterval) {
    AI_Brain* me = BrainCar("Me", {0, 0, 0}, 0, 30);
    me->ExecuteRadar();
    EXPECT_FLOAT_EQ(me->NextDedectionCycle, me->DedectionFrequency);
    BrainCar("Arrived", {2.5f, 0, 0}, 0, 30);
    // Inside a physics step the brain counts the interval down; the new car is
    // seen only once the interval is over.
    for (int i = 0; i < 19; ++i) {
        world.time.deltaTime = 0.02f;
        me->ExecuteRadar();
    }
    EXPECT_EQ(me->DedectedRacerCount, 0) << "0.38 s is inside the 0.4 s interval";
    world.time.deltaTime = 0.03f;
    me->ExecuteRadar();
    EXPECT_EQ(me->DedectedRacerCount, 1);
}

// Head-on and parallel neighbours give the small avoidance term away from them.
TEST_F(RadarTest, HeadOnAndParallelThreatsSteerAwayByTheAvoidFactor) {
    struct Case {
        const char* name;
        Vec3 otherPos;
        float otherYaw;
        float mySpeed, otherSpeed;
        float expectedSteer;  // in units of CollisionAvoidFactor
        eAIRivalPosition rival;
    } cases[] = {
        // Oncoming car slightly to the right: steer left.
        {"head-on right", {1, 0, 3}, 180, 10, 10, -1, eAIRivalPosition::NoRival},
        {"head-on left", {-1, 0, 3}, 180, 10, 10, +1, eAIRivalPosition::NoRival},
        // Slower car ahead on the right, same direction: steer left, rival on the right.
        {"parallel right", {1.5f, 0, 2.5f}, 0, 20, 10, -1, eAIRivalPosition::Right},
        {"parallel left", {-1.5f, 0, 2.5f}, 0, 20, 10, +1, eAIRivalPosition::Left},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 100;  // each case far from the others
        AI_Brain* me = BrainCar(std::string("Me ") + c.name, {x, 0, 0}, 0, c.mySpeed);
        BrainCar(std::string("Other ") + c.name, Vec3(x, 0, 0) + c.otherPos, c.otherYaw, c.otherSpeed);
        me->ExecuteRadar();
        EXPECT_FLOAT_EQ(me->SteerFactor, c.expectedSteer * me->CollisionAvoidFactor);
        EXPECT_TRUE(me->AIWillAvoid);
        EXPECT_EQ(me->AIAvoidingRivalAvoidPosition, c.rival);
    }
}

TEST_F(RadarTest, OfTwoEquallyFastCrossingCarsOnlyTheSmallerIdentifierGivesWay) {
    // A drives along +z, B along +x; both reach (0, 0, 2) at the same moment.
    AI_Brain* a = BrainCar("A", {0, 0, 0}, 0, 10);
    AI_Brain* b = BrainCar("B", {-2, 0, 2}, 90, 10);
    ASSERT_LT(a->gameObject().InstanceId(), b->gameObject().InstanceId());
    a->ExecuteRadar();
    b->ExecuteRadar();
    // A gives way, steering behind B (B moves toward A's right: steer left).
    EXPECT_FLOAT_EQ(a->SteerFactor, -1);
    EXPECT_TRUE(a->AIWillAvoid);
    EXPECT_FLOAT_EQ(b->SteerFactor, 0);
    EXPECT_FALSE(b->AIWillAvoid);
}

TEST_F(RadarTest, AStationaryCrossingCarIsAlwaysAvoided) {
    // The standing car was created first (smaller identifier) and still the
    // moving car avoids it: the tie-break applies only to moving cars.
    AI_Brain* standing = BrainCar("Standing", {-1.5f, 0, 3}, 90, 0);
    AI_Brain* me = BrainCar("Me", {0, 0, 0}, 0, 10);
    ASSERT_GT(me->gameObject().InstanceId(), standing->gameObject().InstanceId());
    me->ExecuteRadar();
    EXPECT_FLOAT_EQ(me->SteerFactor, 1);
}

TEST_F(RadarTest, AFasterCrossingCarIsAvoidedWhateverTheIdentifiers) {
    AI_Brain* faster = BrainCar("Faster", {-2, 0, 2}, 90, 12);
    AI_Brain* me = BrainCar("Me", {0, 0, 0}, 0, 10);
    me->ExecuteRadar();
    EXPECT_FLOAT_EQ(me->SteerFactor, -1);
    (void)faster;
}

TEST_F(RadarTest, ThePlayersCarIsSeenThroughItsAwarenessComponent) {
    AI_Brain* me = BrainCar("Me", {0, 0, 0}, 0, 30);
    GameObject* player = Car("Player", {2.5f, 0, 0});
    auto* awareness = player->AddComponent<Velmora::Velmora_Racer_AI_Awareness>();
    me->ExecuteRadar();
    ASSERT_EQ(me->ThreatRivals.size(), 1u);
    EXPECT_EQ(me->ThreatRivals[0].Get(), awareness);
    // With the default VehicleSpeed 0 it reports no velocity.
    EXPECT_EQ(awareness->Velocity(), Vec3(0));
}

}  // namespace
}  // namespace ai_test
