// What korvanta-sim watches on each car: roll-overs (one per tumble, with the
// speed before it), time off the road from the road's edge, and how close
// the other cars come to a car just put back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/tracks/track_def.hpp"
#include "content/tracks/track_layout.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "race_watch.hpp"
#include "velmora/ai/velmora_racer_pro_ai.hpp"

namespace {

using engine::GameObject;
using engine::Vec3;
using sim::RaceWatch;

/// A circle of radius 100 m round the origin, the road 12 m wide.
content::TrackLayout Circle() {
    content::TrackDef def;
    def.road.width = 12;
    for (int i = 0; i < 24; ++i) {
        const float a = 2 * engine::kPi * static_cast<float>(i) / 24.0f;
        def.centerline.push_back({100 * std::sin(a), 100 * std::cos(a), 0, 0});
    }
    def.race.RacePlayers = 2;
    def.race.PlayerSpawnPosition = 2;
    def.scenery.trees = 0;
    return content::TrackLayout::Build(def);
}

class RaceWatchTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetQuiet(true); }
    GameObject* Car(const Vec3& at) {
        GameObject* car = world.CreateGameObject("Car");
        car->transform().SetPosition(at);
        engine::BuildScope scope(world);
        car->AddComponent<engine::Rigidbody>()->useGravity = false;
        return car;
    }
    static engine::Rigidbody* Body(GameObject* car) { return car->GetComponent<engine::Rigidbody>(); }
    engine::World world;
};

TEST_F(RaceWatchTest, ATumbleIsOneRollOverWithTheSpeedBeforeItAndACarUprightForASecondCanRollAgain) {
    // Tilt (degrees about the car's length) from each time on, 0.1 s frames.
    struct Step {
        double from;
        float tilt;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<double> rollTimes;
    } cases[] = {
        {"leaning hard but never over", {{0, 0}, {1, 55}, {2, 0}}, {}},
        {"over once", {{0, 0}, {1, 70}, {2, 0}}, {1}},
        {"over, half a second upright, over again", {{0, 0}, {1, 70}, {1.5, 10}, {2, 80}, {2.5, 0}}, {1}},
        {"over, a wobble under 60 degrees, over", {{0, 0}, {1, 70}, {1.5, 40}, {3, 70}, {3.5, 0}}, {1}},
        {"over, upright 1.5 s, over again", {{0, 0}, {1, 70}, {1.5, 10}, {3, 100}, {3.5, 0}}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaceWatch watch(nullptr);
        GameObject* car = Car({0, 0, 0});
        const int index = watch.Add(car->transform(), Body(car), nullptr);
        for (int frame = 0; frame <= 40; ++frame) {
            const double now = frame * 0.1;
            float tilt = 0;
            for (const Step& s : c.steps)
                if (now >= s.from - 1e-9) tilt = s.tilt;
            car->transform().SetRotation(engine::Euler(0, 0, tilt));
            // 100 km/h until the first roll, 30 km/h after.
            Body(car)->SetVelocity({0, 0, (now < 1 - 1e-9 ? 100 : 30) / 3.6f});
            watch.EveryFrame(now);
            watch.Sample(now, 0.1);
        }
        const auto& rolls = watch.car(index).rollOvers;
        ASSERT_EQ(rolls.size(), c.rollTimes.size());
        for (size_t k = 0; k < rolls.size(); ++k) {
            EXPECT_NEAR(rolls[k].time, c.rollTimes[k], 1e-6);
            EXPECT_NEAR(rolls[k].speedKmh, 30, 0.01f);
        }
        if (!rolls.empty()) {
            EXPECT_NEAR(rolls[0].speedBeforeKmh, 100, 0.01f) << "the speed in the 2 s before";
        }
        if (rolls.size() > 1) {
            EXPECT_NEAR(rolls[1].speedBeforeKmh, 30, 0.01f) << "100 km/h was longer ago";
        }
        world.DestroyImmediate(car);
    }
}

TEST_F(RaceWatchTest, ACarIsOffTheRoadOnceItsCentreIsAMetrePastTheEdge) {
    const content::TrackLayout layout = Circle();
    ASSERT_GT(layout.SampleCount(), 0);
    // From the road's centre, out (positive) or in: the edge is 6 m out.
    struct Case {
        float offset;
        bool off;
    } cases[] = {{0, false}, {6.5f, false}, {-6.5f, false}, {7.5f, true}, {-7.5f, true}, {30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        RaceWatch watch(&layout);
        // A quarter of the way round, at (100, 0, 0).
        GameObject* car = Car({100 + c.offset, 0, 0});
        const int index = watch.Add(car->transform(), Body(car), nullptr);
        watch.Sample(0.5, 0.5);
        EXPECT_EQ(watch.car(index).offRoadAtEnd, c.off);
        EXPECT_DOUBLE_EQ(watch.car(index).offRoadSeconds, c.off ? 0.5 : 0);
        world.DestroyImmediate(car);
    }

    // Spells: on 1 s, off 2 s, on 1 s, off 1 s to the end.
    RaceWatch watch(&layout);
    GameObject* car = Car({0, 0, 100});
    const int index = watch.Add(car->transform(), Body(car), nullptr);
    for (int k = 1; k <= 10; ++k) {
        const double now = 0.5 * k;
        const bool off = (now > 1 && now <= 3) || now > 4;
        // Moving round the lap as it goes, so the nearest sample changes too.
        const float a = 0.02f * static_cast<float>(k);
        const float r = off ? 110.0f : 100.0f;
        car->transform().SetPosition({r * std::sin(a), 0, r * std::cos(a)});
        watch.Sample(now, 0.5);
    }
    EXPECT_DOUBLE_EQ(watch.car(index).offRoadSeconds, 3.0);
    EXPECT_DOUBLE_EQ(watch.car(index).longestOffRoadSeconds, 2.0);
    EXPECT_TRUE(watch.car(index).offRoadAtEnd);
}

TEST_F(RaceWatchTest, ARecoveryRecordsTheClosestAnyOtherCarCameUntilItEnds) {
    RaceWatch watch(nullptr);
    GameObject* put = Car({0, 0, 0});
    Velmora::Velmora_Racer_Pro_AI* driver;
    {
        engine::BuildScope scope(world);
        driver = put->AddComponent<Velmora::Velmora_Racer_Pro_AI>();
        driver->SetEnabled(false);
    }
    GameObject* near = Car({8, 0, 0});
    GameObject* far = Car({50, 0, 0});
    const int index = watch.Add(put->transform(), Body(put), driver);
    watch.Add(near->transform(), Body(near), nullptr);
    watch.Add(far->transform(), Body(far), nullptr);
    watch.EveryFrame(0.0);
    EXPECT_TRUE(watch.car(index).recoveryGaps.empty()) << "no recovery yet";

    driver->recoveryCount = 1;  // put back; not ghosted, so the watch ends in the next frame
    watch.EveryFrame(0.1);
    near->transform().SetPosition({3, 0, 0});
    watch.EveryFrame(0.2);
    near->transform().SetPosition({1, 0, 0});  // after the watch ended
    watch.EveryFrame(0.3);
    ASSERT_EQ(watch.car(index).recoveryGaps.size(), 1u);
    EXPECT_NEAR(watch.car(index).recoveryGaps[0], 3, 1e-4f);

    // Put back twice without a frame between: one record each; the last one
    // is closed at the finish.
    driver->recoveryCount = 2;
    watch.EveryFrame(0.4);
    driver->recoveryCount = 3;
    watch.EveryFrame(0.5);
    watch.Finish(0.6);
    ASSERT_EQ(watch.car(index).recoveryGaps.size(), 3u);
    EXPECT_NEAR(watch.car(index).recoveryGaps[1], 1, 1e-4f);
    EXPECT_NEAR(watch.car(index).recoveryGaps[2], 1, 1e-4f);
}

}  // namespace
