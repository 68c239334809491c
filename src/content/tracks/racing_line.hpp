#pragma once
// The racing line's relaxation, TrackLayout::Build's longest step: how the
// line is shaped is told at the top of track_layout.cpp, how it is worked out
// quickly at the top of racing_line.cpp.

#include "content/tracks/track_layout.hpp"

namespace content {

/// Racing line of `t` from its samples: fills t.racingOffset and t.racingLine
/// (one per sample). The curvature along it is left to the caller.
void RelaxRacingLine(TrackLayout& t);

}  // namespace content
