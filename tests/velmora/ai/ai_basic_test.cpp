// The simpler brain of the package's own simple car: its radar timing and
// how the interval follows the number of racers around.

#include "ai_fixture.hpp"
#include "velmora/ai/ai_basic.hpp"

namespace ai_test {
namespace {

using Velmora::AI_Basic;

class BasicTest : public AiFixture {
protected:
    // The layer masks go in before Initialize_AI and the speed after it, so the test's speed
    // stands whatever the initialization writes.
    AI_Basic* Basic(const std::string& name, const Vec3& pos, float yaw, float speed) {
        auto* b = Car(name, pos, yaw)->AddComponent<AI_Basic>();
        b->AIRacerDedectionLayer = kRacerMask;
        b->ObstacleDedectionLayer = kObstacleMask;
        b->Initialize_AI();
        b->VehicleSpeed = speed;
        return b;
    }
};

TEST_F(BasicTest, HeadOnAndParallelThreatsGiveTheSmallAvoidTermAndCrossingTheFullOne) {
    AI_Basic* me = Basic("Me", {0, 0, 0}, 0, 10);
    Basic("Oncoming", {1, 0, 3}, 180, 10);
    me->ExecuteRadar();
    EXPECT_FLOAT_EQ(me->SteerFactor, -0.02f) << "away from it, by the basic factor";
    EXPECT_TRUE(me->AIWillAvoid);

    AI_Basic* other = Basic("Other", {100, 0, 0}, 0, 10);
    // 1.5 m to the left of Other and turned across its path: the full term of 1 steers right, 50
    // times the 0.02 of the head-on case.
    Basic("Standing", {98.5f, 0, 3}, 90, 0);
    other->ExecuteRadar();
    EXPECT_FLOAT_EQ(other->SteerFactor, 1);
}

TEST_F(BasicTest, TheRadarIntervalFollowsTheNumberOfRacersFound) {
    struct Case {
        int neighbours;
        // Multiplies the base interval of 0.4 s, and not steadily: one neighbour halves it to 0.2,
        // two bring it back to 0.4, three cut it to about 0.133.
        float factor;
    } cases[] = {{0, 1}, {1, 0.5f}, {2, 1}, {3, 1.0f / 3}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.neighbours);
        x += 100;
        AI_Basic* me = Basic("Me", {x, 0, 0}, 0, 0);
        // The integer division i / 2 fills rows in pairs: 0 goes right, 1 left, 2 right again but
        // 2.5 m further forward.
        for (int i = 0; i < c.neighbours; ++i) Basic("N", {x + 2.5f * (i % 2 ? -1 : 1), 0, (i / 2) * 2.5f}, 0, 0);
        me->ExecuteRadar();
        EXPECT_EQ(me->DedectedRacerCount, c.neighbours);
        EXPECT_FLOAT_EQ(me->DedectionFrequency, 0.4f * c.factor);
    }
}

TEST_F(BasicTest, ACycleRunsOnceTheTimerFallsBelowATenth) {
    AI_Basic* me = Basic("Me", {0, 0, 0}, 0, 0);
    me->NextDedectCycle = 0.22f;
    // In place before the first call, so a count of 0 means that no cycle ran, not that nobody was
    // there.
    Basic("N", {2.5f, 0, 0}, 0, 0);
    world.time.deltaTime = 0.05f;
    me->ExecuteRadar();  // 0.17 left: no cycle
    EXPECT_EQ(me->DedectedRacerCount, 0);
    me->ExecuteRadar();  // 0.12 left: still none
    EXPECT_EQ(me->DedectedRacerCount, 0);
    me->ExecuteRadar();  // 0.07 left: below a tenth, a cycle
    EXPECT_EQ(me->DedectedRacerCount, 1);
}

}  // namespace
}  // namespace ai_test
