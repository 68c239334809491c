/*
 * Exercises marker handling on a live engine::World: how whole-number names are parsed and
 * ordered, the starting values and authoring rules of the marker components, and how a waypoint
 * container turns its children into timed spline nodes. MarkerTest supplies the world and collects
 * Warning lines from the log, so a test can check for silence as well as for a message.
 * WaypointContainerTest adds a container whose pointers stay null until Build has run. Its tests
 * then pass the ordered transforms to SetupSplineInterpolator and read mNodes, or step the world
 * with Frame so that component callbacks run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "velmora/helpers/child_transforms.hpp"
#include "velmora/helpers/spline_interpolator.hpp"
#include "velmora/markers/check_point_item.hpp"
#include "velmora/markers/way_point_item.hpp"
#include "velmora/markers/way_point_manager.hpp"

namespace Velmora {
namespace {

using engine::Transform;
using engine::Vec3;

class MarkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Warning) warnings.push_back(line);
        });
    }
    // The log is reached through static calls and outlives the fixture, so the sink has to go
    // here: its lambda holds this, which dangles once the test is over.
    void TearDown() override {
        engine::Log::RemoveSink(sink_);
        engine::Log::SetQuiet(false);
    }

    engine::GameObject* Child(const std::string& name, Transform* parent, Vec3 position = Vec3(0)) {
        auto* go = world.CreateGameObject(name, parent);
        go->transform().SetPosition(position);
        return go;
    }
    static std::vector<std::string> NamesOf(const std::vector<Transform*>& ts) {
        std::vector<std::string> out;
        for (auto* t : ts) out.push_back(t->gameObject().name);
        return out;
    }

    engine::World world;
    // Holds Warning lines only, so an empty list says nothing about errors or other levels.
    std::vector<std::string> warnings;

private:
    int sink_ = 0;
};

TEST_F(MarkerTest, MarkerNumbersAreWholeNumbers) {
    struct Case {
        const char* name;
        std::optional<int> number;
    };
    // Leading zeros stay decimal: "024" is 24, not octal 20. Outer spaces and a sign are accepted,
    // but the rest must be all digits, so "1a" and "WP 3" give nothing. 99999999999 does not fit
    // an int and gives nothing rather than a wrapped value.
    const std::vector<Case> cases = {
        {"0", 0}, {"7", 7}, {"007", 7}, {"024", 24}, {" 12 ", 12}, {"-3", -3}, {"+4", 4},
        {"", std::nullopt}, {"Icon", std::nullopt}, {"1a", std::nullopt}, {"1.5", std::nullopt},
        {"99999999999", std::nullopt}, {"WP 3", std::nullopt},
    };
    // The quotes in the failure text make empty and space-padded names visible.
    for (auto& c : cases) EXPECT_EQ(Helpers::MarkerNumber(c.name), c.number) << '"' << c.name << '"';
}

TEST_F(MarkerTest, DescendantsAreOrderedByTheNumberInTheirNames) {
    auto* root = Child("Waypoints", nullptr);
    // Text order would put "10" before "2" and "010" before "1".
    for (const char* n : {"10", "2", "0", "1"}) Child(n, &root->transform());
    // The group is itself a marker, and its child "3" sorts ahead of it. The result is one flat
    // list ordered by number, not grouped by parent.
    auto* group = Child("5", &root->transform());
    Child("3", &group->transform());  // deeper levels count too
    EXPECT_EQ(NamesOf(Helpers::GetChildTransforms(&root->transform())),
              (std::vector<std::string>{"0", "1", "2", "3", "5", "10"}));

    auto* padded = Child("Points", nullptr);
    for (const char* n : {"010", "002", "000", "001"}) Child(n, &padded->transform());
    EXPECT_EQ(NamesOf(Helpers::GetChildTransforms(&padded->transform())),
              (std::vector<std::string>{"000", "001", "002", "010"}));
    // Warnings pile up over the whole test, so this covers both hierarchies above.
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(Helpers::GetChildTransforms(nullptr).empty());
}

TEST_F(MarkerTest, ANameThatIsNotANumberIsLeftOutWithAWarning) {
    auto* root = Child("SpawnPoints", nullptr);
    Child("1", &root->transform());
    Child("Arrow", &root->transform());
    Child("0", &root->transform());
    EXPECT_EQ(NamesOf(Helpers::GetChildTransforms(&root->transform())), (std::vector<std::string>{"0", "1"}));
    // ASSERT stops the test here, because warnings[0] below would read past the end of an empty
    // list.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "VELMORA WARNING\r\nMarker \"Arrow\" below \"SpawnPoints\" has no whole number as its name and is "
              "left out.");
}

TEST_F(MarkerTest, MarkerDefaults) {
    auto* go = Child("0", nullptr);
    auto* cp = go->AddComponent<CheckPointItem>();
    EXPECT_EQ(cp->ItemType, eCheckpointItemType::Checkpoint);
    EXPECT_EQ(int(eCheckpointItemType::SpeedTrap), 3);
    EXPECT_FLOAT_EQ(cp->ColliRadius, 0.2f);
    auto* wp = go->AddComponent<WayPointItem>();
    EXPECT_EQ(wp->LeftWide, 2);
    EXPECT_EQ(wp->RightWide, 2);
    EXPECT_TRUE(wp->ShowIconGizmo);
    EXPECT_FALSE(cp->CastToCollider(Vec3(0), Vec3(0, -1, 0), 0, 10));
}

TEST_F(MarkerTest, WaypointAuthoringRules) {
    struct Case {
        bool separate;
        float left, right, soft, hard;
        float wantLeft, wantHard;
    };
    const std::vector<Case> cases = {
        {false, 5, 3, 0, 0, 3, 0},     // one width for both sides
        {true, 5, 3, 0, 0, 5, 0},      // separate widths stay
        {true, 5, 3, 60, 65, 5, 70},   // hard braking at least 10 above soft
        {true, 5, 3, 60, 90, 5, 90},   // already above
        {true, 5, 3, -5, 0, 5, 0},     // no soft limit, no rule
    };
    // One component serves all rows, and the rules write their results back into it: the first row
    // leaves LeftWide at 3. Each row therefore has to set all five inputs again.
    auto* go = Child("0", nullptr);
    auto* wp = go->AddComponent<WayPointItem>();
    for (auto& c : cases) {
        wp->SeperatedWiders = c.separate;
        wp->LeftWide = c.left;
        wp->RightWide = c.right;
        wp->SoftBrakeSpeed = c.soft;
        wp->HardBrakeSpeed = c.hard;
        wp->ApplyAuthoringRules();
        EXPECT_EQ(wp->LeftWide, c.wantLeft);
        EXPECT_EQ(wp->HardBrakeSpeed, c.wantHard);
    }
}

class WaypointContainerTest : public MarkerTest {
protected:
    void Build(int count, bool closed) {
        engine::BuildScope build(world);
        container = Child("Waypoints", nullptr);
        manager = container->AddComponent<WayPointManager>();
        manager->CloseSpline = closed;
        interp = container->AddComponent<Helpers::SplineInterpolator>();
        // Created from the highest number down, so creation order is the reverse of the expected
        // order and cannot pass for sorting. Odd waypoints are moved to z = 5: number 3 is at (30,
        // 0, 5), number 4 at (40, 0, 0).
        for (int i = count - 1; i >= 0; --i) {
            auto* wp = Child(std::to_string(i), &container->transform(), Vec3(10.0f * i, 0, i % 2 ? 5.0f : 0.0f));
            wp->AddComponent<WayPointItem>();
        }
    }
    engine::GameObject* container = nullptr;
    WayPointManager* manager = nullptr;
    Helpers::SplineInterpolator* interp = nullptr;
};

TEST_F(WaypointContainerTest, GetTransformsOrdersWaypointsAndSetsTheSoftness) {
    // Twelve waypoints bring in "10" and "11", which text order would place before "2".
    Build(12, false);
    auto ts = manager->GetTransforms();
    ASSERT_EQ(ts.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(ts[i]->gameObject().name, std::to_string(i));
    EXPECT_EQ(manager->SplineSoftnessFactor, 36);
}

TEST_F(WaypointContainerTest, ShowHideChildIconsReachesEveryWaypoint) {
    Build(4, false);
    // Hiding comes first because icons start out shown; showing them first would prove no change.
    manager->ShowHideChildIcons(false);
    for (auto* t : manager->GetTransforms()) EXPECT_FALSE(t->gameObject().GetComponent<WayPointItem>()->ShowIconGizmo);
    manager->ShowHideChildIcons(true);
    for (auto* t : manager->GetTransforms()) EXPECT_TRUE(t->gameObject().GetComponent<WayPointItem>()->ShowIconGizmo);
}

TEST_F(WaypointContainerTest, OpenPathSpreadsWaypointsOverTheDuration) {
    Build(5, false);
    // Five waypoints on an open path leave four gaps, so each step is 8 / 4 = 2.
    manager->Duration = 8;
    manager->SetupSplineInterpolator(*interp, manager->GetTransforms());
    std::vector<float> times;
    for (auto& n : interp->mNodes) times.push_back(n.Time);
    EXPECT_EQ(times, (std::vector<float>{0, 2, 4, 6, 8}));
    EXPECT_EQ(interp->mNodes[3].Point, Vec3(30, 0, 5));
    EXPECT_EQ(interp->mNodes[3].EaseIO, engine::Vec2(0, 1));
    interp->StartInterpolation(nullptr, false, Helpers::eWrapMode::ONCE);
    EXPECT_EQ(interp->GetHermiteAtTime(8), Vec3(40, 0, 0));
}

TEST_F(WaypointContainerTest, ClosedPathOfFourWithDurationTen) {
    Build(4, true);
    manager->SetupSplineInterpolator(*interp, manager->GetTransforms());
    ASSERT_EQ(interp->mEndPointsMode, Helpers::eEndPointsMode::AUTOCLOSED);
    std::vector<float> times;
    for (auto& n : interp->mNodes) times.push_back(n.Time);
    // Closing the path adds a fourth gap, back to waypoint 0, so the step is 10 / 4 = 2.5. The
    // return to waypoint 0 falls at 10, and one extra node at each end repeats its neighbour's
    // time, making seven nodes for four waypoints.
    EXPECT_EQ(times, (std::vector<float>{0, 0, 2.5f, 5, 7.5f, 10, 10}));
    interp->StartInterpolation(nullptr, false, Helpers::eWrapMode::LOOP);
    EXPECT_EQ(interp->GetHermiteAtTime(10), Vec3(0, 0, 0));
    EXPECT_EQ(interp->GetHermiteAtTime(7.5f), Vec3(30, 0, 5));
}

TEST_F(WaypointContainerTest, TooFewWaypointsNeverProduceBadTimes) {
    // A single waypoint on an open path has no gaps, so a step of duration / (count - 1) would
    // divide by zero.
    Build(1, false);
    manager->SetupSplineInterpolator(*interp, manager->GetTransforms());
    ASSERT_EQ(interp->mNodes.size(), 1u);
    EXPECT_EQ(interp->mNodes[0].Time, 0.0f);  // not 0 x infinity
    // The same interpolator is set up again, so the node from the call above must be cleared even
    // though no new one replaces it.
    manager->SetupSplineInterpolator(*interp, {});
    EXPECT_TRUE(interp->mNodes.empty());
    EXPECT_EQ(interp->mState, "Reset");
}

TEST_F(WaypointContainerTest, ContainerIsBackAtTheOriginAfterAPhysicsStep) {
    Build(3, false);
    world.Frame(0.02f);
    container->transform().SetPosition(Vec3(3, -1, 7));
    container->transform().SetRotation(engine::AngleAxis(20, engine::vec3::up));
    world.Frame(0.02f);  // one fixed step
    EXPECT_EQ(container->transform().position(), Vec3(0));
    // A frame too short for a fixed step leaves it where it is.
    container->transform().SetPosition(Vec3(1, 0, 0));
    world.Frame(0.001f);
    EXPECT_EQ(container->transform().position(), Vec3(1, 0, 0));
    world.Frame(0.02f);
    EXPECT_EQ(container->transform().position(), Vec3(0));
}

TEST_F(WaypointContainerTest, StartTakesTheInterpolatorOnItsObject) {
    Build(2, false);
    // Build alone does not fill the reference; it is set during the first frame.
    EXPECT_FALSE(manager->mSplineInterp);
    world.Frame(0.02f);
    EXPECT_EQ(manager->mSplineInterp.Get(), interp);
}

}  // namespace
}  // namespace Velmora
