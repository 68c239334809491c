#pragma once
// The nine tracks' layouts, built once per process and shared (the track
// scenes, the track pictures, the headless races).

#include <memory>

namespace content {

class TrackLayout;

/// The layout of track 1..9, built once per process and shared; null (logged)
/// when the track file is missing or cannot make a road. The layout checks'
/// findings are logged as warnings when it is built.
std::shared_ptr<const TrackLayout> TrackLayoutFor(int trackNumber);
/// Drops the layouts made so far: the next TrackLayoutFor builds its track
/// anew (benchmarks that time loading more than once).
void ForgetTrackLayouts();

}  // namespace content
