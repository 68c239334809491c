#pragma once
// TrackLayout: the pure geometry of a circuit, made from a TrackDef — centre
// line, road edges, kerbs, barriers, racing line, the computer cars' waypoints
// with their widths and brake speeds, the starting grid, the start/finish
// line and checkpoints, and scenery spots. No engine objects: TrackBuilder
// turns this into a scene, the tests check it directly.
// How each part is made is described at the top of track_layout.cpp.

#include <string>
#include <vector>

#include "content/tracks/speed_profile.hpp"
#include "content/tracks/track_def.hpp"
#include "content/tracks/track_theme.hpp"
#include "engine/core/math.hpp"

namespace content {

/// One sample of the centre line (about every 2 m).
struct TrackSample {
    engine::Vec3 position;   ///< road surface at the centre, world metres
    engine::Vec3 forward;    ///< unit tangent (follows the slope)
    engine::Vec3 right;      ///< unit horizontal vector to the right of the road
    float distance = 0;      ///< metres along the centre line from sample 0
    float curvature = 0;     ///< 1/m in the ground plane; > 0 turns right (clockwise from above)
    float width = 0;         ///< road width, edge to edge, metres
    engine::Vec3 left_edge() const { return position - right * (width * 0.5f); }
    engine::Vec3 right_edge() const { return position + right * (width * 0.5f); }
};

/// A pose on the track: position and the rotation a marker object gets.
struct TrackPose {
    engine::Vec3 position;
    engine::Quat rotation = engine::IdentityQuat();
    int sample = 0;          ///< nearest centre-line sample
};

/// A computer-car waypoint on the racing line.
struct TrackWaypoint {
    TrackPose pose;
    float lineDistance = 0;   ///< metres along the racing line from the start/finish line
    float LeftWide = 2;       ///< metres from the waypoint to the left road edge
    float RightWide = 2;      ///< metres from the waypoint to the right road edge
    float SoftBrakeSpeed = 0; ///< km/h, 0 = no limit
    float HardBrakeSpeed = 0; ///< km/h, 0 = no limit
};

/// A line across the road (start, finish, checkpoint): a trigger box centred on `pose`.
struct TrackGate {
    TrackPose pose;
    float width = 0;     ///< across the road, metres (barrier to barrier)
    float height = 5;    ///< metres
    float depth = 2;     ///< along the road, metres
    float CheckpointTime = 0;
    float CheckpointBonus = 0;
};

/// A painted kerb along one road edge, over samples first..first+count-1 (wrapping).
struct KerbStrip {
    int side = -1;   ///< -1 left edge, +1 right edge
    int first = 0;
    int count = 0;
};

enum class SceneryKind { Tree, Rock, Building, Lamp, Stand, ArrowPanel, TurningObject, Gantry, Prop, Landmark };

/// One piece of scenery to place; `yawDegrees` turns its +z (its front) clockwise from +z.
struct SceneryPlacement {
    SceneryKind kind = SceneryKind::Tree;
    engine::Vec3 position;
    float yawDegrees = 0;
    float scale = 1;
    float length = 0;            ///< stands and gantry: extent along the road / across it, metres
    int direction = 0;           ///< arrow panels: -1 corner turns left, +1 right
    std::string variant;         ///< turning objects: windmill, sign, wheel, turbine; landmarks: their kind
    PropKind prop = PropKind::None;  ///< props: which
};

/// The geometry of one circuit. Build with TrackLayout::Build; `ok` is false (and
/// `problems` says why) when the definition cannot make a closed road.
class TrackLayout {
public:
    static TrackLayout Build(const TrackDef& def);

    bool ok = false;
    std::vector<std::string> problems;   ///< build failures, one line each

    TrackDef def;
    std::vector<TrackSample> samples;    ///< closed loop: the last joins the first
    float length = 0;                    ///< centre-line lap length, metres
    int startSample = 0;                 ///< sample of the start/finish line

    /// Racing line, one point per centre-line sample, offset sideways within the road.
    std::vector<engine::Vec3> racingLine;
    std::vector<float> racingOffset;     ///< metres right of the centre (negative = left)
    std::vector<float> racingCurvature;  ///< 1/m, signed like TrackSample::curvature
    float racingLineLength = 0;

    std::vector<engine::Vec3> leftBarrier, rightBarrier;   ///< one point per sample
    std::vector<KerbStrip> kerbs;

    std::vector<TrackWaypoint> waypoints;   ///< in driving order, first just past the line
    std::vector<TrackPose> spawnPoints;     ///< 8 grid slots, pole first
    TrackGate finishLine;                   ///< on the start/finish line
    TrackGate startLine;                    ///< a few metres past it (start must follow finish)
    std::vector<TrackGate> checkpoints;     ///< in driving order
    std::vector<SceneryPlacement> scenery;

    /// Car 1's speed over a lap and its lap time (see speed_profile.hpp).
    SpeedProfile car1Profile;

    // --- queries -----------------------------------------------------------
    int SampleCount() const { return static_cast<int>(samples.size()); }
    int Wrap(int i) const;
    /// Distance along the lap from the start/finish line to sample i, metres [0, length).
    float LapDistance(int sample) const;
    /// Sample nearest to a world point in the ground plane, and its signed lateral offset
    /// (metres right of the centre line).
    int NearestSample(const engine::Vec3& p, float* lateralOffset = nullptr) const;
    /// Half of the playable width (road plus shoulder) at a sample.
    float HalfPlayableWidth(int sample) const { return samples[Wrap(sample)].width * 0.5f + def.road.runoff; }
    /// Centre-line sample at a lap distance from the start/finish line.
    int SampleAtLapDistance(float metres) const;
    /// Height of the ground at (x, z): a blend of the nearby road heights, so the
    /// terrain meets the shoulders and slopes between legs at different heights.
    float GroundHeight(float x, float z) const;
    /// Distance in the ground plane from `p` to the edge of the playable area (road
    /// plus shoulders) of the nearest sample; negative inside it.
    float Clearance(const engine::Vec3& p) const;
    /// Estimated race time for car 1 (laps × lap time), seconds of game time.
    float EstimatedRaceSeconds() const { return car1Profile.lapSeconds * static_cast<float>(def.race.RaceLaps); }
    /// The distance-point count the race manager gets (RaceSettings::DistancePointDensity or one per 8 m).
    int DistancePointDensity() const;
};

}  // namespace content
