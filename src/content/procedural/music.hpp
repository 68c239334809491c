#pragma once
// The menu and race music: short arranged loops (pad chords, bass line, drums,
// arpeggio and lead melody) rendered at kRate Hz mono. Each loop ends where it
// starts, so a looping source plays it without a seam.

#include <vector>

namespace content::music {

/// A relaxed loop in C major at 100 beats a minute, 16 bars (38.4 s).
std::vector<float> MenuLoop();
/// A driving loop in A minor at 140 beats a minute, 24 bars (about 41.1 s).
std::vector<float> RaceLoop();

}  // namespace content::music
