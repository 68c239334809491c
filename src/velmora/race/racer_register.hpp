#pragma once
// A car's progress tracker. Every car, the player's and the computer's, has
// one: it creates the car's record (Racer_Detail) and registers it with the
// race manager, notices the start, finish and checkpoint triggers, counts laps
// and lap times, marks the finish, and every sixth frame measures how far the
// car still has to drive and whether it drives the wrong way.
//
// Design note — distance along the lap. The manager samples the waypoint
// spline once into a row of distance points P0 .. Pn-1 (the finish last). A
// car follows that row with a target index that moves forward one point at a
// time once the car has come within 1 unit of it; the remaining distance is
// the straight distance to the target plus the polyline from the target to the
// finish. Measuring against fixed points needs no spline evaluation per car
// and frame, and the nearest-point search only runs when the target is
// reached. The target never moves backwards on its own: a car that spins and
// drives towards an earlier point keeps its target unless the nearest point is
// out of sequence, in which case the target jumps there. A lap only counts at
// the finish trigger once the target reached the last point, so a car that
// crosses the finish line right after the start does not gain a lap.
// The alternative, projecting the car onto the spline each time, was not
// taken: it costs a search over the curve for every car every evaluation and
// jumps across the track where the path comes close to itself.
//
// What the car must carry: a Rigidbody (its speed), a trigger-reporting
// collider, a child "_DistancePoint" (the measured point, usually at the nose),
// optionally "_RacerTag" with children "Name" and "Place" (the tag texts).
// The player's car is tagged "Player".

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "velmora/racer_detail.hpp"

namespace engine {
class GameObject;
class TextMesh;
class Transform;
}  // namespace engine

namespace Velmora {

class Race_Manager;

class Racer_Register : public engine::Component {
public:
    /// Name set on the car. The player's record takes it; a computer car gets a
    /// name from the manager, which is copied back here.
    std::string RacerName;
    /// The car has finished (copied from the record every sixth frame, set at the finish).
    bool IsRacerFinished = false;
    /// The car has passed the start trigger.
    bool IsRacerStarted = false;
    /// The car is out of the race; nothing sets it.
    bool IsRacerDestroyed = false;
    /// The car is tagged "Player".
    bool IsPlayer = false;
    engine::Ref<Race_Manager> RaceManager;
    /// This car's record, created when the tracker starts.
    RacerDetailPtr RacerDetail;
    /// Index the registration returned.
    int RaceManagerRacerIndex = 0;
    /// The lap being driven; RaceLaps + 1 after the finish.
    int GamerCurrentLap = 1;
    /// The 3D texts of the tag's "Name" and "Place" children.
    engine::Ref<engine::TextMesh> RacerTagName, RacerTagPlace;
    /// The car has no "_RacerTag" child.
    bool RacerTagNotFound = false;
    /// The "_DistancePoint" child.
    engine::Ref<engine::Transform> GamerDistanceChecker;
    /// The manager's distance points in order, the finish point last.
    std::vector<engine::Ref<engine::Transform>> DistanceArray;
    /// The checkpoints in order.
    std::vector<engine::Ref<engine::Transform>> CheckpointArray;
    /// The scene object "CheckpointArrow", if any.
    engine::Ref<engine::GameObject> CheckpointArrow;
    /// The checkpoint the player must pass next.
    int CurrentCheckpointIndexInContainer = 0;
    bool IsCheckPointSystemEnabled = false;
    /// Remaining trigger lock (see Update).
    float triggerLockTime = 1;
    /// Triggers are ignored for a while after the start trigger.
    bool isTriggerLocked = false;
    /// The distance point the car drives towards, and the previous target.
    int CurrentDistancePointIndex = 0;
    int LastDistancePointIndex = 0;
    /// The target has reached the last distance point.
    bool DistanceCheckingStuffLocked = false;
    /// The target seen from the car (height replaced by the car's own).
    engine::Vec3 RelativeDPPosition{0, 0, 0};
    /// Headings (degrees about the vertical axis, 0..360) of the target and the
    /// car, and their difference (target - car).
    float AngleOfDP = 0, AngleOfVH = 0, AngleDif = 0;
    /// The car faces away from the track direction.
    bool RotatedBack = false;
    /// The target was restored after it jumped back.
    bool From4 = false;
    bool IsWrongWay = false;
    int DistanceArrayLenght = 0;
    /// The target is the last distance point: the lap may now be completed.
    bool HitLastDP = false;
    /// Race time at which the current lap began, seconds.
    float MyTimeFix = 0;
    /// Frame counter for the every-sixth-frame work.
    int delay = 0;
    engine::Ref<engine::Transform> myTransform;
    /// Copy of the record's ID.
    std::string RacerID;
    /// The distance point nearest to "_DistancePoint" at the last evaluation.
    engine::Ref<engine::Transform> ClosestDP;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    /// The trigger reaction itself, by the trigger's object (OnTriggerEnter calls it).
    void TriggerEntered(engine::GameObject& trigger);
    /// The checkpoint argument is not used: the expected checkpoint is the one passed.
    void SetNextCheckPoint(int PassedCheckpointIndex);
    /// Hands the car to the racing package's own basic computer driver, when the
    /// car carries it (the game's cars do not; their hand-over is the autopilot).
    void SwitchToAIMode();
    static std::vector<engine::Transform*> GetChildTransforms(const engine::Transform* RootTransform);

    /// The remaining distance d of this lap (also advances the target).
    float ComputeRemainingDistance();
    /// The car's speed from its rigid body, km/h (0 without one).
    float SpeedKmh() const;

private:
    void EvaluateEverySixthFrame();
    /// Reads the distance points' positions and the polyline lengths to the finish.
    void CacheDistancePoints();
    int IndexOf(const engine::Transform* point) const;

    /// DistanceArray's positions, and the polyline length from each point to
    /// the finish point (CacheDistancePoints).
    std::vector<engine::Vec3> pointPositions_;
    std::vector<float> lengthToFinish_;
};

}  // namespace Velmora
