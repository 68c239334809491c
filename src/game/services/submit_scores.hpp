#pragma once
// Reporting to the game services after every save while signed in: the
// leaderboard score (the sum of the best scores of all tracks), one daily
// step for the 3-, 7- and 14-day achievements on the first save of a day of
// the year, and every achievement whose condition the saved state meets
// (reported again at every save; the service keeps them once). Every result
// of the service is ignored: an achievement missed now is reported again at
// the next save.

#include <functional>

namespace game {

/// Reports as described above; MainVariables::writeMemory calls it (through
/// its hook) only while signed in. Does nothing without a services provider.
void SubmitScores();
/// Makes MainVariables::SubmitScores call SubmitScores.
void InstallScoreSubmission();
/// The day of the year, 1..366, local time (tests replace it; empty restores the clock).
void SetDayOfYearSource(std::function<int()> source);
int DayOfYear();

}  // namespace game
