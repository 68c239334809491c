/*
 * Runs planned races one after another, with two watchers called from each race's frame callback,
 * then judges the whole soak and returns the exit code. The watchers outlive the single races:
 * their totals keep growing, and they start over on the scene's objects when the world changes.
 * NewRace must come before each RunRace, so that NaN messages carry the right race number. Each
 * report is boiled down to a SoakRace, and the totals, the memory growth and the output are made
 * from that list after the last race.
 */
#include "soak.hpp"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "race_runner.hpp"
#include "velmora/race/racer_register.hpp"

namespace sim {
namespace {

// One bad component is enough to fail, and infinities fail as well as NaN.
bool Finite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const engine::Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

/// The process's resident memory now, MB (free heap given back first, so the
/// figure follows what is in use rather than what the allocator keeps).
double ResidentMb() {
    malloc_trim(0);
    // The first two numbers in statm are the total and the resident size in pages: 25600 resident
    // pages of 4096 bytes make 100 MB. If the file cannot be read the result is 0.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The highest figure since the process started; it does not fall when memory is given back.
double PeakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Rounds halves away from zero: 12.3456 to one decimal goes through 123.456 and 123 to 12.3. Used
// for the JSON figures; the table rounds through its print formats.
double Round(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

/// One race of the soak, as reported.
struct SoakRace {
    // Kept for its track, car and seed, which the output names again at the end.
    RaceSetup setup;
    bool built = false;
    int cars = 0;
    int carsFinished = 0;
    int recoveries = 0;
    int rollOvers = 0;
    double simSeconds = 0;
    double wallSeconds = 0;
    double residentMb = 0;
    std::vector<std::string> unfinished;  ///< names of the cars that did not finish
};

}  // namespace

SoakRacePlan PlanSoakRace(int race, unsigned baseSeed) {
    SoakRacePlan plan;
    // The track moves every race and the car every nine: race 0 is track 1 with car 1, race 13 is
    // track 5 with car 2, and race 27 starts the cycle again.
    plan.track = race % 9 + 1;
    plan.car = race / 9 % 3 + 1;
    // Unsigned arithmetic wraps without trouble on large values. The step is odd, so no two races
    // of a soak share a seed; base seed 1 gives 1, 7920, 15839.
    plan.seed = baseSeed + static_cast<unsigned>(race) * 7919u;
    return plan;
}

void NanWatch::Frame(engine::World& world) {
    // Counts from the world's first frame, so the full sweeps fall on frames 0, 20, 40 of each
    // race.
    if (&world != world_) frame_ = 0;
    if (&world != world_ || frame_ % kAllTransformsEveryFrames == 0) {
        world_ = &world;
        // The body list is rebuilt at each sweep, so a body created during the race is picked up
        // at the next one.
        bodies_.clear();
        for (engine::Rigidbody* body : world.FindObjectsOfType<engine::Rigidbody>()) bodies_.emplace_back(body);
        auto check = [this](const engine::Transform& t) {
            ++checks;
            if (!Finite(t.position()) || !Finite(t.rotation())) Found(t.gameObject().name, "transform");
        };
        for (engine::GameObject* root : world.RootObjects()) {
            // The root is checked by itself, and the walk then covers what hangs below it.
            check(root->transform());
            root->transform().ForEachDescendant(check);
        }
    }
    for (const auto& ref : bodies_) {
        const engine::Rigidbody* body = ref.Get();
        // A body can go away between two sweeps; its reference then gives null and is passed over.
        if (!body) continue;
        // One body is one check but can add two finds, one for its pose and one for its
        // velocities, so found is not a count of objects.
        ++checks;
        if (!Finite(body->position()) || !Finite(body->rotation())) Found(body->gameObject().name, "body pose");
        if (!Finite(body->velocity()) || !Finite(body->angularVelocity())) Found(body->gameObject().name, "velocity");
    }
    ++frame_;
}

void NanWatch::NewRace(int race) {
    race_ = race;
    // Forgetting the world forces a full sweep on the next frame, even if the new world lies at
    // the address of the old one.
    world_ = nullptr;
}

void NanWatch::Found(const std::string& object, const char* what) {
    // The count goes up with every find, but the text is written for the first alone. A body that
    // stays NaN therefore adds to the count on each frame.
    if (found++ == 0) first = "race " + std::to_string(race_ + 1) + ": " + object + " " + what;
}

void RollOverWatch::Frame(engine::World& world) {
    // The cars are all there once the race is set up; look again now and then.
    if (&world != world_ || frame_ % kAllTransformsEveryFrames == 0) {
        if (&world != world_) {
            // Cars of the last world go, with their roll states; rollOvers stays, as it runs over
            // the whole soak.
            cars_.clear();
            frame_ = 0;
        }
        world_ = &world;
        for (Velmora::Racer_Register* tracker : world.FindObjectsOfType<Velmora::Racer_Register>()) {
            engine::Transform* t = &tracker->transform();
            bool known = false;
            // A car already listed keeps its entry and its roll state. Without this test each new
            // search would list it again and its roll-overs would be counted several times.
            for (const Car& c : cars_) known = known || c.transform.Get() == t;
            if (!known) cars_.push_back(Car{engine::Ref<engine::Transform>(t)});
        }
    }
    // Worked out once for all calls: 0.5 for 60 degrees and about 0.87 for 30.
    static const float leanCos = std::cos(kLeanDegrees * engine::kDeg2Rad);
    static const float uprightCos = std::cos(kUprightDegrees * engine::kDeg2Rad);
    // Game time, so the one second upright does not depend on how fast the simulation runs.
    const double now = world.time.time;
    for (Car& c : cars_) {
        const engine::Transform* t = c.transform.Get();
        if (!t) continue;
        const float up = t->up().y;  // cosine of the lean from the world's up
        if (!c.rolled) {
            if (up < leanCos) {
                c.rolled = true;
                c.uprightSince = -1;
                ++rollOvers;
            }
        } else if (up > uprightCos) {
            // The clock starts on the first upright frame and is tested on the same frame, where
            // it reads 0. Upright from 12.0 s, the car is free to count again at 13.0 s.
            if (c.uprightSince < 0) c.uprightSince = now;
            if (now - c.uprightSince >= kUprightSeconds) c.rolled = false;
        } else {
            // Any lean of 30 degrees or more restarts the wait, even one too small to begin a
            // roll-over.
            c.uprightSince = -1;
        }
    }
    ++frame_;
}

MemoryGrowth MeasureGrowth(const std::vector<double>& residentMb) {
    MemoryGrowth g;
    if (residentMb.empty()) return g;
    // The reference is memory after the warm-up (after the last race when the soak is shorter).
    const size_t reference = std::min(residentMb.size(), static_cast<size_t>(kWarmUpRaces)) - 1;
    // With 30 races the reference index is min(30, 10) - 1 = 9, which is race 10. With 4 races it
    // is the last race itself, so the growth is 0.
    g.referenceRace = static_cast<int>(reference) + 1;
    g.referenceMb = residentMb[reference];
    g.finalMb = residentMb.back();
    // From 400 MB to 410 MB gives 0.025; a process that shrank gives a negative value. A reference
    // of 0 would divide by zero and yields 0 instead.
    g.growth = g.referenceMb > 0 ? (g.finalMb - g.referenceMb) / g.referenceMb : 0;
    return g;
}

int RunSoak(const SimOptions& options) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    // A soak never reads or writes a save.
    engine::Prefs::Open("");
    NanWatch nan;
    RollOverWatch rolls;
    std::vector<SoakRace> races;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < options.soak; ++i) {
        const SoakRacePlan plan = PlanSoakRace(i, options.seed);
        RaceSetup setup;
        setup.track = plan.track;
        setup.car = plan.car;
        setup.laps = options.laps;
        setup.opponents = options.opponents;
        setup.seed = plan.seed;
        // The watchers are captured by reference, so they must live outside the loop and longer
        // than every RunRace call.
        setup.everyFrame = [&nan, &rolls](engine::World& world) {
            nan.Frame(world);
            rolls.Frame(world);
        };
        // The watcher's total covers all races so far; the difference after the run belongs to
        // this race.
        const int rollOversBefore = rolls.rollOvers;
        nan.NewRace(i);
        const RaceReport report = RunRace(setup);

        SoakRace r;
        r.setup = setup;
        // The stored setup serves for its numbers alone, so the callback and its references to the
        // watchers are dropped.
        r.setup.everyFrame = nullptr;
        r.built = report.built;
        r.cars = static_cast<int>(report.standings.size());
        for (const Standing& s : report.standings) {
            if (s.finished) ++r.carsFinished;
            else r.unfinished.push_back(s.name);
            // Recoveries count for every car, whether it finished or not.
            r.recoveries += s.recoveries;
        }
        r.rollOvers = rolls.rollOvers - rollOversBefore;
        r.simSeconds = report.simSeconds;
        r.wallSeconds = report.wallSeconds;
        r.residentMb = ResidentMb();
        // With --json nothing is printed during the soak, so the output stays a single object.
        if (!options.json) {
            std::printf("  race %3d  track %d  car %d  seed %-10u  cars %d/%d finished  recoveries %2d  roll-overs %d  %7.1f s  RSS %.1f MB%s\n",
                        i + 1, setup.track, setup.car, setup.seed, r.carsFinished, r.cars, r.recoveries, r.rollOvers, r.wallSeconds,
                        r.residentMb, r.built ? "" : "  NOT SET UP");
            // Shows each race at once even when the output goes to a pipe or file, where it would
            // otherwise wait in the buffer.
            std::fflush(stdout);
        }
        races.push_back(std::move(r));
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    int racesComplete = 0, cars = 0, carsFinished = 0, recoveries = 0;
    for (const SoakRace& r : races) {
        // A race that was not set up, or has no cars, must not pass: 0 finished of 0 cars would
        // otherwise look complete.
        if (r.built && r.cars > 0 && r.carsFinished == r.cars) ++racesComplete;
        cars += r.cars;
        carsFinished += r.carsFinished;
        recoveries += r.recoveries;
    }
    const int n = static_cast<int>(races.size());
    std::vector<double> resident;
    for (const SoakRace& r : races) resident.push_back(r.residentMb);
    const MemoryGrowth memory = MeasureGrowth(resident);
    const double growth = memory.growth;
    // The kernel's high-water mark lags behind now and then: never below a figure seen.
    double peakMb = PeakResidentMb();
    for (double mb : resident) peakMb = std::max(peakMb, mb);
    const bool everyCar = racesComplete == n;
    // All three conditions must hold. Growth has an upper limit only, so shrinking memory passes.
    const bool ok = everyCar && nan.found == 0 && growth <= kAllowedGrowth;

    if (options.json) {
        // The ordered kind of JSON keeps the keys in the order written here instead of sorting
        // them by name.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (size_t i = 0; i < races.size(); ++i) {
            const SoakRace& r = races[i];
            list.push_back({{"race", i + 1},
                            {"track", r.setup.track},
                            {"car", r.setup.car},
                            {"seed", r.setup.seed},
                            {"built", r.built},
                            {"cars", r.cars},
                            {"cars_finished", r.carsFinished},
                            {"unfinished", r.unfinished},
                            {"recoveries", r.recoveries},
                            {"roll_overs", r.rollOvers},
                            {"sim_seconds", Round(r.simSeconds, 3)},
                            {"wall_seconds", Round(r.wallSeconds, 3)},
                            {"rss_mb", Round(r.residentMb, 1)}});
        }
        nlohmann::ordered_json out = {
            {"soak",
             {{"races", n},
              {"races_every_car_finished", racesComplete},
              {"cars", cars},
              {"cars_finished", carsFinished},
              {"recoveries", recoveries},
              {"roll_overs", rolls.rollOvers},
              {"nan_checks", nan.checks},
              {"nan_found", nan.found},
              {"first_nan", nan.first},
              {"rss_after_warm_up_mb", Round(memory.referenceMb, 1)},
              {"final_rss_mb", Round(memory.finalMb, 1)},
              {"peak_rss_mb", Round(peakMb, 1)},
              {"growth_after_warm_up_percent", Round(100.0 * growth, 2)},
              {"wall_seconds", Round(wall, 1)},
              {"goal_met", ok},
              {"per_race", list}}}};
        std::printf("%s\n", out.dump().c_str());
    } else {
        // The opponents plus the player's own car.
        std::printf("Soak: %d races in one process (tracks 1-9, cars 1-3, %d laps, %d cars a race), %.0f s\n", n,
                    options.laps, options.opponents + 1, wall);
        std::printf("  races, every car finished  %d of %d\n", racesComplete, n);
        std::printf("  cars finished              %d of %d\n", carsFinished, cars);
        std::printf("  recoveries                 %d\n", recoveries);
        std::printf("  roll-overs                 %d\n", rolls.rollOvers);
        // The text built for the first find is a temporary; it lives until printf returns, which
        // is just long enough for its c_str.
        std::printf("  NaN checks                 %lld, NaN or infinite found: %d%s%s\n", nan.checks, nan.found,
                    nan.found ? " (first: " : "", nan.found ? (nan.first + ")").c_str() : "");
        std::printf("  memory (RSS)               after race %d %.1f MB, final %.1f MB (%+.2f%%), peak %.1f MB\n",
                    memory.referenceRace, memory.referenceMb, memory.finalMb, 100.0 * growth, peakMb);
        // Names the setup along with the car, so the race can be run again with the same track,
        // car and seed.
        for (size_t i = 0; i < races.size(); ++i)
            for (const std::string& name : races[i].unfinished)
                std::printf("  not finished: race %zu (track %d, car %d, seed %u): %s\n", i + 1, races[i].setup.track,
                            races[i].setup.car, races[i].setup.seed, name.c_str());
        std::printf("  goal (every car finishes, no NaN, growth <= %.0f%% after %d races): %s\n",
                    100.0 * kAllowedGrowth, kWarmUpRaces, ok ? "met" : "NOT MET");
    }
    return ok ? 0 : 1;
}

}  // namespace sim
