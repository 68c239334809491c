// The award of a finish: the worked example of a first win, places without
// points, a second place on a won track, unlock thresholds crossed once and
// not at all, the saved values, and places or tracks outside the tables.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/prefs.hpp"
#include "game/progress/int_array_prefs.hpp"
#include "game/progress/main_variables.hpp"
#include "game/progress/progress_fixture.hpp"
#include "game/results/race_award.hpp"

namespace game {
namespace {

using MV = MainVariables;

// Drives AwardRaceResult(track, position) and checks its three outcomes: the returned RaceAward,
// the static money and per-track arrays in MainVariables, and the values saved in preferences.
// Tracks count from 1 in the call but from 0 in the arrays, so track 3 is index 2. The state is
// static, so several calls within one test build on each other, and the tests use that to check
// that records improve while money adds up. ProgressTest supplies the state each test starts from.
class RaceAwardTest : public test::ProgressTest {};

TEST_F(RaceAwardTest, AFirstWinOnTrackOneFromAFreshStateIsTheWorkedExample) {
    const RaceAward a = AwardRaceResult(1, 1);
    EXPECT_TRUE(a.awarded);
    EXPECT_EQ(a.prize, 1000);
    // The score is the prize plus 15 times the track number: 1000 + 15 * 1 = 1015.
    EXPECT_EQ(a.score, 1015);
    EXPECT_EQ(a.points, 10);
    EXPECT_EQ(a.oldPointsTotal, 0);
    EXPECT_EQ(a.newPointsTotal, 10);
    // Going from 0 to 10 points passes the thresholds 2, 4 and 9, so tracks open with this first
    // win.
    EXPECT_TRUE(a.trackUnlocked);
    EXPECT_EQ(MV::money, 1000);
    EXPECT_EQ(MV::scoreArray[0], 1015);
    EXPECT_EQ(MV::positionArray[0], 1);
    EXPECT_EQ(MV::pointArray[0], 10);
    // Saved at once.
    EXPECT_EQ(engine::Prefs::GetInt("money"), 1000);
    EXPECT_EQ(IntArrayPrefs::GetIntArray("Points"), (std::vector<int>{10, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Each saved list holds nine entries, one per track. A track without a finish keeps position
    // -1, while its points and score stay 0.
    EXPECT_EQ(IntArrayPrefs::GetIntArray("Positions"), (std::vector<int>{1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(IntArrayPrefs::GetIntArray("Scores"), (std::vector<int>{1015, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(RaceAwardTest, FourthToEighthPayTheirColumnButNoPoints) {
    struct Row {
        int track, position, prize;
    };
    // The prize depends on the track as well as the place: seventh on track 7 pays 50, more than
    // sixth on track 4 with 40.
    for (const Row& r : {Row{1, 4, 100}, Row{2, 5, 50}, Row{4, 6, 40}, Row{7, 7, 50}, Row{9, 8, 30}}) {
        SCOPED_TRACE(testing::Message() << "track " << r.track << ", place " << r.position);
        // Without the reset the static money would run on from row to row, and the second row
        // would see 150 instead of 50.
        MV::ResetForTests();
        const RaceAward a = AwardRaceResult(r.track, r.position);
        EXPECT_EQ(a.prize, r.prize);
        EXPECT_EQ(a.points, 0);
        EXPECT_EQ(a.score, r.prize + 15 * r.track);
        EXPECT_FALSE(a.trackUnlocked);
        EXPECT_EQ(MV::money, r.prize);
        // A stored -1 means no finish yet, so even eighth place replaces it. Compared as a plain
        // number, -1 would look better than any real place.
        EXPECT_EQ(MV::positionArray[r.track - 1], r.position) << "first finish there";
        EXPECT_EQ(MV::scoreArray[r.track - 1], r.prize + 15 * r.track);
        EXPECT_EQ(MV::pointArray, std::vector<int>(9, 0));
    }
}

TEST_F(RaceAwardTest, SecondOnAWonTrackPaysButKeepsTheBetterRecords) {
    // Sets the records to beat: score 1015, 10 points, place 1 and 1000 in money.
    AwardRaceResult(1, 1);
    const RaceAward a = AwardRaceResult(1, 2);
    EXPECT_EQ(a.prize, 500);
    EXPECT_EQ(MV::money, 1500);
    // 500 + 15 * 1 = 515, below the stored 1015, so the returned score and the stored record
    // differ from here on.
    EXPECT_EQ(a.score, 515);
    EXPECT_FALSE(a.newBestScore);
    EXPECT_EQ(MV::scoreArray[0], 1015);
    EXPECT_EQ(a.points, 5) << "the points line shows this finish's points";
    EXPECT_EQ(MV::pointArray[0], 10);
    EXPECT_FALSE(a.newBestPosition);
    EXPECT_EQ(MV::positionArray[0], 1);
    EXPECT_FALSE(a.trackUnlocked);
}

TEST_F(RaceAwardTest, ABetterPlaceRaisesScoreAndPositionOfItsTrackOnly) {
    AwardRaceResult(3, 6);
    const RaceAward a = AwardRaceResult(3, 3);
    EXPECT_TRUE(a.newBestScore);
    EXPECT_TRUE(a.newBestPosition);
    // Sixth place gave 40 + 45 = 85, and third now gives 345. The higher score replaces the lower
    // one; the two are not added.
    EXPECT_EQ(MV::scoreArray[2], 300 + 45);
    EXPECT_EQ(MV::positionArray[2], 3);
    EXPECT_EQ(MV::pointArray[2], 2);
    EXPECT_EQ(MV::positionArray[1], -1);
    // Money, unlike the records, adds up over finishes on the same track.
    EXPECT_EQ(MV::money, 40 + 300);
}

TEST_F(RaceAwardTest, TheNoticeComesOnceWhenAThresholdIsCrossed) {
    AwardRaceResult(1, 1);  // total 10: thresholds 0, 2, 4 and 9 met
    // Third place brings 2 points, so the total goes from 10 to 12.
    const RaceAward third = AwardRaceResult(2, 3);
    EXPECT_EQ(third.newPointsTotal, 12);
    EXPECT_FALSE(third.trackUnlocked) << "12 meets no new threshold";
    // The 5 points for second replace the 2 for third on the same track, so the total is 10 + 5 =
    // 15, not 17.
    const RaceAward second = AwardRaceResult(2, 2);
    EXPECT_EQ(second.oldPointsTotal, 12);
    EXPECT_EQ(second.newPointsTotal, 15);
    EXPECT_TRUE(second.trackUnlocked) << "15 crosses 14";
    const RaceAward again = AwardRaceResult(2, 2);
    EXPECT_FALSE(again.trackUnlocked) << "the same points again cross nothing";
}

TEST_F(RaceAwardTest, TwoThresholdsAtOnceAreOneNotice) {
    // 20 points on tracks 1 and 2; a win on track 3 takes the total from 20 to 30: 22 and 30 at once.
    MV::pointArray = {10, 10, 0, 0, 0, 0, 0, 0, 0};
    const RaceAward a = AwardRaceResult(3, 1);
    // The unlocked count rises by two here, yet the award carries one flag, so a caller that needs
    // the number must take this difference itself.
    EXPECT_EQ(MV::UnlockedTrackCount(a.newPointsTotal) - MV::UnlockedTrackCount(a.oldPointsTotal), 2);
    EXPECT_TRUE(a.trackUnlocked);
}

TEST_F(RaceAwardTest, APlaceOrTrackOutsideTheTablesAwardsAndSavesNothing) {
    struct Row {
        int track, position;
    };
    // The rows go just past each end of both ranges, then below both at once. Track 0 would turn
    // into array index -1 if it were not turned away first.
    for (const Row& r : {Row{1, 0}, Row{1, 9}, Row{0, 1}, Row{10, 2}, Row{-1, -1}}) {
        SCOPED_TRACE(testing::Message() << "track " << r.track << ", place " << r.position);
        const RaceAward a = AwardRaceResult(r.track, r.position);
        EXPECT_FALSE(a.awarded);
        EXPECT_EQ(a.prize, 0);
        EXPECT_EQ(MV::money, 0);
        EXPECT_EQ(MV::positionArray, std::vector<int>(9, -1));
        // There is no reset between rows, so the state checks of a later row also cover the rows
        // before it.
        EXPECT_FALSE(engine::Prefs::HasKey("money"));
    }
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "RaceResults: no award for position 9 on track 1 (tracks 1-9, positions 1-8)"));
}

TEST(PlaceSuffixTest, FirstSecondThirdAndTheRest) {
    const char* expected[] = {"th", "st", "nd", "rd", "th", "th", "th", "th", "th"};
    // Place 0 is not a real finish and takes the general ending, as do places 4 to 8.
    for (int p = 0; p <= 8; ++p) EXPECT_STREQ(PlaceSuffix(p), expected[p]) << p;
    EXPECT_STREQ(PlaceSuffix(11), "th");
}

}  // namespace
}  // namespace game
