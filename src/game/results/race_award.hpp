#pragma once
// The award of a finished race: prize money by track and place, the race
// score, the points of the place, the track's best position, score and
// points, and whether the new points total opens another track. One function
// for every caller: the results screen in the game and korvanta-sim's
// headless races, so a finish changes the save the same way wherever it was
// driven.
//
// AwardRaceResult applies the award to MainVariables and saves
// (MainVariables::writeMemory, which also reports the scores when signed in).

#include <vector>

namespace game {

/// What one finish gave. Money, totals and records are the values after the award.
struct RaceAward {
    int track = 0;                 ///< 1..9
    int position = 0;              ///< 1..8
    /// False when track or position is outside the tables: nothing was awarded or saved.
    bool awarded = false;
    int prize = 0;                 ///< money won: moneyBonusArray[track - 1][position - 1]
    int score = 0;                 ///< prize + 15 × track
    int points = 0;                ///< points of the place, pointBonusArray[position - 1]
    bool newBestScore = false;     ///< scoreArray[track - 1] rose to score
    bool newBestPosition = false;  ///< positionArray[track - 1] became position
    bool newBestPoints = false;    ///< pointArray[track - 1] rose to points
    int oldPointsTotal = 0;        ///< sum of pointArray before
    int newPointsTotal = 0;        ///< sum of pointArray after
    /// The new total meets more track thresholds than the old one.
    bool trackUnlocked = false;
    int money = 0;                 ///< the player's money after
    int bestPosition = -1;         ///< positionArray[track - 1] after
    int bestScore = 0;             ///< scoreArray[track - 1] after
    int bestPoints = 0;            ///< pointArray[track - 1] after
};

/// Awards finishing `position` on `track` and saves. A track outside 1..9 or
/// a position outside 1..8 awards nothing and writes nothing (logged as an
/// error); the result then has `awarded` false and zeros.
RaceAward AwardRaceResult(int track, int position);

/// The award as AwardRaceResult computes it, with `oldPointArray` the points
/// per track before it (the results screen keeps its own copy).
RaceAward AwardRaceResult(int track, int position, const std::vector<int>& oldPointArray);

/// "st", "nd", "rd" for 1, 2, 3; "th" for any other value.
const char* PlaceSuffix(int position);

}  // namespace game
