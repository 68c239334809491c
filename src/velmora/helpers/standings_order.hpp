#pragma once
// The standings step the race manager runs every frame.

#include "velmora/racer_detail.hpp"

namespace Velmora::Helpers {

/// Re-orders `racers` into standings order and numbers RacerStanding:
///  1. k := the number of records that are finished and not destroyed;
///     when that is every record, nothing changes.
///  2. The first k records stay where they are (the list was in standings
///     order last frame, so these are the finishers in finishing order); the
///     rest are sorted by RacerComparer (least distance left first, NaN first).
///  3. Each record from index k on that is neither finished nor destroyed gets
///     RacerStanding := index + 1; the others keep theirs.
///  4. The whole list is sorted by RacerStanding (stable).
/// A finished racer thus keeps the standing it had the frame before it finished.
void UpdateStandings(RacerList& racers);

}  // namespace Velmora::Helpers
