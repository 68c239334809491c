#pragma once
// What korvanta-sim watches on each car while a race runs, beside what the
// race itself records: roll-overs, time off the road (from the road's edge),
// and how close the other cars come to a car that was just put back on the
// track. The computer driver counts its own reversing episodes, recoveries
// and failed steps; the runner reads those at the end.
//
// Design note: the roll check is two multiplications per car and runs every
// frame, so a brief tumble is never missed; the road check finds the nearest
// centre-line sample near the one found last time (a window along the lap),
// which is cheap and stays on the right level where the road crosses itself.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace content {
class TrackLayout;
}
namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine
namespace Velmora {
class Velmora_Racer_Pro_AI;
}

namespace sim {

/// A car counts as rolled over once its up axis leans past this from the world's up (degrees).
constexpr float kRollOverDegrees = 60.0f;
/// The roll-over ends once the car has leant less than this again (degrees)
/// for kUprightSeconds: a car tumbling twice rolled over once.
constexpr float kUprightDegrees = 30.0f;
constexpr double kUprightSeconds = 1.0;
/// A car is off the road when its centre is this far outside the road's edge
/// (metres): all four wheels are off the asphalt.
constexpr float kOffRoadMetres = 1.0f;
/// The speed of a roll-over's incident is the highest speed over this many game seconds before it.
constexpr double kRollOverLookBackSeconds = 2.0;

struct RollOver {
    double time = 0;            ///< game seconds
    float speedKmh = 0;         ///< when the car passed kRollOverDegrees
    float speedBeforeKmh = 0;   ///< highest speed in the kRollOverLookBackSeconds before
};

/// What the watch saw of one car.
struct CarWatch {
    std::vector<RollOver> rollOvers;
    double offRoadSeconds = 0;
    double longestOffRoadSeconds = 0;
    bool offRoadAtEnd = false;
    /// One per recovery: the closest any other car came (centre to centre, m)
    /// from the moment the car was put back until its parts were back on
    /// their own layer.
    std::vector<float> recoveryGaps;
};

class RaceWatch {
public:
    /// `layout` may be null (no road checks then).
    explicit RaceWatch(const content::TrackLayout* layout) : layout_(layout) {}

    /// A car to watch; `driver` may be null. Returns its index.
    int Add(engine::Transform& car, engine::Rigidbody* body, Velmora::Velmora_Racer_Pro_AI* driver);

    /// Every frame: roll-overs and the cars around a recovered car.
    void EveryFrame(double now);
    /// Now and then (`sinceLast` game seconds after the previous call): the road and the speed history.
    void Sample(double now, double sinceLast);
    /// At the end of the race: open spells are closed.
    void Finish(double now);

    const CarWatch& car(int index) const { return cars_[static_cast<size_t>(index)].seen; }

private:
    struct Watched {
        engine::Ref<engine::Transform> transform;
        engine::Ref<engine::Rigidbody> body;
        engine::Ref<Velmora::Velmora_Racer_Pro_AI> driver;
        CarWatch seen;
        bool rolled = false;
        double uprightSince = -1;  // game time the rolled car came upright, -1 while it leans
        int sample = -1;          // nearest centre-line sample found last
        double offSince = -1;     // game time the current off-road spell began
        int recoveriesSeen = 0;
        bool recoveryOpen = false;
        float recoveryGap = 0;
        std::vector<std::pair<double, float>> speeds;  // (time, km/h), the last few seconds
    };
    float NearestOther(size_t index) const;
    void CloseRecovery(Watched& w);
    bool OffRoad(Watched& w, const engine::Vec3& p);

    const content::TrackLayout* layout_ = nullptr;
    std::vector<Watched> cars_;
};

}  // namespace sim
