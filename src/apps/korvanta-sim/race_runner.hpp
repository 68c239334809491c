#pragma once
// korvanta-sim's headless races: the real track scene with the player's car
// handed to the computer driver from the start, stepped frame by frame at the
// game's time scale until every car has finished (or a generous cap of game
// time runs out, when the unfinished cars are reported as such).
//
// One race = a fresh engine::World, the engine generator seeded with the
// race's seed, the track scene loaded as the game loads it, the laps and the
// number of cars set on the race manager before its first frame.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/results/race_award.hpp"
#include "race_watch.hpp"
#include "sim_options.hpp"

namespace engine {
class World;
}

namespace sim {

/// One car's line in a race's standings.
struct Standing {
    int position = 0;  ///< 1-based, the race manager's order at the end
    std::string name;
    bool player = false;
    bool finished = false;
    double totalTime = 0;  ///< race time at the finish, game seconds (0 when not finished)
    double bestLap = 0;    ///< best lap, game seconds (0 when no lap was completed)
    int recoveries = 0;    ///< times the computer driver put the car back on the path
    std::string level;     ///< driver's level: "Novice", "Intermediate", "Pro" (empty without a driver)
    std::string carName;   ///< the car's set-up name ("Car 1", ...)
    /// Longest spell and total time off the road (the car's centre more than
    /// kOffRoadMetres outside the road's edge), game seconds.
    double longestOffTrackSeconds = 0;
    double offRoadSeconds = 0;
    /// Off the road when the race ended.
    bool offTrackAtEnd = false;
    /// Times the car leant past kRollOverDegrees, with their speeds.
    std::vector<RollOver> rollOvers;
    /// Forward speed at the start of each reversing episode of the computer driver, km/h.
    std::vector<float> reversingStartSpeedsKmh;
    /// Driving steps of the computer driver that failed and were logged.
    int failedSteps = 0;
    /// Per recovery, the closest another car came before the car's parts were back on their layer, m.
    std::vector<float> recoveryGaps;
};

/// What one race needs.
struct RaceSetup {
    int track = 1;
    int car = 1;
    int laps = 3;
    int opponents = 7;
    unsigned seed = 1;
    bool profile = false;  ///< time component types (sampled) for the shares below
    /// Called after every frame of the race (the soak's checks); may be empty.
    std::function<void(engine::World&)> everyFrame;
};

/// What one race gave.
struct RaceReport {
    RaceSetup setup;
    std::string trackName;
    bool built = false;      ///< the scene built and the race became ready
    bool allFinished = false;
    double simSeconds = 0;   ///< game seconds from loading to the last finish (or the cap)
    double wallSeconds = 0;  ///< real seconds, loading included
    double speedup = 0;      ///< simSeconds / wallSeconds
    int overtakes = 0;       ///< lasting changes of order between two racers still racing
    int driverFailures = 0;  ///< driving steps that failed and were logged
    std::vector<Standing> standings;
    /// Where the wall-clock time went, seconds: the physics step and the cars'
    /// own vehicle dynamics; the computer drivers; the race's tracking of the
    /// racers; loading the scene. The component figures are sampled (profile).
    double physicsSeconds = 0, driversSeconds = 0, trackingSeconds = 0, loadingSeconds = 0, framesSeconds = 0;
    /// The player's place and race time at the moment the player finished, as
    /// the race HUD hands them to the results screen (0 when the player did not finish).
    int playerFinishPosition = 0;
    float playerFinishTime = 0;
    /// What the finish was awarded in the save (with --prefs-dir and without --no-save).
    std::optional<game::RaceAward> award;
};

/// Runs one race headless.
RaceReport RunRace(const RaceSetup& setup);

/// --track T|all: the races, printed as a table or as JSON. Returns the exit code
/// (0 when every race was built; unfinished cars are reported, not an error).
int RunRaces(const SimOptions& options);

/// --bench: the 8-car 3-lap race on track 5; speedup, peak memory and where the time went.
int RunBench(const SimOptions& options);

/// The results step after a race, with a save directory and without --no-save:
/// the player's finish gets the award the results screen gives in the game
/// (game::AwardRaceResult: money, points, score, best position) and the save
/// is written. A race the player did not finish awards nothing.
void AwardResults(RaceReport& report, const SimOptions& options);

}  // namespace sim
