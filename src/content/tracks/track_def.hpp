#pragma once
// The definition of one circuit, read from assets/tracks/trackN.json.
//
// A track file is the author's description of a circuit: its centre line as
// control points (with elevation and road width), the road's margins, the
// theme, the scenery to place and the race manager's per-track values. The
// geometry made from it lives in TrackLayout; the scene objects in
// TrackBuilder.
//
// File format (every field but "centerline" is optional; defaults below):
//
//   {
//     "name": "Greenfield Loop",          // shown in menus and logs
//     "theme": "countryside",             // countryside, coast, desert, mountain,
//                                         // snow, night_city, forest, vineyard,
//                                         // highland
//     "seed": 1,                          // scenery placement seed
//     "centerline": [[x, z], [x, z, y], [x, z, y, width], ...],
//                                         // closed loop, metres; y = elevation,
//                                         // width = road width at that point
//     "start": {"point": 0, "offset": 0}, // start/finish line: control point
//                                         // index plus metres along the road
//     "road": {"width": 12, "runoff": 5, "kerbWidth": 1.2,
//              "barrierHeight": 1.2, "barrier": "tyres"},
//     "waypointSpacing": 15,              // metres between computer-car waypoints
//     "checkpoints": [{"at": 0.33, "time": 0, "bonus": 0}],
//                                         // "at" = fraction of the lap from the line
//     "environment": {"rain": false, "night": false, "fogDensity": 0.0},
//     "scenery": {"trees": 120, "stands": [0.02], "arrowPanels": true,
//                 "turning": [{"at": 0.5, "side": "left", "kind": "windmill"}],
//                 "landmark": {"kind": "barn", "at": 0.1, "side": "right"}},
//     "showRacingLine": false,            // draw the stored racing line
//                                         // (tracks/trackN_racing_line.json)
//     "race": {"RaceLaps": 3, "RacePlayers": 6, ...}   // see RaceSettings
//   }

#include <optional>
#include <string>
#include <vector>

namespace content {

/// One control point of the centre line.
struct ControlPoint {
    float x = 0;          ///< metres, +x right
    float z = 0;          ///< metres, +z forward
    float y = 0;          ///< elevation of the road surface, metres
    float width = 0;      ///< road width here in metres; 0 = the road's default width
};

/// The race manager's values for this track (names as the race manager has them).
struct RaceSettings {
    std::string RaceType = "Circuit";       ///< Sprint, Circuit, TimeAttack, LapKnockout, Speedtrap
    int RaceLaps = 3;                       ///< laps to drive (>= 1)
    int RacePlayers = 6;                    ///< cars in the race, player included (4..8)
    int PlayerSpawnPosition = 6;            ///< 1-based grid slot of the player's car
    int TimerCountdownFrom = 3;             ///< first countdown value
    int DistancePointDensity = 0;           ///< distance points per lap; 0 = one per 8 m of lap
    std::string AiSpawnOrder = "Random";    ///< Random or Order
    std::string AiSpawnMode = "Random";     ///< Random or OneTimeEach
    std::string AiNamingMode = "Random";    ///< Random, Order or FromRacerRegister
    std::string SpeedTrapMode = "HighestTotalSpeed";  ///< or HighestSpeed
    bool AiContinuesAfterFinish = false;
    bool PlayerContinuesAfterFinish = false;
    bool MoveRespawnToIgnoreLayer = true;
    bool RaceStartsOnStartup = true;
    bool EnableStartupCamera = true;
    bool StartMusicAfterCountdown = true;
    bool EnableCheckpointArrow = true;
    float WorkingFPS = 60;                  ///< frame-rate figure for the computer drivers' smoothing
};

/// Road margins, metres.
struct RoadDef {
    float width = 12;           ///< default road width (edge to edge)
    float runoff = 5;           ///< shoulder from the road edge to the barrier, each side
    float kerbWidth = 1.2;      ///< painted kerb strip outside the road edge at corners
    float barrierHeight = 1.2;  ///< height of the walls that keep cars in
    std::string barrier = "tyres";  ///< tyres, wall, guardrail (looks only)
};

struct CheckpointDef {
    float at = 0.5f;     ///< fraction of the lap from the start/finish line (0..1)
    float time = 0;      ///< CheckpointTime of the first checkpoint (seconds)
    float bonus = 0;     ///< CheckpointBonus (seconds)
};

struct EnvironmentDef {
    bool rain = false;
    bool night = false;
    float fogDensity = 0;   ///< exponential fog density per metre; 0 = the theme's default
};

struct TurningObjectDef {
    float at = 0.5f;               ///< fraction of the lap
    int side = -1;                 ///< -1 left of the road, +1 right
    std::string kind = "windmill"; ///< windmill, sign, wheel, turbine
};

/// The one big thing a track is remembered by, placed beside the road.
struct LandmarkDef {
    std::string kind;              ///< see LandmarkKinds(); empty = none
    float at = 0.1f;               ///< fraction of the lap
    int side = 1;                  ///< -1 left of the road, +1 right
};

struct SceneryDef {
    int trees = 100;                 ///< trees scattered beside the road
    std::vector<float> stands;       ///< grandstands (with crowds) at these lap fractions
    bool arrowPanels = true;         ///< chevron panels on the outside of slow corners
    std::vector<TurningObjectDef> turning;
    LandmarkDef landmark;
};

/// Everything a track file says. Defaults are what a missing field reads as.
struct TrackDef {
    std::string name = "Unnamed track";
    std::string theme = "countryside";
    unsigned seed = 1;
    std::vector<ControlPoint> centerline;   ///< at least 4 points, loop closes by itself
    int startPoint = 0;                     ///< control point of the start/finish line
    float startOffset = 0;                  ///< metres past that point
    RoadDef road;
    float waypointSpacing = 15;             ///< metres, 10..20
    std::vector<CheckpointDef> checkpoints;
    EnvironmentDef environment;
    SceneryDef scenery;
    /// The race shows the stored racing line on this track (the player's
    /// settings can show it on every track).
    bool showRacingLine = false;
    RaceSettings race;
};

/// The known theme names, for validation and the builder's palette.
const std::vector<std::string>& TrackThemes();
/// The known landmark kinds.
const std::vector<std::string>& LandmarkKinds();

/// Parses a track file's text. On bad data logs "Tracks: <source>: <what is wrong>"
/// as an error and returns nothing; unknown fields are ignored, out-of-range
/// values are clamped with a warning.
std::optional<TrackDef> ParseTrackDef(const std::string& text, const std::string& source);

/// Reads assets/tracks/track<number>.json (number 1..9).
std::optional<TrackDef> LoadTrackDef(int trackNumber);

/// Reads a track file from a path on disk.
std::optional<TrackDef> LoadTrackDefFile(const std::string& path);

}  // namespace content
