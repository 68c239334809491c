// The soak's own checks: the plan cycles every track with every car, the NaN
// watch finds a NaN in a body's velocity or in any transform and names it,
// and memory growth is measured from the end of the warm-up.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "soak.hpp"
#include "velmora/race/racer_register.hpp"

namespace {

using namespace engine;

TEST(SoakPlan, EveryTrackMeetsEveryCarOnceIn27RacesWithItsOwnSeed) {
    std::set<std::pair<int, int>> pairs;
    std::set<unsigned> seeds;
    for (int race = 0; race < 27; ++race) {
        const sim::SoakRacePlan plan = sim::PlanSoakRace(race, 5);
        EXPECT_GE(plan.track, 1);
        EXPECT_LE(plan.track, 9);
        EXPECT_GE(plan.car, 1);
        EXPECT_LE(plan.car, 3);
        pairs.insert({plan.track, plan.car});
        seeds.insert(plan.seed);
    }
    EXPECT_EQ(pairs.size(), 27u);
    EXPECT_EQ(seeds.size(), 27u);
    EXPECT_EQ(sim::PlanSoakRace(0, 5).seed, 5u) << "the first race keeps the seed asked for";
    // Consecutive races change track, so a fault tied to one track cannot hide in a run of them.
    EXPECT_NE(sim::PlanSoakRace(0, 5).track, sim::PlanSoakRace(1, 5).track);
}

class NanWatchTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }

    Rigidbody* Body(const std::string& name, const Vec3& position) {
        GameObject* o = world.CreateGameObject(name);
        o->transform().SetPosition(position);
        BuildScope scope(world);
        o->AddComponent<BoxCollider>();
        return o->AddComponent<Rigidbody>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Frame(1.0 / 60.0);
            watch.Frame(world);
        }
    }

    World world;
    sim::NanWatch watch;
};

TEST_F(NanWatchTest, ASoundSceneHasNone) {
    Body("Car", {0, 5, 0});
    world.CreateGameObject("Scenery")->transform().SetPosition({3, 0, 3});
    Frames(sim::kAllTransformsEveryFrames * 2);
    EXPECT_EQ(watch.found, 0) << watch.first;
    // Every frame the body; twice every transform (the body's, the scenery's).
    EXPECT_GE(watch.checks, sim::kAllTransformsEveryFrames * 2 + 2 * 2);
}

TEST_F(NanWatchTest, ANanVelocityIsFoundInTheFrameItAppears) {
    Rigidbody* body = Body("Car 3", {0, 5, 0});
    Frames(3);
    ASSERT_EQ(watch.found, 0);
    watch.NewRace(4);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    body->SetVelocity({0, nan, 0});
    watch.Frame(world);
    EXPECT_GE(watch.found, 1);
    EXPECT_NE(watch.first.find("race 5"), std::string::npos) << watch.first;
    EXPECT_NE(watch.first.find("Car 3"), std::string::npos) << watch.first;
}

TEST_F(NanWatchTest, AnInfiniteTransformAnywhereInTheSceneIsFound) {
    Body("Car", {0, 5, 0});
    GameObject* parent = world.CreateGameObject("Gantry");
    GameObject* child = world.CreateGameObject("Lamp", &parent->transform());
    child->SetActive(false);  // inactive objects are checked too
    Frames(1);
    ASSERT_EQ(watch.found, 0);
    child->transform().SetLocalPosition({std::numeric_limits<float>::infinity(), 0, 0});
    Frames(sim::kAllTransformsEveryFrames);
    EXPECT_GE(watch.found, 1);
    EXPECT_NE(watch.first.find("Lamp transform"), std::string::npos) << watch.first;
}

TEST_F(NanWatchTest, ARollOverCountsOnceUntilTheCarHasStoodUprightForASecond) {
    GameObject* car = world.CreateGameObject("Car 2");
    car->AddComponent<Velmora::Racer_Register>();
    GameObject* scenery = world.CreateGameObject("Sign");  // no tracker: never counted
    sim::RollOverWatch rolls;
    auto lean = [&](float degrees, int frames) {
        car->transform().SetRotation(engine::AngleAxis(degrees, {0, 0, 1}));
        scenery->transform().SetRotation(engine::AngleAxis(90, {0, 0, 1}));
        for (int i = 0; i < frames; ++i) {
            world.Frame(1.0 / 60.0);
            rolls.Frame(world);
        }
    };
    lean(10, 30);
    EXPECT_EQ(rolls.rollOvers, 0);
    lean(75, 10);  // onto its side
    EXPECT_EQ(rolls.rollOvers, 1);
    lean(5, 10);   // upright only briefly, then over again: the same tumble
    lean(170, 10);
    EXPECT_EQ(rolls.rollOvers, 1);
    lean(0, 70);   // upright for more than a second of game time
    lean(95, 5);
    EXPECT_EQ(rolls.rollOvers, 2);
}

TEST(SoakMemory, GrowthIsMeasuredFromTheEndOfTheWarmUp) {
    struct Case {
        std::vector<double> mb;
        int referenceRace;
        double growth;
    } cases[] = {
        // Layouts and cars made in the first races do not count.
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 101, 102, 105}, sim::kWarmUpRaces, 0.05},
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 99}, sim::kWarmUpRaces, -0.01},
        // Shorter than the warm-up: against the last race, so no growth.
        {{10, 20, 30}, 3, 0},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mb.size());
        const sim::MemoryGrowth g = sim::MeasureGrowth(c.mb);
        EXPECT_EQ(g.referenceRace, c.referenceRace);
        EXPECT_NEAR(g.growth, c.growth, 1e-9);
        if (!c.mb.empty()) EXPECT_EQ(g.finalMb, c.mb.back());
    }
}

}  // namespace
