#include "game/results/race_award.hpp"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/log.hpp"
#include "game/progress/main_variables.hpp"

namespace game {

namespace {

/// Score of a race: its prize plus this much per track number.
constexpr int kScorePerTrackNumber = 15;

/// `money` + `prize`, held at the largest int (a save edited by hand cannot overflow it).
int AddMoney(int money, int prize) {
    return static_cast<int>(std::min<long long>(static_cast<long long>(money) + prize, INT_MAX));
}

}  // namespace

const char* PlaceSuffix(int position) {
    switch (position) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

RaceAward AwardRaceResult(int track, int position) {
    return AwardRaceResult(track, position, MainVariables::pointArray);
}

RaceAward AwardRaceResult(int track, int position, const std::vector<int>& oldPointArray) {
    using MV = MainVariables;
    RaceAward a;
    a.track = track;
    a.position = position;
    if (track < 1 || track > MV::kTrackCount || position < 1 || position > MV::kPositionCount) {
        engine::Log::Error("RaceResults: no award for position " + std::to_string(position) + " on track " +
                           std::to_string(track) + " (tracks 1-9, positions 1-8)");
        a.money = MV::money;
        return a;
    }
    const int t = track - 1;
    const int p = position - 1;
    a.awarded = true;

    // Prize and score: the best score of the track is kept.
    a.prize = MV::moneyBonusArray[t][p];
    a.score = a.prize + kScorePerTrackNumber * track;
    if (MV::scoreArray[t] < a.score) {
        MV::scoreArray[t] = a.score;
        a.newBestScore = true;
    }
    MV::money = AddMoney(MV::money, a.prize);

    // Best position: lower is better; -1 means never finished here.
    if (position < MV::positionArray[t] || MV::positionArray[t] == -1) {
        MV::positionArray[t] = position;
        a.newBestPosition = true;
    }

    // Points: only a better place raises the track's points, and only then can
    // the total open a track.
    a.points = MV::pointBonusArray[p];
    a.oldPointsTotal = MV::SaturatingSum(oldPointArray);
    if (a.points > MV::pointArray[t]) {
        MV::pointArray[t] = a.points;
        a.newBestPoints = true;
        a.newPointsTotal = MV::PointsTotal();
        a.trackUnlocked = MV::UnlockedTrackCount(a.newPointsTotal) > MV::UnlockedTrackCount(a.oldPointsTotal);
    } else {
        a.newPointsTotal = MV::PointsTotal();
    }

    MV::writeMemory();

    a.money = MV::money;
    a.bestPosition = MV::positionArray[t];
    a.bestScore = MV::scoreArray[t];
    a.bestPoints = MV::pointArray[t];
    return a;
}

}  // namespace game
