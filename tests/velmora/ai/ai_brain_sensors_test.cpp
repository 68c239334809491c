// The brain's sensor rays: braking behind a slower car, the escape check
// that can give up for good, obstacle avoidance, and the reverse sensor.

#include "ai_fixture.hpp"
#include "velmora/ai/ai_brain.hpp"

namespace ai_test {
namespace {

using Velmora::AI_Brain;
using Velmora::eAIBehavior;
using Velmora::eAIProLevel;
using Velmora::eAIRivalPosition;
using Velmora::eAIRoadPosition;

class SensorTest : public AiFixture {
protected:
    AI_Brain* BrainCar(const std::string& name, const Vec3& pos, float speedKmh, float yaw = 0) {
        return DefaultBrain(*Car(name, pos, yaw), speedKmh);
    }
    /// Physics takes up poses written to static colliders at its next step.
    void Sync() { PhysicsWorld::Of(world).FixedStep(world, 0.02f); }
    void Cycle(AI_Brain& b) {
        b.NextDedectionCycle = 0;
        b.ExecuteRadar();
    }
};

// A slower car 8 m ahead (out of radar range, so the car is not stressed).
TEST_F(SensorTest, AnUnconfidentCarBrakesBehindASlowerCarAndHardWhenClose) {
    struct Case {
        const char* name;
        float gap;  // from my nose to the other car's tail
        bool hard;
    } cases[] = {{"far", 6.0f, false}, {"close", 2.0f, true}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 100;
        AI_Brain* me = BrainCar(std::string("Me ") + c.name, {x, 0, 0}, 60);
        me->AIStateBehavior = eAIBehavior::UnConfident;
        BrainCar(std::string("Slow ") + c.name, {x, 0, 1.1f + c.gap + 1.0f}, 30);
        Cycle(*me);
        EXPECT_TRUE(me->AISoftBraking);
        EXPECT_EQ(me->AIHardBraking, c.hard);
        EXPECT_NEAR(me->ForwardSensorDistance, c.gap, 1e-3f) << "the sensor shrinks to the hit distance";
    }
}

TEST_F(SensorTest, ASpeedDifferenceOfTenOrLessRestoresTheSensorAndClearsBraking) {
    AI_Brain* me = BrainCar("Me", {0, 0, 0}, 60);
    me->AIStateBehavior = eAIBehavior::UnConfident;
    AI_Brain* slow = BrainCar("Slow", {0, 0, 8}, 30);
    Cycle(*me);
    ASSERT_TRUE(me->AISoftBraking);
    EXPECT_NEAR(me->ForwardSensorDistance, 5.9f, 1e-3f);
    // The gap closes: still slower, still braking, the sensor follows it.
    slow->transform().SetPosition({0, 0, 7.5f});
    Sync();
    Cycle(*me);
    EXPECT_TRUE(me->AISoftBraking);
    EXPECT_NEAR(me->ForwardSensorDistance, 5.4f, 1e-3f);
    // Nearly as fast: the sensor gets its length from before the configuration back.
    slow->transform().SetPosition({0, 0, 7.0f});
    slow->VehicleSpeed = 50;
    Sync();
    Cycle(*me);
    EXPECT_FALSE(me->AISoftBraking);
    EXPECT_FALSE(me->AIHardBraking);
    EXPECT_FLOAT_EQ(me->ForwardSensorDistance, me->ForwardSensorDistanceOriginal);
}

TEST_F(SensorTest, ARacerWithoutABrainShortensTheSensorAndKeepsTheBrakingFlags) {
    AI_Brain* me = BrainCar("Me", {0, 0, 0}, 60);
    me->AISoftBraking = true;  // from an earlier cycle
    Car("Player", {0, 0, 8});  // no brain: the player's car
    Cycle(*me);
    EXPECT_TRUE(me->AISoftBraking);
    EXPECT_NEAR(me->ForwardSensorDistance, 5.9f, 1e-3f);
}

TEST_F(SensorTest, BoxedInBehindASlowerCarTheCarGivesUpEscapingForGood) {
    LogCapture log;
    AI_Brain* me = BrainCar("Me", {0, 0, 0}, 60);
    me->EnableDebugMessages = true;
    me->AIWillEscape = true;
    AI_Brain* slow = BrainCar("Slow", {0, 0, 8}, 30);
    // Cars on both side sensors' paths, outside the radar radius.
    GameObject* left = Block("LeftCar", {-3, 0, 5.4f}, {2, 1, 2}, kAiLayer);
    GameObject* right = Block("RightCar", {3, 0, 5.4f}, {2, 1, 2}, kAiLayer);

    Cycle(*me);
    EXPECT_FALSE(me->LeftSensorOK);
    EXPECT_FALSE(me->RightSensorOK);
    EXPECT_FALSE(me->AICanEscape);
    EXPECT_FALSE(me->AIWillEscape);
    EXPECT_FALSE(me->AISoftBraking) << "this cycle only looked for an escape";
    EXPECT_TRUE(log.Has("I'm faster - Sensors sux"));

    // The sides clear, yet the car now always brakes behind slower cars.
    world.DestroyImmediate(left);
    world.DestroyImmediate(right);
    slow->transform().SetPosition({0, 0, 7.5f});  // inside the shortened sensor
    Sync();
    Cycle(*me);
    EXPECT_FALSE(me->AICanEscape);
    EXPECT_TRUE(me->AISoftBraking);
    EXPECT_TRUE(log.Has("I'm faster - breaking!"));
}

TEST_F(SensorTest, WithOneSideOpenTheCarLooksForAnEscapeInstead) {
    LogCapture log;
    AI_Brain* me = BrainCar("Me", {0, 0, 0}, 60);
    BrainCar("Slow", {0, 0, 8}, 30);
    Block("RightCar", {3, 0, 5.4f}, {2, 1, 2}, kAiLayer);
    Cycle(*me);
    EXPECT_TRUE(me->LeftSensorOK);
    EXPECT_FALSE(me->RightSensorOK);
    EXPECT_TRUE(me->AICanEscape);
    EXPECT_FALSE(me->AISoftBraking);
    EXPECT_FALSE(log.Has("I'm faster")) << "debug messages are off by default";
}

// An obstacle (default layer) straight ahead; walls on the side sensors' paths.
class ObstacleTest : public SensorTest {
protected:
    AI_Brain* Setup(bool leftBlocked, bool rightBlocked, eAIRoadPosition side, float x = 0) {
        AI_Brain* me = BrainCar("Me", {x, 0, 0}, 40);
        me->AICurrentRoadPosition = side;
        Block("Obstacle", {x, 0, 8}, {1, 1, 1});
        if (leftBlocked) Block("LeftWall", {x - 3, 0, 5.4f}, {2, 1, 2});
        if (rightBlocked) Block("RightWall", {x + 3, 0, 5.4f}, {2, 1, 2});
        Cycle(*me);
        return me;
    }
};

TEST_F(ObstacleTest, BothSidesBlockedBrakesHard) {
    AI_Brain* me = Setup(true, true, eAIRoadPosition::Left);
    EXPECT_TRUE(me->ObstacleIsAvoiding);
    EXPECT_FALSE(me->ObstacleAvoidToLeft);
    EXPECT_FALSE(me->ObstacleAvoidToRight);
    EXPECT_TRUE(me->AIHardBraking);
    EXPECT_FLOAT_EQ(me->SteerFactor, 0);
}

TEST_F(ObstacleTest, SteeringAroundDependsOnTheFreeSideAndTheRoadSide) {
    struct Case {
        const char* name;
        bool leftBlocked, rightBlocked;
        eAIRoadPosition side;
        float steerInFactors;
    } cases[] = {
        // Both free on the left half: the term becomes exactly the avoid factor.
        {"both free, left half", false, false, eAIRoadPosition::Left, 1},
        {"both free, right half", false, false, eAIRoadPosition::Right, -1},
        {"both free, side unknown", false, false, eAIRoadPosition::UnKnown, 0},
        {"only left free", false, true, eAIRoadPosition::Left, -1},
        {"only right free", true, false, eAIRoadPosition::Left, 1},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 100;
        AI_Brain* me = Setup(c.leftBlocked, c.rightBlocked, c.side, x);
        EXPECT_TRUE(me->ObstacleIsAvoiding);
        EXPECT_FLOAT_EQ(me->SteerFactor, c.steerInFactors * me->ObstacleAvoidFactor);
        EXPECT_FALSE(me->AIHardBraking);
    }
}

TEST_F(ObstacleTest, ARivalOnTheOnlyFreeSideMakesItBlocked) {
    AI_Brain* me = BrainCar("Me", {0, 0, 0}, 40);
    me->ObstacleAvoidToLeft = true;
    me->ObstacleAvoidToRight = false;
    // The bool arguments are not read: the fields decide.
    me->DecideObsticleAvoid(true, true, eAIRivalPosition::Left);
    EXPECT_TRUE(me->AIHardBraking);
}

TEST_F(ObstacleTest, TheSideCheckRunsOnEveryOtherCycleWhileTheObstacleStaysAhead) {
    AI_Brain* me = Setup(false, false, eAIRoadPosition::Left);
    ASSERT_NE(me->PredictedCollisionTimeOld, 0);
    const float first = me->PredictedCollisionTimeOld;
    // Next cycle: the stored time is cleared and nothing else changes.
    me->ObstacleAvoidToLeft = false;
    Cycle(*me);
    EXPECT_EQ(me->PredictedCollisionTimeOld, 0);
    EXPECT_FALSE(me->ObstacleAvoidToLeft) << "no side check on this cycle";
    EXPECT_TRUE(me->ObstacleIsAvoiding);
    Cycle(*me);
    EXPECT_FLOAT_EQ(me->PredictedCollisionTimeOld, first);
    EXPECT_TRUE(me->ObstacleAvoidToLeft);
}

TEST_F(ObstacleTest, NoObstacleAvoidanceWhileReversing) {
    AI_Brain* me = BrainCar("Me", {0, 0, 0}, 40);
    me->AICurrentRoadPosition = eAIRoadPosition::Left;
    me->AIReversing = true;
    Block("Obstacle", {0, 0, 8}, {1, 1, 1});
    Cycle(*me);
    EXPECT_FALSE(me->ObstacleIsAvoiding);
    EXPECT_FLOAT_EQ(me->SteerFactor, 0);
}

TEST_F(SensorTest, AnObstacleBehindStopsReversingAndLocksIt) {
    AI_Brain* me = BrainCar("Me", {0, 0, 0}, 5);
    me->AIReversing = true;
    Block("Wall", {0, 0, -1.8f}, {4, 1, 0.5f});  // 0.45 m behind the reverse point
    Cycle(*me);
    EXPECT_FALSE(me->AIReversing);
    EXPECT_TRUE(me->ReverseLockedbyObstacle);

    AI_Brain* free = BrainCar("Free", {50, 0, 0}, 5);
    free->AIReversing = true;
    Cycle(*free);
    EXPECT_TRUE(free->AIReversing);
    EXPECT_FALSE(free->ReverseLockedbyObstacle);
}

TEST_F(SensorTest, WithoutADistancePointTheSensorsFailAfterTheSteeringTermIsSet) {
    GameObject* car = world.CreateGameObject("NoNose");
    car->layer = kAiLayer;
    car->AddComponent<BoxCollider>()->size = {1, 1, 2};
    LogCapture log;
    auto* me = car->AddComponent<AI_Brain>();
    me->AILevelBehavior = eAIProLevel::Custom;
    me->AiConfigFile = "";
    me->AIRacerDedectionLayer = kRacerMask;
    me->Initialize_AI();
    ASSERT_TRUE(log.Has("VELMORA WARNING\r\nDistance checker object not found!"));
    EXPECT_EQ(log.lines.front().level, LogLevel::Warning) << "the package's warnings are warnings";
    EXPECT_TRUE(log.Has("Reverse Point Missing!"));
    me->VehicleSpeed = 10;
    BrainCar("Standing", {-1.5f, 0, 3}, 0, 90);
    me->NextDedectionCycle = 0;
    EXPECT_THROW(me->ExecuteRadar(), std::exception);
    EXPECT_FLOAT_EQ(me->SteerFactor, 1) << "the steering term came before the sensors";
}

}  // namespace
}  // namespace ai_test
