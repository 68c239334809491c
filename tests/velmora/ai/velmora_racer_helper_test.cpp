// Putting the player's car back on the path: which line through which
// waypoints it lands on, and when a reset request moves nothing.

#include "driver_fixture.hpp"
#include "velmora/racers/project_layer_rules.hpp"
#include "velmora/racers/velmora_racer_helper.hpp"

namespace ai_test {
namespace {

using Velmora::Velmora_Racer_Helper;

class HelperTest : public DriverFixture {
protected:
    GameObject* car = nullptr;
    Racer_Register* playerReg = nullptr;

    void SetUp() override {
        DriverFixture::SetUp();
        Velmora_Racer_Helper::ResetForTests();
        // Waypoints every 20 m along +z.
        Track({{0, 0, 0}, {0, 0, 20}, {0, 0, 40}, {0, 0, 60}});
        car = world.CreateGameObject("PlayerCar");
        car->tag = "Player";
        {
            BuildScope scope(world);
            car->AddComponent<BoxCollider>();
            auto* rb = car->AddComponent<Rigidbody>();
            rb->useGravity = false;
            playerReg = car->AddComponent<Racer_Register>();
            playerReg->SetEnabled(false);
        }
        playerReg->IsRacerStarted = true;
    }
    void TearDown() override {
        Velmora_Racer_Helper::ResetForTests();
        DriverFixture::TearDown();
    }
    /// Places the car, registers it and asks for a reset; returns where it landed.
    Vec3 ResetFrom(const Vec3& pos, float yaw = 0) {
        car->transform().SetPosition(pos);
        car->transform().SetRotation(Euler(0, yaw, 0));
        Velmora_Racer_Helper::HelperInit(&car->transform());
        Velmora_Racer_Helper::RecoverCar();
        return car->transform().position();
    }
};

constexpr float kEps = 1e-3f;
const Vec3 kNudge(0.1f, 0.1f, 0);  // raised 0.1 and moved 0.1 to the world right

TEST_F(HelperTest, TheCarLandsOnTheLineThroughTheNearestWaypointAndItsNeighbour) {
    struct Case {
        const char* name;
        Vec3 from;
        Vec3 expected;  // before the nudge
    } cases[] = {
        // Nearest (40) ahead: the line to the one before it, at the nearest point.
        {"nearest ahead", {3, 0, 36}, {0, 0, 36}},
        // Nearest (40) behind: the line to the one after it.
        {"nearest behind", {3, 0, 44}, {0, 0, 44}},
        // The first or the second waypoint ahead: exactly onto the first.
        {"first ahead", {3, 0, -4}, {0, 0, 0}},
        {"second ahead", {3, 0, 16}, {0, 0, 0}},
        // The first behind: the line to the second one.
        {"first behind", {3, 0, 4}, {0, 0, 4}},
        // The last behind: the path goes on at the first waypoint.
        {"last behind", {3, 0, 64}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(engine::Distance(ResetFrom(c.from), c.expected + kNudge), 0, kEps);
    }
}

TEST_F(HelperTest, TheCarFacesAlongTheNearestWaypointAtRest) {
    waypointContainer->transform().GetChild(2)->SetRotation(Euler(0, 20, 0));
    BodyOf(car)->SetVelocity({5, 0, 30});
    BodyOf(car)->SetAngularVelocity({0, 2, 0});
    LogCapture log;
    ResetFrom({3, 0, 36}, 170);
    const Vec3 wanted = waypointContainer->transform().GetChild(2)->forward();
    EXPECT_NEAR(glm::dot(car->transform().forward(), wanted), 1, 1e-4f);
    EXPECT_NEAR(engine::Magnitude(BodyOf(car)->velocity()), 0, kEps);
    EXPECT_NEAR(engine::Magnitude(BodyOf(car)->angularVelocity()), 0, kEps);
    EXPECT_TRUE(log.Has("Resetting Player Car"));
    EXPECT_TRUE(Velmora_Racer_Helper::layerChangeStarted);
    EXPECT_FLOAT_EQ(Velmora_Racer_Helper::layerChangeTimer, 7);
    EXPECT_EQ(Velmora_Racer_Helper::currentLayerCache, "Default");
    EXPECT_EQ(car->layer, 0) << "the helper does not move the car to another layer";
}

TEST_F(HelperTest, OfTwoWaypointsWithTheSameNameTheFirstOneCounts) {
    waypointContainer->transform().GetChild(2)->gameObject().name = "1";
    // Nearest is the second "1" (at 40), ahead: index of the first "1" minus 1 = 0.
    EXPECT_NEAR(engine::Distance(ResetFrom({3, 0, 36}), Vec3(0, 0, 0) + kNudge), 0, kEps);
}

TEST_F(HelperTest, AResetBeforeTheStartOrAfterTheFinishMovesNothing) {
    struct Case {
        const char* name;
        bool started, finished, destroyed;
    } cases[] = {
        {"before the start", false, false, false},
        {"finished", true, true, false},
        {"destroyed", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerReg->IsRacerStarted = c.started;
        playerReg->IsRacerFinished = c.finished;
        playerReg->IsRacerDestroyed = c.destroyed;
        LogCapture log;
        EXPECT_NEAR(engine::Distance(ResetFrom({3, 0, 36}), Vec3(3, 0, 36)), 0, kEps);
        EXPECT_FALSE(log.Has("Resetting Player Car"));
        EXPECT_FALSE(Velmora_Racer_Helper::layerChangeStarted);
    }
}

TEST_F(HelperTest, WithoutARaceManagerOrWaypointsTheCarStaysWhereItIs) {
    world.DestroyImmediate(&manager->gameObject());
    car->transform().SetPosition({3, 0, 36});
    EXPECT_THROW(Velmora_Racer_Helper::HelperInit(&car->transform()), std::exception);
    EXPECT_EQ(car->transform().position(), Vec3(3, 0, 36));

    Velmora_Racer_Helper::CachedTransform = &car->transform();
    Velmora_Racer_Helper::waypoints.clear();
    EXPECT_THROW(Velmora_Racer_Helper::Resetcar(), std::exception);
    EXPECT_EQ(car->transform().position(), Vec3(3, 0, 36));
}

TEST(HelperGeometry, ClosestWaypointAndLineProjections) {
    engine::World world;
    auto at = [&](Vec3 p) {
        GameObject* o = world.CreateGameObject("p");
        o->transform().SetPosition(p);
        return &o->transform();
    };
    Transform* a = at({0, 0, 5});
    Transform* b = at({0, 0, -5});  // as near as a: the earlier wins
    Transform* c = at({0, 0, 9});
    EXPECT_EQ(Velmora_Racer_Helper::GetClosestWP({a, b, c}, {0, 0, 0}), a);
    EXPECT_EQ(Velmora_Racer_Helper::GetClosestWP({c, b, a}, {0, 0, 0}), b);
    EXPECT_EQ(Velmora_Racer_Helper::GetClosestWP({}, {0, 0, 0}), nullptr);

    const Vec3 s(0, 0, 0), e(0, 0, 10);
    EXPECT_EQ(Velmora_Racer_Helper::NearestPoint(s, e, {3, 1, 15}), Vec3(0, 0, 15));
    EXPECT_EQ(Velmora_Racer_Helper::NearestPointStrict(s, e, {3, 1, 15}), Vec3(0, 0, 10));
    EXPECT_EQ(Velmora_Racer_Helper::NearestPointStrict(s, e, {3, 1, -2}), Vec3(0, 0, 0));
    EXPECT_EQ(Velmora_Racer_Helper::NearestPointStrict(s, e, {3, 1, 4}), Vec3(0, 0, 4));
    // Two points on top of each other give no line: the start, never NaN.
    EXPECT_EQ(Velmora_Racer_Helper::NearestPoint(s, s, {3, 1, 4}), s);
    EXPECT_EQ(Velmora_Racer_Pro_AI::NearestPoint(s, e, {3, 1, 15}), Vec3(0, 0, 15));
}

TEST(ProjectLayers, RecoveredCarsPassThroughComputerCarsAndEachOther) {
    engine::Layers::ResetToProjectDefaults();
    ASSERT_TRUE(Velmora::ApplyProjectLayerRules());
    const int ai = engine::Layers::NameToLayer("AI"), ignore = engine::Layers::NameToLayer("IGNORE");
    EXPECT_TRUE(engine::Layers::GetIgnoreLayerCollision(ai, ignore));
    EXPECT_TRUE(engine::Layers::GetIgnoreLayerCollision(ignore, ignore));
    EXPECT_FALSE(engine::Layers::GetIgnoreLayerCollision(ai, ai)) << "computer cars still collide";
    EXPECT_FALSE(engine::Layers::GetIgnoreLayerCollision(ignore, 0)) << "the track still holds a recovered car";
    engine::Layers::ResetToProjectDefaults();
    engine::Layers::SetName(ignore, "");
    EXPECT_FALSE(Velmora::ApplyProjectLayerRules());
    engine::Layers::ResetToProjectDefaults();
}

}  // namespace
}  // namespace ai_test
