/*
 * Steps whole races without a display and turns them into reports, tables, JSON and benchmark
 * figures. RunRace does the work: it sets the process-wide game state, builds a world, steps it
 * until the race ends and copies what it needs into a RaceReport before the world goes away.
 * RunRaces calls it once per track, lets AwardResults add the award and then prints. RunBench
 * calls it several times on one fixed race and combines a timed run with a profiled one. Races run
 * one after another, because the generator, the game variables and the log are shared by the
 * process.
 */
#include "race_runner.hpp"

// Index: watching a race (overtakes, off-track spells) - one race - output -
// the races - the benchmark.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "carvex/car_dynamics.hpp"
#include "carvex/drivetrain.hpp"
#include "content/scenes/autopilot.hpp"
#include "content/scenes/scene_registry.hpp"
#include "content/scenes/track_scene.hpp"
#include "content/tracks/track_layout.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/ai/velmora_racer_pro_ai.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/race/racer_register.hpp"
#include "velmora/ui/race_ui.hpp"

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

// Each call of World::Frame gets this same length whatever the wall clock says, so a race runs as
// fast as the machine can step it.
constexpr double kFrameSeconds = 1.0 / 60.0;
/// An order between two racers must hold this long (game seconds) to count as an overtake.
constexpr double kOvertakeHoldSeconds = 1.5;
/// The standings and positions are watched every this many frames.
constexpr int kWatchEveryFrames = 6;

const char* LevelName(Velmora::eAIProLevel level) {
    switch (level) {
        case Velmora::eAIProLevel::Novice: return "Novice";
        case Velmora::eAIProLevel::Intermediate: return "Intermediate";
        case Velmora::eAIProLevel::Pro: return "Pro";
        case Velmora::eAIProLevel::Custom: return "Custom";
    }
    return "";
}

// --- watching a race ------------------------------------------------------------------

/// Counts lasting changes of order between pairs of racers still racing.
class OvertakeCounter {
public:
    // The index in the list is the racer's place, and every pair is compared with the order last
    // accepted for it. A swap first seen at 10.0 s is counted by the first call at 11.5 s or
    // later, provided no call in between saw the old order again.
    void Watch(const Velmora::RacerList& list, double now) {
        std::map<const Velmora::Racer_Detail*, int> place;
        for (size_t i = 0; i < list.size(); ++i) place[list[i].get()] = static_cast<int>(i);
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j) {
                const Velmora::Racer_Detail* a = list[i].get();
                const Velmora::Racer_Detail* b = list[j].get();
                // Once either car has finished, the pair is left alone, so later shuffling of the
                // list adds nothing to the count.
                if (a->RacerFinished || b->RacerFinished) continue;
                // Keyed by the pair in address order; `first` is ahead when true.
                const bool aFirst = a < b;
                // Putting the lower address first gives a pair one key however the two stand in
                // the list; otherwise a swap would look like a new pair and never be counted.
                const auto key = aFirst ? std::make_pair(a, b) : std::make_pair(b, a);
                const bool firstAhead = place[key.first] < place[key.second];
                auto it = pairs_.find(key);
                // The first sighting only records the order, so the places the cars start in are
                // not counted as overtakes.
                if (it == pairs_.end()) {
                    pairs_[key] = Pair{firstAhead, -1};
                    continue;
                }
                Pair& p = it->second;
                // Back in the accepted order: a swap that was waiting is dropped, and the next one
                // starts its hold time from zero.
                if (firstAhead == p.firstAhead) {
                    p.changedAt = -1;
                } else if (p.changedAt < 0) {
                    p.changedAt = now;
                } else if (now - p.changedAt >= kOvertakeHoldSeconds) {
                    // The new order becomes the accepted one, so passing back is a second overtake
                    // that needs its own 1.5 seconds.
                    p.firstAhead = firstAhead;
                    p.changedAt = -1;
                    ++count_;
                }
            }
    }
    int count() const { return count_; }

private:
    struct Pair {
        bool firstAhead;
        double changedAt;  // game time the order first differed, -1 while it holds
    };
    // The keys are plain addresses and own nothing, so a counter serves a single race whose racer
    // details stay alive and in place. Eight cars make at most 28 entries.
    std::map<std::pair<const Velmora::Racer_Detail*, const Velmora::Racer_Detail*>, Pair> pairs_;
    int count_ = 0;
};

/// A car in the race with what the runner keeps about it.
struct Entrant {
    // Both references may come up empty when read after the race, so the standings check them
    // before use.
    engine::Ref<Velmora::Racer_Register> tracker;
    engine::Ref<Velmora::Velmora_Racer_Pro_AI> driver;
    std::string carName;
    int watch = -1;  // index in the race's RaceWatch
};

/// Which share of the time a component type's callbacks belong to.
enum class Share { Vehicle, Drivers, Tracking, Other };
// The order of the tests matters: a driver type is caught by its "AI" or "Autopilot" before the
// prefix test, so it counts as a driver even inside the Carvex namespace. The rfind call with
// position 0 matches only at the start of the name. The search is case-sensitive.
Share Classify(const std::string& type) {
    if (type.find("AI") != std::string::npos || type.find("Autopilot") != std::string::npos) return Share::Drivers;
    if (type.rfind("Carvex::", 0) == 0) return Share::Vehicle;
    if (type.find("Racer_Register") != std::string::npos || type.find("Race_Manager") != std::string::npos)
        return Share::Tracking;
    return Share::Other;
}

/// Timed runs of the benchmark race.
constexpr int kBenchRuns = 3;

/// With profiling on, one frame in this many has its callbacks timed.
constexpr int kProfileEveryFrames = 10;

// Halves go away from zero. For 12.345 with 1 decimal the steps are 123.45, 123 and 12.3.
double Round(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

}  // namespace

// --- one race -------------------------------------------------------------------------

RaceReport RunRace(const RaceSetup& setup) {
    RaceReport report;
    report.setup = setup;
    // Taken before anything is built, so the wall time covers loading as well as the frames.
    const Clock::time_point wallStart = Clock::now();

    int failures = 0;
    // The sink holds a reference to the local counter, so it must be removed before this function
    // returns. It counts only error lines that name the driver's FixedUpdate.
    const int sink = engine::Log::AddSink([&failures](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error && line.find("Velmora_Racer_Pro_AI::FixedUpdate") != std::string::npos)
            ++failures;
    });

    // The seed and the game variables are set before the scene is loaded, so that anything drawn
    // or read during loading already sees this race's values and not those left by the race
    // before.
    engine::Random::InitState(setup.seed);
    game::MainVariables::selectedCar = setup.car;
    game::MainVariables::selectedTrack = setup.track;
    game::MainVariables::raceFinished = false;
    engine::Application::SetHeadless(true);
    {
        // The world lives only inside this block. Pointers to its objects end with it, which is
        // why the standings are copied out as plain values before the closing brace.
        engine::World world;
        content::RegisterGameScenes(world);
        content::StartGame(world, content::TrackScene(setup.track));
        if (auto layout = content::TrackLayoutFor(setup.track)) report.trackName = layout->def.name;

        // The results screen would stop the field at the player's finish (and
        // ask for an advertisement); here every car races to the line and the
        // award is made after the race. Nobody watches the HUD of a headless
        // race, and laying its canvas out every frame would cost a fifth of
        // the race's instructions.
        for (Velmora::Race_UI* hud : world.FindObjectsOfType<Velmora::Race_UI>(true)) {
            hud->resultsScreen = nullptr;
            hud->resultsScript = nullptr;
        }
        if (engine::GameObject* canvas = world.Find("_RaceHUD")) canvas->SetActive(false);

        // Without a manager the frame loop does not run at all; the report then keeps built false
        // and has no standings.
        engine::GameObject* managerObject = world.Find("_RaceManager");
        Velmora::Race_Manager* manager = managerObject ? managerObject->GetComponent<Velmora::Race_Manager>() : nullptr;
        if (manager) {
            // The race is set up in the manager's first frame: these take effect.
            manager->RaceLaps = setup.laps;
            // The count includes the player's car: 7 opponents make a field of 8.
            manager->RacePlayers = setup.opponents + 1;
        }

        double cap = 0;
        double lastSample = 0;
        bool engaged = false;
        std::vector<Entrant> entrants;
        // The watch gets a bare pointer to the layout. This shared pointer is declared first and
        // so destroyed last, which keeps the layout alive for as long as the watch.
        const std::shared_ptr<const content::TrackLayout> layout = content::TrackLayoutFor(setup.track);
        RaceWatch watch(layout.get());
        OvertakeCounter overtakes;
        // From here the phase totals cover the frame loop alone; loading is measured separately,
        // up to framesStart.
        world.phaseTimes.Reset();
        if (setup.profile) world.typeTimes.every = kProfileEveryFrames;
        const Clock::time_point framesStart = Clock::now();
        // The loop has no frame limit of its own. It ends in one of three ways: the race is not
        // ready in time, every car has finished, or the game time reaches the cap.
        for (int frame = 0; manager; ++frame) {
            world.Frame(kFrameSeconds);
            // Called before the checks that can leave the loop, so it also sees the last frame,
            // and it runs during the frames before the race is ready.
            if (setup.everyFrame) setup.everyFrame(world);
            const double now = world.time.time;
            if (!engaged && manager->IsRaceReady) {
                // The cars are on the grid: the computer takes the player's car
                // before the countdown ends.
                engaged = true;
                report.built = true;
                lastSample = now;
                // The handover comes before the entrants are collected, so the driver looked up
                // for the player's car is whatever the handover left there. If it fails, the race
                // goes on with a warning.
                if (!content::EngageAutopilot(world)) engine::Log::Warning("korvanta-sim: no player car to hand over");
                for (auto* t : world.FindObjectsOfType<Velmora::Racer_Register>(true)) {
                    Entrant e;
                    e.tracker = t;
                    e.driver = t->GetComponent<Velmora::Velmora_Racer_Pro_AI>();
                    if (const auto* dynamics = t->GetComponent<Carvex::CarDynamics>()) e.carName = dynamics->def.name;
                    // The returned index is the link between this entrant and its CarWatch; the
                    // standings use it to fetch the figures after the race.
                    e.watch = watch.Add(t->transform(), t->GetComponent<engine::Rigidbody>(), e.driver.Get());
                    entrants.push_back(std::move(e));
                }
                // Generous: every lap at an average of 18 km/h, and two minutes more.
                cap = now + 120.0 + setup.laps * std::max(90.0, manager->RaceLength / 5.0);
            }
            if (!engaged) {
                // Frames count from 0, so this allows about ten seconds of frame time at 60 frames
                // a second. The report's built flag stays false, which makes RunRaces return 1.
                if (frame > 600) break;  // never became ready
                continue;
            }
            watch.EveryFrame(now);
            if (frame % kWatchEveryFrames == 0) {
                // The list is compared only after the start, so changes of order while the grid
                // waits are not taken for overtakes.
                if (manager->IsRaceStarted) overtakes.Watch(*manager->ListRacers, now);
                // The sample gets the game time that really passed since the last one. If the race
                // becomes ready at frame 100, the first sample comes at frame 102 and covers two
                // frames, not six.
                watch.Sample(now, now - lastSample);
                lastSample = now;
            }
            const auto& racers = *manager->ListRacers;
            // Zero means not yet recorded, so place and time are taken once, in the first frame
            // that shows the player as finished. Later changes to the list do not alter them.
            if (report.playerFinishPosition == 0)
                for (size_t i = 0; i < racers.size(); ++i)
                    if (racers[i]->IsPlayer && racers[i]->RacerFinished) {
                        report.playerFinishPosition = static_cast<int>(i) + 1;
                        report.playerFinishTime = racers[i]->RacerTotalTime;
                    }
            // all_of is true for an empty list, and a list shorter than the field could be all
            // finished too early. Both size checks are needed to keep the race from ending before
            // every entrant is in it.
            const bool everyone = !racers.empty() && static_cast<int>(racers.size()) >= static_cast<int>(entrants.size()) &&
                                  std::all_of(racers.begin(), racers.end(), [](const auto& r) { return r->RacerFinished; });
            if (everyone) {
                report.allFinished = true;
                break;
            }
            // With a RaceLength of 3000 and 3 laps, each lap is allowed 3000 / 5 = 600 s, so the
            // cap lies 1800 + 120 = 1920 s after the race became ready. A RaceLength of 300 would
            // give 60 s, so the floor of 90 s a lap applies.
            if (now >= cap) break;
        }
        report.simSeconds = world.time.time;
        report.framesSeconds = world.phaseTimes.Total();
        report.loadingSeconds = std::chrono::duration<double>(framesStart - wallStart).count();
        // Starts with the physics step alone; the cars' vehicle callbacks are added below when the
        // race was profiled.
        report.physicsSeconds = world.phaseTimes.fixedStep;
        // The sampled frames give each component type's part of the callback
        // passes; the passes themselves are timed in every frame, so the
        // parts are scaled to add up to them (sampling and its timer would
        // otherwise overstate them).
        const engine::World::PhaseTimes& phases = world.phaseTimes;
        const double passes = phases.fixedUpdate + phases.update + phases.lateUpdate + phases.gui;
        double sampled = 0;
        for (const auto& [type, seconds] : world.typeTimes.seconds) sampled += seconds;
        // If the passes took 2.0 s and the samples add up to 0.25 s, the scale is 8, and a type
        // sampled at 0.05 s is charged 0.4 s. With no samples the scale is 0, which avoids a
        // division by zero and leaves the driver and tracking shares empty.
        const double scale = sampled > 0 ? passes / sampled : 0.0;
        for (const auto& [type, seconds] : world.typeTimes.seconds) {
            switch (Classify(engine::ReadableTypeName(type))) {
            case Share::Vehicle: report.physicsSeconds += seconds * scale; break;
            case Share::Drivers: report.driversSeconds += seconds * scale; break;
            case Share::Tracking: report.trackingSeconds += seconds * scale; break;
            // Nothing is stored for the rest; RunBench works it out from the wall time left over.
            case Share::Other: break;
            }
        }
        report.overtakes = overtakes.count();

        if (manager) {
            // Given the final game time before any car's figures are read below; keep it ahead of
            // the standings loop.
            watch.Finish(world.time.time);
            const auto& racers = *manager->ListRacers;
            for (size_t i = 0; i < racers.size(); ++i) {
                const Velmora::Racer_Detail& r = *racers[i];
                Standing s;
                s.position = static_cast<int>(i) + 1;
                s.name = r.RacerName;
                s.player = r.IsPlayer;
                s.finished = r.RacerFinished;
                // A car still on the track has no race time to report, so it gets 0 and the
                // finished flag tells the two apart.
                s.totalTime = r.RacerFinished ? r.RacerTotalTime : 0;
                s.bestLap = r.RacerBestTime;
                for (const Entrant& e : entrants) {
                    const Velmora::Racer_Register* t = e.tracker.Get();
                    // A racer is matched to its entrant by the identity of the detail object, not
                    // by name, so equal names cannot mix up two cars. A racer without a match
                    // keeps the defaults of Standing, such as an empty car name.
                    if (!t || t->RacerDetail.get() != &r) continue;
                    if (const auto* d = e.driver.Get()) {
                        s.recoveries = d->recoveryCount;
                        s.level = LevelName(d->AILevelBehavior);
                        s.reversingStartSpeedsKmh = d->reversingStartSpeedsKmh;
                        s.failedSteps = d->failedSteps;
                    }
                    s.carName = e.carName;
                    const CarWatch& seen = watch.car(e.watch);
                    s.longestOffTrackSeconds = seen.longestOffRoadSeconds;
                    s.offRoadSeconds = seen.offRoadSeconds;
                    s.offTrackAtEnd = seen.offRoadAtEnd;
                    s.rollOvers = seen.rollOvers;
                    s.recoveryGaps = seen.recoveryGaps;
                }
                report.standings.push_back(s);
            }
        }
    }
    engine::Log::RemoveSink(sink);
    report.driverFailures = failures;
    // Read after the world has been destroyed, so its teardown counts too. A race of 300 game
    // seconds in 2 real seconds gives a speedup of 150.
    report.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    report.speedup = report.wallSeconds > 0 ? report.simSeconds / report.wallSeconds : 0;
    return report;
}

// Runs after RunRace and before any output, since it fills the report's award. The save is written
// even when the player did not finish and nothing was awarded.
void AwardResults(RaceReport& report, const SimOptions& options) {
    if (options.prefsDir.empty() || options.noSave) return;
    // The same award the results screen gives for this finish in the game.
    if (report.playerFinishPosition > 0) {
        game::MainVariables::selectedTrack = report.setup.track;
        report.award = game::AwardRaceResult(report.setup.track, report.playerFinishPosition);
    }
    // A failed write is only logged; the races go on and the exit code does not change.
    if (!engine::Prefs::Save()) engine::Log::Warning("korvanta-sim: the save could not be written");
}

// --- output ---------------------------------------------------------------------------

namespace {

/// What the save got for the finish; null when nothing was awarded.
nlohmann::ordered_json AwardJson(const RaceReport& r) {
    // A missing award and one that was refused look the same to the reader of the JSON: both
    // become null.
    if (!r.award || !r.award->awarded) return nullptr;
    const game::RaceAward& a = *r.award;
    return {{"position", a.position},
            {"prize", a.prize},
            {"score", a.score},
            {"points", a.points},
            {"money", a.money},
            {"points_total", a.newPointsTotal},
            {"track_unlocked", a.trackUnlocked},
            {"best_position", a.bestPosition},
            {"best_score", a.bestScore},
            {"best_points", a.bestPoints}};
}

nlohmann::ordered_json RaceJson(const RaceReport& r) {
    nlohmann::ordered_json standings = nlohmann::ordered_json::array();
    for (const Standing& s : r.standings) {
        nlohmann::ordered_json rolls = nlohmann::ordered_json::array();
        for (const RollOver& ro : s.rollOvers)
            rolls.push_back({{"time", Round(ro.time, 2)},
                             {"speed_kmh", Round(ro.speedKmh, 1)},
                             {"speed_before_kmh", Round(ro.speedBeforeKmh, 1)}});
        nlohmann::ordered_json reversing = nlohmann::ordered_json::array();
        for (float v : s.reversingStartSpeedsKmh) reversing.push_back(Round(v, 1));
        nlohmann::ordered_json gaps = nlohmann::ordered_json::array();
        // A gap that is not finite becomes -1, so the array holds numbers only; a real distance is
        // not negative, so the two cannot be confused.
        for (float g : s.recoveryGaps) gaps.push_back(std::isfinite(g) ? Round(g, 2) : -1.0);
        standings.push_back({{"position", s.position},
                             {"name", s.name},
                             {"player", s.player},
                             {"level", s.level},
                             {"car", s.carName},
                             {"finished", s.finished},
                             {"total_time", Round(s.totalTime, 3)},
                             {"best_lap", Round(s.bestLap, 3)},
                             {"recoveries", s.recoveries},
                             {"recovery_gaps_m", gaps},
                             {"roll_overs", rolls},
                             {"reversing_start_kmh", reversing},
                             {"failed_steps", s.failedSteps},
                             {"off_road_seconds", Round(s.offRoadSeconds, 1)},
                             {"longest_off_road", Round(s.longestOffTrackSeconds, 1)},
                             {"off_road_at_end", s.offTrackAtEnd}});
    }
    return {{"track", r.setup.track},
            {"laps", r.setup.laps},
            {"car", r.setup.car},
            {"seed", r.setup.seed},
            {"driver", "ai"},
            {"sim_seconds", Round(r.simSeconds, 3)},
            {"wall_seconds", Round(r.wallSeconds, 3)},
            {"speedup", Round(r.speedup, 1)},
            {"overtakes", r.overtakes},
            {"standings", standings},
            {"award", AwardJson(r)}};
}

void PrintRace(const RaceReport& r) {
    std::printf("Track %d (%s), %d laps, car %d, seed %u, driver ai%s\n", r.setup.track, r.trackName.c_str(),
                r.setup.laps, r.setup.car, r.setup.seed, r.built ? "" : " - the race was not set up");
    std::printf("  %-3s %-20s %-6s %-12s %-8s %-12s %10s %10s %10s %9s %6s %9s\n", "pos", "name", "player", "level",
                "car", "finished", "total", "best lap", "recoveries", "off road", "rolls", "reversing");
    for (const Standing& s : r.standings) {
        char total[32], best[32], off[32];
        if (s.finished) std::snprintf(total, sizeof total, "%.3f", s.totalTime);
        else std::snprintf(total, sizeof total, "-");
        if (s.bestLap > 0) std::snprintf(best, sizeof best, "%.3f", s.bestLap);
        else std::snprintf(best, sizeof best, "-");
        // The column shows the longest single spell, not the total, so a car away for 4.2 s at
        // most and still off the road at the end reads "4.2 s LOST". The JSON has both figures.
        std::snprintf(off, sizeof off, "%.1f s%s", s.longestOffTrackSeconds, s.offTrackAtEnd ? " LOST" : "");
        std::printf("  %-3d %-20s %-6s %-12s %-12s %-8s %10s %10s %10d %9s %6zu %9zu\n", s.position, s.name.c_str(),
                    s.player ? "yes" : "", s.level.c_str(), s.carName.c_str(), s.finished ? "yes" : "NO", total, best,
                    s.recoveries, off, s.rollOvers.size(), s.reversingStartSpeedsKmh.size());
    }
    std::printf("  sim_seconds %.3f  wall_seconds %.3f  speedup %.1f  overtakes %d%s\n", r.simSeconds, r.wallSeconds,
                r.speedup, r.overtakes, r.allFinished ? "" : "  (not every car finished)");
    if (r.driverFailures > 0) std::printf("  driving steps that failed: %d\n", r.driverFailures);
    if (r.award && r.award->awarded) {
        const game::RaceAward& a = *r.award;
        std::printf("  award: %d%s place, prize $%d, points %d, score %d; money %d, points total %d%s\n", a.position,
                    game::PlaceSuffix(a.position), a.prize, a.points, a.score, a.money, a.newPointsTotal,
                    a.trackUnlocked ? ", a new track is open" : "");
    }
}

void OpenSave(const SimOptions& options) {
    // A headless race never touches the player's own save: only a save
    // directory given on the command line is read (and written, unless --no-save).
    engine::Prefs::Open(options.prefsDir.empty() ? std::string() : options.prefsDir);
    // Comes after Open, as the store has to be open before the game variables are read from it.
    // Without a directory the variables keep the values they have in the process.
    if (!options.prefsDir.empty()) game::MainVariables::readMemory();
}

}  // namespace

// --- the races ------------------------------------------------------------------------

int RunRaces(const SimOptions& options) {
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    OpenSave(options);
    std::vector<int> tracks;
    // Track 0 stands for all nine tracks, run in ascending order with the same car, laps and seed.
    if (options.track == 0)
        for (int t = 1; t <= 9; ++t) tracks.push_back(t);
    else
        tracks.push_back(options.track);

    nlohmann::ordered_json races = nlohmann::ordered_json::array();
    bool allBuilt = true;
    for (int track : tracks) {
        RaceSetup setup;
        setup.track = track;
        setup.car = options.car;
        setup.laps = options.laps;
        setup.opponents = options.opponents;
        setup.seed = options.seed;
        RaceReport report = RunRace(setup);
        allBuilt = allBuilt && report.built;
        // Must come before the output, because both forms print the award that this call puts in
        // the report.
        AwardResults(report, options);
        // Tables appear race by race, while JSON is gathered and printed once after the loop, so
        // the output stays a single document.
        if (options.json) races.push_back(RaceJson(report));
        else PrintRace(report);
        std::fflush(stdout);
    }
    if (options.json) std::printf("%s\n", nlohmann::ordered_json{{"races", races}}.dump().c_str());
    return allBuilt ? 0 : 1;
}

// --- the benchmark ----------------------------------------------------------------------

int RunBench(const SimOptions& options) {
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    OpenSave(options);
    RaceSetup setup;
    // Track, laps and field are fixed, so results can be compared between runs; only the car and
    // the seed follow the command line.
    setup.track = 5;
    setup.car = options.car;
    setup.laps = 3;
    setup.opponents = 7;
    setup.seed = options.seed;
    // The timed races run as a player's race would, each loading its track
    // from the file (the median one is reported: the machine may be busy);
    // the shares come from the same race run again with its component types
    // timed.
    std::vector<RaceReport> timed;
    for (int i = 0; i < kBenchRuns; ++i) {
        content::ForgetTrackLayouts();
        timed.push_back(RunRace(setup));
    }
    // Sorted by wall time, the quickest run comes first. With three runs, index 3 / 2 = 1 is the
    // median. The reference below points into this vector, so it must not be changed afterwards.
    std::sort(timed.begin(), timed.end(),
              [](const RaceReport& a, const RaceReport& b) { return a.wallSeconds < b.wallSeconds; });
    const RaceReport& r = timed[timed.size() / 2];
    const double fastest = timed.front().speedup, slowest = timed.back().speedup;
    rusage usage{};
    // Read before the profiled run, so that run cannot raise the figure. It is the peak of the
    // whole process up to here: 204800 kilobytes give 200 MB.
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    setup.profile = true;
    const RaceReport p = RunRace(setup);
    // Loading is the timed run's own (the second run finds the track's layout
    // made). The race's frames share the rest as the profiled run's did.
    const double loadShare = r.wallSeconds > 0 ? r.loadingSeconds / r.wallSeconds : 0.0;
    const double measured = p.physicsSeconds + p.driversSeconds + p.trackingSeconds;
    // What the profiled run spent outside loading and the three measured groups. The clamp keeps
    // small timing differences from making it negative.
    const double other = std::max(0.0, p.wallSeconds - p.loadingSeconds - measured);
    // The tiny floor keeps the division in share from dividing by zero when nothing was measured.
    const double whole = std::max(measured + other, 1e-9);
    // Scales a part of the profiled run to the time the median run did not spend loading. With a
    // load share of 0.2, physics at 1.2 s and a whole of 3.0 s, the result is 100 * 0.8 * 1.2 /
    // 3.0 = 32.0 percent. Together with loading, the shares add up to 100 apart from rounding.
    auto share = [&](double s) { return Round(100.0 * (1.0 - loadShare) * s / whole, 1); };
    const double loadingPercent = Round(100.0 * loadShare, 1);
    if (options.json) {
        nlohmann::ordered_json out = {
            {"track", setup.track},
            {"laps", setup.laps},
            {"cars", setup.opponents + 1},
            {"seed", setup.seed},
            {"all_finished", r.allFinished},
            {"sim_seconds", Round(r.simSeconds, 3)},
            {"wall_seconds", Round(r.wallSeconds, 3)},
            {"speedup", Round(r.speedup, 1)},
            {"runs", kBenchRuns},
            {"speedup_range", {Round(slowest, 1), Round(fastest, 1)}},
            {"peak_rss_mb", Round(peakMb, 1)},
            {"share_percent",
             {{"physics", share(p.physicsSeconds)},
              {"ai", share(p.driversSeconds)},
              {"tracking", share(p.trackingSeconds)},
              {"loading", loadingPercent},
              {"other", share(other)}}}};
        std::printf("%s\n", out.dump().c_str());
    } else {
        std::printf("Benchmark: track %d, %d cars, %d laps, seed %u, one core, loading included\n", setup.track,
                    setup.opponents + 1, setup.laps, setup.seed);
        std::printf("  every car finished  %s\n", r.allFinished ? "yes" : "NO");
        std::printf("  game seconds        %.1f\n", r.simSeconds);
        std::printf("  wall seconds        %.3f\n", r.wallSeconds);
        std::printf("  speedup             %.1fx  (median of %d runs; %.1f-%.1fx)\n", r.speedup, kBenchRuns, slowest,
                    fastest);
        std::printf("  peak memory (RSS)   %.1f MB\n", peakMb);
        std::printf("  wall time shares    physics %.1f%%  AI %.1f%%  tracking %.1f%%  loading %.1f%%  other %.1f%%\n",
                    share(p.physicsSeconds), share(p.driversSeconds), share(p.trackingSeconds),
                    loadingPercent, share(other));
        std::printf("  (physics: the physics step and the cars' vehicle dynamics; measured on a second run of\n"
                    "   the race, the component shares sampled from one frame in %d)\n", kProfileEveryFrames);
    }
    // Stricter than RunRaces: one unfinished car in the median run makes the exit code 1. The
    // other runs do not affect it.
    return r.allFinished ? 0 : 1;
}

}  // namespace sim
