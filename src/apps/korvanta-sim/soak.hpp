#pragma once
// korvanta-sim --soak N: N races one after another in one process, cycling
// the nine tracks and the three cars (track = race % 9 + 1, car = race / 9 %
// 3 + 1, so every pairing comes round once in 27 races) with a different seed
// each race. It reports whether every car of every race finished, the
// recoveries, the roll-overs, the NaN checks (every frame the cars' bodies'
// positions, rotations and velocities; every half second every transform of
// the scene) and the process's memory (RSS) after each race, as a table or
// with --json as one object. The goal it checks: every car finishes, nothing
// is ever NaN, and memory after the last race is within kAllowedGrowth of
// memory after the first kWarmUpRaces (tracks, cars and sounds are made once
// and kept, so the first races grow on purpose).

#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "sim_options.hpp"

namespace engine {
class Rigidbody;
class Transform;
class World;
}  // namespace engine

namespace sim {

/// Races whose memory growth is expected (layouts and assets made once).
constexpr int kWarmUpRaces = 10;
/// Growth allowed after the warm-up, as a share of the memory then.
constexpr double kAllowedGrowth = 0.05;

/// Every transform of the scene is checked once in this many frames (the
/// cars' bodies every frame).
constexpr int kAllTransformsEveryFrames = 20;

/// The race `race` (0-based) of a soak: its track, car and seed.
struct SoakRacePlan {
    int track = 1;
    int car = 1;
    unsigned seed = 1;
};
SoakRacePlan PlanSoakRace(int race, unsigned baseSeed);

/// Checks, frame by frame, that no position, rotation or velocity is NaN or
/// infinite: the rigid bodies every frame, every transform every
/// kAllTransformsEveryFrames frames (and on the first frame of a world).
class NanWatch {
public:
    /// Call after every frame of the race.
    void Frame(engine::World& world);
    /// The next frames belong to race `race` (0-based; for the message).
    void NewRace(int race);

    long long checks = 0;  ///< objects checked (position and rotation; bodies also velocities)
    int found = 0;         ///< checks that met a NaN or infinity
    std::string first;     ///< the first one: "race N: <object> <what>"

private:
    void Found(const std::string& object, const char* what);
    engine::World* world_ = nullptr;
    std::vector<engine::Ref<engine::Rigidbody>> bodies_;
    int frame_ = 0;
    int race_ = 0;
};

/// Counts roll-overs of the race's cars (the objects with a racer tracker): a
/// car rolls over when its up axis leans past kLeanDegrees from the world's
/// up; the roll-over ends once it has leant less than kUprightDegrees for
/// kUprightSeconds of game time, so a car tumbling twice rolled over once.
class RollOverWatch {
public:
    static constexpr float kLeanDegrees = 60.0f;
    static constexpr float kUprightDegrees = 30.0f;
    static constexpr double kUprightSeconds = 1.0;

    /// Call after every frame of the race.
    void Frame(engine::World& world);
    int rollOvers = 0;  ///< over every race watched

private:
    struct Car {
        engine::Ref<engine::Transform> transform;
        bool rolled = false;
        double uprightSince = -1;  ///< game time the rolled car came upright, -1 while it leans
    };
    engine::World* world_ = nullptr;
    std::vector<Car> cars_;
    int frame_ = 0;
};

/// Memory growth over a soak from the RSS after each race, MB.
struct MemoryGrowth {
    int referenceRace = 0;     ///< 1-based race whose figure is the reference (the last of the warm-up)
    double referenceMb = 0;
    double finalMb = 0;
    double growth = 0;         ///< (final - reference) / reference
};
MemoryGrowth MeasureGrowth(const std::vector<double>& residentMbAfterEachRace);

/// Runs the soak; 0 when the goal was met, 1 when not.
int RunSoak(const SimOptions& options);

}  // namespace sim
