/*
 * Checks the racer record's speed figures and comparisons, and the standings update built on the
 * order of the records. Small lists are made by hand, with one-letter names so that an order reads
 * as a string such as "DBCA". UpdateStandings reorders the list in place and writes each new place
 * into the shared records, so its result is also the input of the next call. Several tests rely on
 * that and change a record between two calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "velmora/helpers/racer_comparer.hpp"
#include "velmora/helpers/standings_order.hpp"
#include "velmora/racer_detail.hpp"

namespace Velmora {
namespace {

// NaN compares false with everything, so a plain "less than" would break the strict weak ordering
// that std::sort requires.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A standing of 0 stands for a racer that has not been placed yet.
RacerDetailPtr Racer(const std::string& name, float distance, float standing = 0, bool finished = false) {
    auto r = std::make_shared<Racer_Detail>();
    r->RacerName = name;
    r->RacerDistance = distance;
    r->RacerStanding = standing;
    r->RacerFinished = finished;
    return r;
}

std::string Names(const RacerList& racers) {
    std::string out;
    for (auto& r : racers) out += r->RacerName;
    return out;
}

// Places in list order, not sorted, so a mismatch between position and number shows up.
std::vector<float> Standings(const RacerList& racers) {
    std::vector<float> out;
    for (auto& r : racers) out.push_back(r->RacerStanding);
    return out;
}

// The entry list is optional: absent, present but empty, and filled are three separate states, and
// the first two must both give 0.
TEST(RacerDetail, SpeedFiguresComeFromTheSpeedTrapEntries) {
    Racer_Detail r;
    EXPECT_FALSE(r.RacerSectorSpeedAndTime.has_value());
    EXPECT_EQ(r.RacerHighestSpeed(), 0);
    EXPECT_EQ(r.RacerSumOfSpeeds(), 0);

    r.RacerSectorSpeedAndTime.emplace();  // created but empty
    EXPECT_EQ(r.RacerHighestSpeed(), 0);
    EXPECT_EQ(r.RacerSumOfSpeeds(), 0);

    // The highest of the three is 130 and the sum is 120 + 95 + 130 = 345.
    for (float speed : {120.0f, 95.0f, 130.0f}) r.AddSectorSpeedAndTime({1, 0, speed});
    EXPECT_EQ(r.RacerHighestSpeed(), 130);
    EXPECT_EQ(r.RacerSumOfSpeeds(), 345);
    ASSERT_EQ(r.RacerSectorSpeedAndTime->size(), 3u);
    EXPECT_EQ((*r.RacerSectorSpeedAndTime)[1].SectorSpeed, 95);

    // The highest speed starts from 0, so it is never below it.
    Racer_Detail reversing;
    // No emplace here: adding the first entry creates the list itself.
    reversing.AddSectorSpeedAndTime({1, 0, -12});
    EXPECT_EQ(reversing.RacerHighestSpeed(), 0);
    EXPECT_EQ(reversing.RacerSumOfSpeeds(), -12);
}

TEST(RacerDetail, NewRecordHasItsInitialValues) {
    Racer_Detail r;
    EXPECT_TRUE(r.ID.empty());
    EXPECT_TRUE(r.RacerName.empty());
    EXPECT_EQ(r.RacerDistance, 0);
    EXPECT_EQ(r.RacerLap, 0);
    EXPECT_FALSE(r.RacerFinished || r.IsPlayer || r.RacerDestroyed || r.RacerWrongWay);
    EXPECT_TRUE(r.RacerLapTimes.empty());
    // All four components are zero, which is not the identity rotation.
    EXPECT_EQ(r.RacerRotationOnMap, engine::Quat(0, 0, 0, 0));
}

// The same pairs run through the distance comparisons and the speed sum. NaN comes before even
// -1e30, two NaNs are equal, and so are 0 and -0.
TEST(RacerDetail, ComparisonsOrderAscendingWithNaNFirst) {
    struct Case {
        float a, b;
        int sign;
    };
    const std::vector<Case> cases = {
        {1, 2, -1}, {2, 1, 1}, {3, 3, 0}, {-5, 0, -1}, {kNaN, -1e30f, -1}, {-1e30f, kNaN, 1}, {kNaN, kNaN, 0},
        {0.0f, -0.0f, 0},
    };
    // Only the sign of a comparison counts, so its size is reduced to -1, 0 or 1.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    Helpers::RacerComparer comparer;
    for (auto& c : cases) {
        Racer_Detail a, b;
        a.RacerDistance = c.a;
        b.RacerDistance = c.b;
        // With a single entry the speed sum equals the value under test. The highest speed is
        // tested apart, as it cannot go below 0.
        a.AddSectorSpeedAndTime({1, 0, c.a});
        b.AddSectorSpeedAndTime({1, 0, c.b});
        EXPECT_EQ(sign(a.CompareTo(b)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(sign(comparer.Compare(a, b)), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(sign(a.CompareToSpeedSum(b)), c.sign) << c.a << " vs " << c.b;
    }
    Racer_Detail slow, fast;
    slow.AddSectorSpeedAndTime({1, 0, 100});
    // The first entry, 90, is below the other car's 100; only the maximum of 140 puts this car
    // ahead.
    fast.AddSectorSpeedAndTime({1, 0, 90});
    fast.AddSectorSpeedAndTime({2, 0, 140});
    EXPECT_LT(slow.CompareToHighSpeed(fast), 0);
    EXPECT_GT(fast.CompareToHighSpeed(slow), 0);
}

TEST(RacerDetail, SortingWithNaNDistancesIsSafeAndPutsNaNFirst) {
    // A fixed seed gives the same distances on every run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> dist(-100, 5000);
    RacerList racers;
    // Every fifth index from 0 to 35 gets NaN, eight in all, which must fill places 0 to 7 after
    // sorting.
    for (int i = 0; i < 40; ++i) racers.push_back(Racer(std::to_string(i), i % 5 == 0 ? kNaN : dist(rng)));
    std::sort(racers.begin(), racers.end(), Helpers::RacerComparer{});
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(std::isnan(racers[i]->RacerDistance)) << i;
    // Starts at 9 because the element before index 8 is a NaN, and comparing with it would fail.
    for (size_t i = 9; i < racers.size(); ++i) EXPECT_LE(racers[i - 1]->RacerDistance, racers[i]->RacerDistance);
}

TEST(Standings, RacersStillDrivingAreOrderedByDistanceLeft) {
    // The old standings 1 to 4 have no say among cars still driving: NaN leads, then 100, 200 and
    // 300.
    RacerList racers = {Racer("A", 300, 1), Racer("B", 100, 2), Racer("C", 200, 3), Racer("D", kNaN, 4)};
    Helpers::UpdateStandings(racers);
    EXPECT_EQ(Names(racers), "DBCA");
    EXPECT_EQ(Standings(racers), (std::vector<float>{1, 2, 3, 4}));
}

TEST(Standings, FinishersStayInFrontInFinishingOrder) {
    // A and B finished (A first); their distances are negative and B's is
    // "better", yet finishing order wins. E, still driving, has the least left.
    RacerList racers = {Racer("A", -5, 1, true), Racer("B", -50, 2, true), Racer("C", 400, 3),
                        Racer("D", 800, 4), Racer("E", 10, 5)};
    Helpers::UpdateStandings(racers);
    EXPECT_EQ(Names(racers), "ABECD");
    EXPECT_EQ(Standings(racers), (std::vector<float>{1, 2, 3, 4, 5}));
}

TEST(Standings, AFinisherKeepsTheStandingItHadTheFrameBefore) {
    RacerList racers = {Racer("A", 50, 1), Racer("B", 60, 2), Racer("C", 70, 3)};
    Helpers::UpdateStandings(racers);
    EXPECT_EQ(Names(racers), "ABC");
    // A crosses the line.
    racers[0]->RacerFinished = true;
    racers[0]->RacerDistance = -1;
    // C overtakes B.
    racers[2]->RacerDistance = 20;
    Helpers::UpdateStandings(racers);
    EXPECT_EQ(Names(racers), "ACB");
    EXPECT_EQ(Standings(racers), (std::vector<float>{1, 2, 3}));
    // C finishes second, B last.
    racers[1]->RacerFinished = true;
    // B is flagged while C, in second place, is still driving; B nevertheless stays third.
    Helpers::UpdateStandings(racers);
    EXPECT_EQ(Names(racers), "ACB");
    racers[2]->RacerFinished = true;
    racers[2]->RacerDistance = 500;  // a finished list never changes
    Helpers::UpdateStandings(racers);
    EXPECT_EQ(Names(racers), "ACB");
    EXPECT_EQ(Standings(racers), (std::vector<float>{1, 2, 3}));
}

TEST(Standings, AFinishedRacerThatIsOutIsSortedWithTheRestButNotRenumbered) {
    RacerList racers = {Racer("A", -1, 1, true), Racer("B", 100, 2), Racer("C", 50, 3), Racer("D", 10, 4)};
    // A now leads only because its distance of -1 is the smallest. The others follow with 10, 50
    // and 100 and get places 2 to 4.
    racers[0]->RacerDestroyed = true;
    Helpers::UpdateStandings(racers);
    // A is not counted as finished: the sort runs over all four; A keeps 1.
    EXPECT_EQ(racers[0]->RacerName, "A");
    EXPECT_EQ(racers[0]->RacerStanding, 1);
    EXPECT_EQ(Names(racers), "ADCB");
    EXPECT_EQ(Standings(racers), (std::vector<float>{1, 2, 3, 4}));
}

// The update must move pointers within the one list object; working on a copy of the list or
// records would leave the HUD and tracker with old data.
TEST(Standings, SharedListAndRecordsSeeTheReordering) {
    auto list = std::make_shared<RacerList>(RacerList{Racer("A", 30), Racer("B", 20), Racer("C", 10)});
    RacerListPtr hudView = list;        // a HUD holds the same list object
    RacerDetailPtr trackerOfA = (*list)[0];  // a tracker holds its own record
    Helpers::UpdateStandings(*list);
    EXPECT_EQ(Names(*hudView), "CBA");
    EXPECT_EQ(trackerOfA->RacerStanding, 3);
    // A's 1 now beats C's 10 and B's 20, so A goes from last to first.
    trackerOfA->RacerDistance = 1;
    Helpers::UpdateStandings(*list);
    EXPECT_EQ(Names(*hudView), "ACB");
    EXPECT_EQ(trackerOfA->RacerStanding, 1);
}

TEST(Standings, EmptyAndAllFinishedListsAreLeftAlone) {
    RacerList none;
    Helpers::UpdateStandings(none);
    EXPECT_TRUE(none.empty());
    // Sorting by distance or by standing would put A first, so "BA" proves that nothing was moved.
    RacerList done = {Racer("B", -3, 2, true), Racer("A", -9, 1, true)};
    Helpers::UpdateStandings(done);
    EXPECT_EQ(Names(done), "BA");
}

}  // namespace
}  // namespace Velmora
