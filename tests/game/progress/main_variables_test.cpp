/*
 * Exercises the static game state against the preference store. readMemory loads the store into
 * memory, writeMemory saves it, and eraseMemory puts progress back to its defaults in both, except
 * that some fields in memory keep their values. ResetForTests leaves the stored values alone, so
 * calling it before readMemory imitates a new launch. The remaining tests cover the prize table
 * and how the sum of the points decides which tracks are open.
 */
#include <limits>
#include <string>
#include <vector>

#include "game/progress/int_array_prefs.hpp"
#include "progress_fixture.hpp"

namespace game::test {
namespace {

using engine::LogLevel;
using engine::Prefs;
using MV = MainVariables;

TEST_F(ProgressTest, FirstLaunchWithAnEmptyStore) {
    MV::readMemory();
    EXPECT_EQ(MV::money, 0);
    EXPECT_FALSE(MV::car2unlocked);
    EXPECT_FALSE(MV::car3unlocked);
    EXPECT_EQ(MV::positionArray, std::vector<int>(9, -1));
    EXPECT_EQ(MV::pointArray, std::vector<int>(9, 0));
    EXPECT_EQ(MV::scoreArray, std::vector<int>(9, 0));
    EXPECT_TRUE(MV::IsTrackUnlocked(1));
    // With a total of 0 just the first track is open, as the next threshold is 2.
    for (int t = 2; t <= 9; ++t) EXPECT_FALSE(MV::IsTrackUnlocked(t)) << t;
    EXPECT_TRUE(MV::skana);
    EXPECT_EQ(MV::accSteering, 1);
    EXPECT_TRUE(MV::standartView);
    EXPECT_EQ(MV::showCar, 1);
    EXPECT_EQ(MV::selectedTrack, 1);
    EXPECT_EQ(MV::selectedCar, 1);
    EXPECT_EQ(MV::firstP, 0);
    // Reading never writes.
    for (const char* key : {"firstplay", "money", "Points", "Positions", "Scores", "skanaOff"})
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    // Missing keys are the normal first launch, so they must not be logged as errors.
    EXPECT_TRUE(lines.empty());
}

TEST_F(ProgressTest, ResetForTestsRestoresEveryInitialValue) {
    // The fields are moved away from their initial values so that one forgotten by ResetForTests
    // shows up below. A new field needs a line here and a check after the reset.
    MV::skana = MV::sakumaMuzons = MV::standartView = MV::tiltControl = MV::firstMenuScreen = false;
    MV::car2unlocked = MV::car3unlocked = MV::movingCamera = MV::carSelected = MV::raceFinished = true;
    MV::resetCar = MV::playServicesLoggedIn = true;
    MV::firstP = MV::selectedCar = MV::money = MV::accSteering = MV::showCar = MV::selectedTrack = 9;
    MV::car1price = MV::car2price = 1;
    // Two arrays also get a wrong length, so the reset has to restore their size and not just
    // overwrite elements.
    MV::pointArray = {1};
    MV::positionArray.clear();
    MV::scoreArray[3] = 5;
    MV::defaultPointArray[0] = 4;
    MV::defaultPositionArray[8] = 4;
    MV::pointBonusArray[0] = 0;
    MV::unlockArray[8] = 0;
    MV::moneyBonusArray[8][0] = 0;

    MV::ResetForTests();
    EXPECT_TRUE(MV::skana && MV::sakumaMuzons && MV::standartView && MV::tiltControl && MV::firstMenuScreen);
    EXPECT_FALSE(MV::car2unlocked || MV::car3unlocked || MV::movingCamera || MV::carSelected ||
                 MV::raceFinished || MV::resetCar || MV::playServicesLoggedIn);
    EXPECT_EQ(MV::firstP, 0);
    EXPECT_EQ(MV::selectedCar, 1);
    EXPECT_EQ(MV::money, 0);
    EXPECT_EQ(MV::accSteering, 1);
    EXPECT_EQ(MV::showCar, 1);
    EXPECT_EQ(MV::selectedTrack, 1);
    EXPECT_EQ(MV::car1price, 7000);
    EXPECT_EQ(MV::car2price, 20000);
    EXPECT_EQ(MV::pointArray, std::vector<int>(9, 0));
    EXPECT_EQ(MV::positionArray, std::vector<int>(9, -1));
    EXPECT_EQ(MV::scoreArray, std::vector<int>(9, 0));
    EXPECT_EQ(MV::defaultPointArray, std::vector<int>(9, 0));
    EXPECT_EQ(MV::defaultPositionArray, std::vector<int>(9, -1));
    EXPECT_EQ(MV::pointBonusArray, (std::array<int, 8>{10, 5, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(MV::unlockArray, (std::array<int, 9>{0, 2, 4, 9, 14, 22, 30, 45, 80}));
    EXPECT_EQ(MV::moneyBonusArray[8], (std::array<int, 8>{2000, 1000, 500, 200, 100, 70, 60, 30}));
}

TEST_F(ProgressTest, PrizeTableComesInTrackPairs) {
    // Rows are indexed by track - 1, so this compares tracks 1 and 2, 3 and 4, 5 and 6, 7 and 8.
    // Track 9 has a row of its own.
    for (int track = 1; track <= 7; track += 2)
        EXPECT_EQ(MV::moneyBonusArray[track - 1], MV::moneyBonusArray[track]) << track;
    for (int track = 1; track <= 4; ++track) EXPECT_EQ(MV::moneyBonusArray[track - 1][2], 300) << track;
    EXPECT_EQ(MV::moneyBonusArray[0][0], 1000);
    EXPECT_EQ(MV::moneyBonusArray[2][7], 20);
    EXPECT_EQ(MV::moneyBonusArray[4][4], 80);
    EXPECT_EQ(MV::moneyBonusArray[6][3], 160);
}

TEST_F(ProgressTest, CarKeyOwnsOnlyWhenItHoldsExactlyOne) {
    const std::vector<std::pair<int, bool>> cases = {{0, false}, {1, true}, {2, false}, {-1, false}};
    for (auto [stored, owned] : cases) {
        Prefs::SetInt("car2unlocked", stored);
        Prefs::SetInt("car3unlocked", stored);
        // Memory starts at the opposite value, so the load must be able to set these flags to
        // false as well as to true. The sound and view flags behave differently and are only ever
        // turned off by a load.
        MV::car2unlocked = MV::car3unlocked = !owned;
        MV::readMemory();
        EXPECT_EQ(MV::car2unlocked, owned) << stored;
        EXPECT_EQ(MV::car3unlocked, owned) << stored;
    }
}

TEST_F(ProgressTest, WriteLeavesTheKeyOfACarNotOwnedUntouched) {
    Prefs::SetInt("car2unlocked", 0);
    MV::car2unlocked = false;
    MV::writeMemory();
    // The fallback 99 tells a stored 0 apart from a missing key.
    EXPECT_EQ(Prefs::GetInt("car2unlocked", 99), 0);
    EXPECT_FALSE(Prefs::HasKey("car3unlocked"));

    // A 2 does not count as owned when read, yet saving leaves it in place; the key is overwritten
    // with 1 only once the car is owned in memory.
    Prefs::SetInt("car3unlocked", 2);
    MV::writeMemory();
    EXPECT_EQ(Prefs::GetInt("car3unlocked"), 2);

    MV::car3unlocked = true;
    MV::writeMemory();
    EXPECT_EQ(Prefs::GetInt("car3unlocked"), 1);
}

TEST_F(ProgressTest, WriteThenReadRestoresThePersistentFields) {
    // The values set here differ from the initial ones, so a load that did nothing could not pass.
    MV::firstP = 1;
    MV::skana = false;
    MV::car2unlocked = true;
    MV::standartView = false;
    MV::showCar = 2;
    MV::selectedTrack = 4;
    MV::money = 12345;
    MV::accSteering = 2;
    MV::pointArray = {10, 5, 2, 0, 0, 0, 0, 0, 0};
    MV::positionArray = {1, 2, 3, -1, -1, -1, -1, -1, 8};
    MV::scoreArray = {1015, 530, 345, 0, 0, 0, 0, 0, 0};
    MV::selectedCar = 3;  // not stored
    MV::writeMemory();
    // Both keys store the opposite of the field: skana false is saved as skanaOff 1, and
    // standartView false as haubaView 1.
    EXPECT_EQ(Prefs::GetInt("skanaOff"), 1);
    EXPECT_EQ(Prefs::GetInt("haubaView"), 1);

    // Memory is back at its defaults here, so whatever returns after the load must have come from
    // the store.
    MV::ResetForTests();
    MV::readMemory();
    EXPECT_EQ(MV::firstP, 1);
    EXPECT_FALSE(MV::skana);
    EXPECT_TRUE(MV::car2unlocked);
    EXPECT_FALSE(MV::car3unlocked);
    EXPECT_FALSE(MV::standartView);
    EXPECT_EQ(MV::showCar, 2);
    EXPECT_EQ(MV::selectedTrack, 4);
    EXPECT_EQ(MV::money, 12345);
    EXPECT_EQ(MV::accSteering, 2);
    EXPECT_EQ(MV::pointArray, (std::vector<int>{10, 5, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(MV::positionArray, (std::vector<int>{1, 2, 3, -1, -1, -1, -1, -1, 8}));
    EXPECT_EQ(MV::scoreArray, (std::vector<int>{1015, 530, 345, 0, 0, 0, 0, 0, 0}));
    // The 3 chosen before saving is lost, because the selected car starts at 1 on each launch.
    EXPECT_EQ(MV::selectedCar, 1);
}

TEST_F(ProgressTest, WriteStoresTheDefaultArraysAsTheirExactTexts) {
    MV::writeMemory();
    // Comparing the literal text pins the byte layout. A change made to both writing and reading
    // would still pass a round trip, but not this.
    EXPECT_EQ(Prefs::GetString("Points"), "AQ" + std::string(48, 'A') + "==");
    EXPECT_EQ(Prefs::GetString("Scores"), "AQ" + std::string(48, 'A') + "==");
    EXPECT_EQ(Prefs::GetString("Positions"), "Af" + std::string(47, '/') + "w==");
}

TEST_F(ProgressTest, SoundAndViewOnlyTurnOffOnLoad) {
    int pauses = 0;
    // Loading may only ask for a pause; a call that resumes the audio fails the test.
    MV::SetAudioPauseHook([&](bool paused) {
        EXPECT_TRUE(paused);
        ++pauses;
    });
    // Stored "on" does not switch a sound that is off in memory back on.
    MV::skana = false;
    MV::standartView = false;
    Prefs::SetInt("skanaOff", 0);
    Prefs::SetInt("haubaView", 0);
    MV::readMemory();
    EXPECT_FALSE(MV::skana);
    EXPECT_FALSE(MV::standartView);
    // The sound was already off in memory, so nothing changed and the hook stays silent.
    EXPECT_EQ(pauses, 0);

    MV::skana = true;
    MV::standartView = true;
    Prefs::SetInt("skanaOff", 1);
    Prefs::SetInt("haubaView", 1);
    MV::readMemory();
    EXPECT_FALSE(MV::skana);
    EXPECT_FALSE(MV::standartView);
    // Just one call is expected: the sound going off pauses the audio, while the view change has
    // no part in it.
    EXPECT_EQ(pauses, 1);
}

TEST_F(ProgressTest, ScoresAreSubmittedOnlyWhenSignedIn) {
    int submitted = 0;
    MV::SetSubmitScoresHook([&] {
        // The state is already stored when scores go out.
        EXPECT_EQ(Prefs::GetInt("money"), 500);
        ++submitted;
    });
    // The hook above compares the stored money with this amount, so it must be set before the
    // first write.
    MV::money = 500;
    MV::writeMemory();
    EXPECT_EQ(submitted, 0);
    MV::playServicesLoggedIn = true;
    MV::writeMemory();
    EXPECT_EQ(submitted, 1);
    // The test has signed in by now, yet erasing progress must not send scores.
    MV::eraseMemory();
    EXPECT_EQ(submitted, 1);
}

TEST_F(ProgressTest, EraseWhileTheSoundIsOff) {
    int pauses = 0;
    // Counts calls of either kind, so neither a pause nor a resume may happen while erasing.
    MV::SetAudioPauseHook([&](bool) { ++pauses; });
    MV::firstP = 1;
    MV::skana = false;
    MV::car2unlocked = MV::car3unlocked = true;
    MV::standartView = false;
    MV::money = 900;
    MV::accSteering = 0;
    MV::showCar = 3;
    MV::selectedTrack = 7;
    MV::pointArray.assign(9, 10);
    MV::positionArray.assign(9, 1);
    MV::scoreArray.assign(9, 1000);
    // Saves the altered state first, so the erase has real stored values to replace.
    MV::writeMemory();

    MV::eraseMemory();
    // The store says sound on; memory keeps it off (and the audio paused) until the next launch.
    EXPECT_EQ(Prefs::GetInt("skanaOff", 9), 0);
    EXPECT_FALSE(MV::skana);
    EXPECT_EQ(Prefs::GetInt("firstplay", 9), 0);
    // The first-play flag is split like the sound: the store goes back to 0 while memory keeps 1
    // for the running session.
    EXPECT_EQ(MV::firstP, 1);
    EXPECT_EQ(pauses, 0);

    EXPECT_FALSE(MV::car2unlocked || MV::car3unlocked);
    EXPECT_TRUE(MV::standartView);
    EXPECT_EQ(MV::money, 0);
    EXPECT_EQ(MV::accSteering, 1);
    EXPECT_EQ(MV::showCar, 1);
    EXPECT_EQ(MV::selectedTrack, 1);
    EXPECT_EQ(MV::pointArray, std::vector<int>(9, 0));
    EXPECT_EQ(MV::positionArray, std::vector<int>(9, -1));
    EXPECT_EQ(MV::scoreArray, std::vector<int>(9, 0));
    // Erasing writes defaults rather than removing keys. The car keys matter most: writeMemory
    // skips cars that are not owned, so their old 1 would survive if erasing relied on it alone,
    // and the cars would be owned again at the next load.
    for (auto [key, value] : std::vector<std::pair<const char*, int>>{
             {"car2unlocked", 0}, {"car3unlocked", 0}, {"money", 0}, {"accSteering", 1},
             {"showCar", 1}, {"selectedTrack", 1}, {"haubaView", 0}, {"Played", 0}}) {
        ASSERT_TRUE(Prefs::HasKey(key)) << key;
        EXPECT_EQ(Prefs::GetInt(key, 99), value) << key;
    }
    EXPECT_EQ(Prefs::GetString("Points"), IntArrayPrefs::Encode(std::vector<int>(9, 0)));
    EXPECT_EQ(Prefs::GetString("Positions"), IntArrayPrefs::Encode(std::vector<int>(9, -1)));
    EXPECT_EQ(Prefs::GetString("Scores"), IntArrayPrefs::Encode(std::vector<int>(9, 0)));

    // The next launch reads the sound as on again.
    MV::ResetForTests();
    // The reset sets skana to true and the stored skanaOff of 0 leaves it so; no pause is
    // requested.
    MV::readMemory();
    EXPECT_TRUE(MV::skana);
    EXPECT_EQ(pauses, 0);
}

TEST_F(ProgressTest, BadStoredArraysReadAsTheirDefaults) {
    const std::string points = "not base64!";
    // This text decodes without error but has the wrong length, a check made by readMemory and not
    // by the array reader.
    const std::string positions = IntArrayPrefs::Encode({1, 2, 3, 4, 5});                    // 5 entries
    // The first two characters hold the marker byte and the upper half of the next byte. That half
    // is 0 for the value 7, so setting both to 'A' changes only the marker, from 1 to 0, and keeps
    // the length valid.
    std::string scores = IntArrayPrefs::Encode(std::vector<int>(9, 7));
    scores[1] = 'A';  // marker byte 0 instead of 1: "Ag..." -> 0x00 ...
    scores[0] = 'A';
    Prefs::SetString("Points", points);
    Prefs::SetString("Positions", positions);
    Prefs::SetString("Scores", scores);
    // Non-default points in memory show that a failed load replaces the array instead of leaving
    // the old one.
    MV::pointArray.assign(9, 10);

    MV::readMemory();
    EXPECT_EQ(MV::pointArray, std::vector<int>(9, 0));
    EXPECT_EQ(MV::positionArray, std::vector<int>(9, -1));
    EXPECT_EQ(MV::scoreArray, std::vector<int>(9, 0));
    // Damage is reported in two steps. The array reader logs an error and returns an empty array,
    // then readMemory finds 0 entries instead of 9 and logs the warning, so Points yields both
    // lines.
    EXPECT_TRUE(Logged(LogLevel::Error, "Corrupt preference file for Points"));
    EXPECT_TRUE(Logged(LogLevel::Error, "Scores is not a Int32 array"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "progress: \"Positions\" holds 5 entries instead of 9; using the defaults"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "progress: \"Points\" holds 0 entries instead of 9; using the defaults"));
    // The stored values stay until the next write.
    EXPECT_EQ(Prefs::GetString("Points"), points);
    EXPECT_EQ(Prefs::GetString("Positions"), positions);
    EXPECT_EQ(Prefs::GetString("Scores"), scores);
    // Every track index is safe to read.
    EXPECT_EQ(MV::positionArray.at(8), -1);
}

TEST_F(ProgressTest, AnArrayStoredUnderAnotherKindReadsAsTheDefault) {
    // An integer sits under a key that is expected to hold text; the load falls back to nine
    // zeros.
    Prefs::SetInt("Points", 5);
    MV::readMemory();
    EXPECT_EQ(MV::pointArray, std::vector<int>(9, 0));
}

TEST_F(ProgressTest, ATotalEqualToAThresholdUnlocksThatTrack) {
    // Reaching a threshold is enough: 8 points open 3 tracks and 9 open the fourth, 79 open 8 and
    // 80 open all 9. The highest total listed, 90, is nine tracks at the top bonus of 10.
    const std::vector<std::pair<int, int>> totals = {
        {0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {8, 3}, {9, 4}, {14, 5}, {22, 6}, {30, 7}, {45, 8}, {79, 8}, {80, 9}, {90, 9}};
    for (auto [total, count] : totals) EXPECT_EQ(MV::UnlockedTrackCount(total), count) << total;

    MV::pointArray = {2, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(MV::PointsTotal(), 2);
    EXPECT_TRUE(MV::IsTrackUnlocked(2));
    EXPECT_FALSE(MV::IsTrackUnlocked(3));
    // Track numbers run from 1 to 9; anything outside is reported as locked, so callers need no
    // range check of their own.
    EXPECT_FALSE(MV::IsTrackUnlocked(0));
    EXPECT_FALSE(MV::IsTrackUnlocked(10));
}

TEST_F(ProgressTest, HugeSavedPointsNeitherOverflowTheTotalNorLockTracks) {
    const int big = std::numeric_limits<int>::max();
    // Nine times the largest int does not fit in an int, so the total has to stop at the limit.
    Prefs::SetString("Points", IntArrayPrefs::Encode(std::vector<int>(9, big)));
    MV::readMemory();
    EXPECT_EQ(MV::PointsTotal(), big);
    EXPECT_TRUE(MV::IsTrackUnlocked(9));
    EXPECT_EQ(MV::SaturatingSum(std::vector<int>(9, std::numeric_limits<int>::min())), std::numeric_limits<int>::min());
    // The limit applies to the final sum, not to each step. Clamping on the way would turn big + 1
    // into big and then give big - 1.
    EXPECT_EQ(MV::SaturatingSum({big, 1, -1}), big);
}

TEST_F(ProgressTest, NegativeSavedPointsNeverLockTheFirstTrack) {
    // A save edited by hand (or damaged) with points below zero: the total is
    // negative, yet track 1 is always open, so the game can still be played.
    Prefs::SetString("Points", IntArrayPrefs::Encode({10, 5, 2, 0, 0, 0, 0, 0, -40}));
    MV::readMemory();
    // 10 + 5 + 2 - 40 = -23, which is below the threshold of 0 listed for track 1, so that track
    // cannot depend on the comparison alone.
    EXPECT_EQ(MV::PointsTotal(), -23);
    EXPECT_TRUE(MV::IsTrackUnlocked(1));
    EXPECT_FALSE(MV::IsTrackUnlocked(2));
    EXPECT_EQ(MV::UnlockedTrackCount(MV::PointsTotal()), 1);
    EXPECT_EQ(MV::UnlockedTrackCount(std::numeric_limits<int>::min()), 1);
}

}  // namespace
}  // namespace game::test
