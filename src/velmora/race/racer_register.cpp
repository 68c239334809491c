/*
 * Tracks one car's progress and keeps its record up to date for the race manager. Start reads the
 * manager's distance points and checkpoints and registers the record, so the manager's set-up has
 * to be done by then. After that two paths work together: every sixth frame Update follows the row
 * of distance points to measure the way left, and the trigger callback counts laps and
 * checkpoints. They meet in HitLastDP, which the point walk sets at the end of a lap and the
 * finish trigger requires and clears.
 */
#include "velmora/race/racer_register.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/text_mesh.hpp"
#include "velmora/audio/race_audio.hpp"
#include "velmora/helpers/child_transforms.hpp"
#include "velmora/markers/check_point_item.hpp"
#include "velmora/race/race_manager.hpp"

namespace Velmora {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

namespace {

/// Evaluations happen every this many frames.
constexpr int kEvaluationInterval = 6;

std::vector<engine::Ref<Transform>> ToRefs(const std::vector<Transform*>& transforms) {
    return {transforms.begin(), transforms.end()};
}

std::string NumberText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

void SetActiveWithChildren(GameObject& object) {
    object.SetActive(true);
    for (Transform* child : object.transform().children()) SetActiveWithChildren(child->gameObject());
}

}  // namespace

std::vector<Transform*> Racer_Register::GetChildTransforms(const Transform* RootTransform) {
    return Helpers::GetChildTransforms(RootTransform);
}

// --- lifecycle ---

void Racer_Register::Awake() {
    // A component disabled at this point skips the look-up. With RaceManager unset, Start stops
    // early, and Update and the triggers do nothing.
    if (!enabled()) return;
    if (GameObject* managerObject = world().Find("_RaceManager")) RaceManager = managerObject->GetComponent<Race_Manager>();
    if (CompareTag("Player")) IsPlayer = true;
    myTransform = &transform();
}

void Racer_Register::Start() {
    GamerDistanceChecker = transform().Find("_DistancePoint");
    // A missing child is reported, but Start goes on: the car still registers, and
    // ComputeRemainingDistance returns 0 for it.
    if (!GamerDistanceChecker) {
        engine::Log::Error(
            "VELMORA WARNING\r\nDistance checker object not found! Be sure _DistancePoint named object placed under "
            "child!");
        engine::DebugBreak();
    }
    Race_Manager* manager = RaceManager.Get();
    if (!manager) return;

    if (GameObject* checkPoints = manager->CheckPoints.Get()) {
        CheckpointArray = ToRefs(GetChildTransforms(&checkPoints->transform()));
        if (!CheckpointArray.empty()) {
            IsCheckPointSystemEnabled = true;
            CheckpointArrow = world().Find("CheckpointArrow");
            if (CheckpointArrow && manager->EnableCheckpointArrow) SetActiveWithChildren(*CheckpointArrow);
        }
    }

    // Read only once: if the manager has not built its container by now, the array stays empty and
    // the way left in the lap is taken as 0.
    if (GameObject* container = manager->DistanceTransformContainer.Get())
        DistanceArray = ToRefs(GetChildTransforms(&container->transform()));
    pointPositions_.clear();
    DistanceArrayLenght = static_cast<int>(DistanceArray.size());

    if (Transform* tag = transform().Find("_RacerTag")) {
        if (Transform* name = tag->Find("Name")) RacerTagName = name->gameObject().GetComponent<engine::TextMesh>();
        if (Transform* place = tag->Find("Place")) RacerTagPlace = place->gameObject().GetComponent<engine::TextMesh>();
    } else {
        RacerTagNotFound = true;
    }

    // A fresh identity: a whole number 1000..49999, drawn again while another
    // record has it, so the manager's look-up by ID finds this record.
    auto idTaken = [&](const std::string& id) {
        for (const RacerDetailPtr& r : *manager->ListRacers)
            if (r && r->ID == id) return true;
        return false;
    };
    std::string id;
    // The size test guarantees an end: with 1000 or more records the first draw is kept even if it
    // is taken.
    do {
        id = std::to_string(engine::Random::Range(1000, 50000));
    } while (idTaken(id) && manager->ListRacers->size() < 1000);
    RacerDetail = std::make_shared<Racer_Detail>();
    RacerDetail->ID = id;
    RacerID = id;
    RacerDetail->RacerLap = GamerCurrentLap;

    // The ID must be set first, as registration looks the record up by it. The record is shared,
    // so the name and player mark written below reach the manager's list as well.
    RaceManagerRacerIndex = manager->RegisterToGame(RacerDetail);

    if (IsPlayer) {
        RacerDetail->IsPlayer = true;
        RacerDetail->RacerName = RacerName;
    } else {
        RacerDetail->RacerName = manager->GetNameForRacer(RacerName);
        RacerName = RacerDetail->RacerName;
    }

    if (engine::TextMesh* place = RacerTagPlace.Get()) place->text = NumberText(RacerDetail->RacerStanding);
    if (engine::TextMesh* name = RacerTagName.Get()) name->text = RacerDetail->RacerName;
}

void Racer_Register::Update() {
    if (!RaceManager || !RacerDetail) return;
    if (++delay < kEvaluationInterval) return;
    delay = 0;
    EvaluateEverySixthFrame();
}

void Racer_Register::EvaluateEverySixthFrame() {
    Race_Manager& manager = *RaceManager;
    Racer_Detail& record = *RacerDetail;

    IsRacerFinished = record.RacerFinished;

    const float d = ComputeRemainingDistance();
    // On lap 1 of 3, with a RaceLength of 1000 and 400 left in the lap, this gives 400 + 1000 * 2
    // = 2400. A car that has finished is on lap 4 with 0 left, which gives -1000 and puts it ahead
    // of cars still driving.
    record.RacerDistance = d + manager.RaceLength * static_cast<float>(manager.RaceLaps - GamerCurrentLap);

    // The HUD gets the flag of the previous evaluation.
    if (IsPlayer) manager.ShowWrongWayForPlayer(IsWrongWay);

    const float angle = std::fabs(AngleDif);
    // Setting and clearing use different ranges, so the flag does not flicker. A difference of 180
    // degrees at 50 km/h sets it; at 100 degrees RotatedBack still holds and the flag stays as it
    // was; at 60 degrees it is cleared below.
    if (angle >= 120.0f && angle <= 230.0f && SpeedKmh() > 10.0f) {
        IsWrongWay = true;
        record.RacerWrongWay = true;
    }
    if (!RotatedBack) {
        IsWrongWay = false;
        record.RacerWrongWay = false;
    }

    // One frame's time every sixth frame: the lock lasts about six times its nominal second.
    if (isTriggerLocked) {
        triggerLockTime -= world().time.deltaTime;
        if (triggerLockTime <= 0) {
            isTriggerLocked = false;
            triggerLockTime = 1;
        }
    }

    // Keep the place over the car in step with the standings.
    if (engine::TextMesh* place = RacerTagPlace.Get()) place->text = NumberText(record.RacerStanding);
}

// --- distance ---

int Racer_Register::IndexOf(const Transform* point) const {
    for (size_t i = 0; i < DistanceArray.size(); ++i)
        if (DistanceArray[i].Get() == point) return static_cast<int>(i);
    return -1;
}

// Returns the way left in the current lap and, in the same pass, moves the target on when it has
// been reached. CurrentDistancePointIndex is the target and LastDistancePointIndex remembers the
// one before it.
float Racer_Register::ComputeRemainingDistance() {
    if (IsRacerFinished && !IsRacerDestroyed) return 0;
    const int n = static_cast<int>(DistanceArray.size());
    Transform* checker = GamerDistanceChecker.Get();
    if (n == 0 || !checker) return 0;  // nothing to measure against

    // Until the start trigger is crossed, each evaluation sets the target back to the first point,
    // so driving about before the start brings no progress.
    if (!IsRacerStarted) {
        CurrentDistancePointIndex = 0;
        LastDistancePointIndex = 0;
    }
    if (CurrentDistancePointIndex < 0 || CurrentDistancePointIndex >= n) CurrentDistancePointIndex = 0;
    if (CurrentDistancePointIndex == n - 1) DistanceCheckingStuffLocked = true;

    if (static_cast<int>(pointPositions_.size()) != n) CacheDistancePoints();
    const Transform& car = transform();
    Transform* target = DistanceArray[CurrentDistancePointIndex].Get();
    if (!target) return 0;
    Vec3 targetPos = pointPositions_[CurrentDistancePointIndex];
    // Levelling the point with the car keeps height differences out of the test below, which looks
    // at z, the distance ahead in the car's own frame; a negative z means the point is behind.
    targetPos.y = car.position().y;
    RelativeDPPosition = car.InverseTransformPoint(targetPos);
    AngleOfDP = target->eulerAngles().y;
    AngleOfVH = car.eulerAngles().y;
    AngleDif = AngleOfDP - AngleOfVH;
    const float angle = std::fabs(AngleDif);
    // Headings that nearly agree can still differ by almost 360: point at 350 and car at 10 gives
    // 340, outside the range. Point at 10 and car at 190 gives 180, so the car faces back.
    RotatedBack = angle >= 80.0f && angle <= 270.0f;

    // The target moves on once it is at most 1 unit ahead or already behind, and only for a car
    // facing along the track. HitLastDP holds the target on the last point until the finish
    // trigger is crossed.
    if (RelativeDPPosition.z <= 1.0f && !RotatedBack && !HitLastDP) {
        // The nearest point; the first of equals wins.
        int closest = -1;
        float best = std::numeric_limits<float>::infinity();
        const Vec3 nose = checker->position();
        for (int i = 0; i < n; ++i) {
            if (!DistanceArray[i].Get()) continue;
            const float dist = engine::Distance(pointPositions_[i], nose);
            if (dist < best) {
                best = dist;
                closest = i;
            }
        }
        ClosestDP = closest >= 0 ? DistanceArray[closest].Get() : nullptr;

        // The last point can be the target without HitLastDP when the step after a restore picks
        // it as the nearest. The walk then starts over at the first point.
        if (CurrentDistancePointIndex + 1 == n) {
            if (DistanceCheckingStuffLocked) {
                CurrentDistancePointIndex = 0;
                LastDistancePointIndex = 0;
                HitLastDP = false;
            }
        } else if (CurrentDistancePointIndex < LastDistancePointIndex) {
            // With target 7 and point 6 nearest, the target is set back to 6. The next pass
            // through here sees 6 below 7 and restores 7, and From4 makes the step after that take
            // the nearest point.
            if (CurrentDistancePointIndex != 0) {
                CurrentDistancePointIndex = LastDistancePointIndex;  // the target went back: restore it
                From4 = true;
            } else if (LastDistancePointIndex == n - 2) {
                // With 51 points a lap ends on target 50, reached from 49, which is n - 2. The
                // finish trigger sets the target to 0 but leaves 49 here, and that pair marks a
                // completed lap.
                LastDistancePointIndex = 0;  // a new lap began
                HitLastDP = false;
            } else if (n == 1) {
                CurrentDistancePointIndex = LastDistancePointIndex;
            } else {
                // Jumped back to the first point early in the lap (the nearest
                // point when the target was reached): restore it as any other
                // target that went back. Left there, the target would wait for
                // a new lap that can never begin, and the car could not finish.
                CurrentDistancePointIndex = LastDistancePointIndex;
                From4 = true;
            }
        } else if (closest >= 0) {
            // If the target itself is nearest, progress is normal and 7 becomes 8; if point 9 is
            // nearest, the target jumps to 9. A nearest last point also counts as in sequence, so
            // a car starting a lap close to the finish moves on by one instead of jumping to the
            // end.
            const bool inSequence = closest + 1 == n || CurrentDistancePointIndex + 1 == closest + 1;
            LastDistancePointIndex = CurrentDistancePointIndex;
            if (inSequence && !From4) {
                CurrentDistancePointIndex += 1;
                if (CurrentDistancePointIndex == n - 1) HitLastDP = true;
            } else {
                CurrentDistancePointIndex = closest;
                From4 = false;
            }
        }
    }

    // The polyline from the target to the finish, then the way to the target.
    float d = lengthToFinish_[CurrentDistancePointIndex];
    // Measured from "_DistancePoint", not from the car's origin: 5 units before a target that lies
    // 40 from the finish gives 45.
    if (DistanceArray[CurrentDistancePointIndex].Get())
        d += engine::Distance(checker->position(), pointPositions_[CurrentDistancePointIndex]);
    return d;
}

void Racer_Register::CacheDistancePoints() {
    // The distance points are laid out once when the race is set up and never
    // move, so their positions and the polyline lengths to the finish are read
    // once rather than walked through the transforms at every evaluation.
    const int n = static_cast<int>(DistanceArray.size());
    pointPositions_.assign(n, Vec3(0));
    lengthToFinish_.assign(n, 0.0f);
    for (int i = 0; i < n; ++i)
        if (Transform* p = DistanceArray[i].Get()) pointPositions_[i] = p->position();
    // Summed from the back: 4 points spaced 20 apart give 60, 40, 20 and 0. A piece next to a
    // missing point adds no length.
    for (int j = n - 2; j >= 0; --j) {
        const bool both = DistanceArray[j].Get() && DistanceArray[j + 1].Get();
        lengthToFinish_[j] = lengthToFinish_[j + 1] + (both ? engine::Distance(pointPositions_[j], pointPositions_[j + 1]) : 0.0f);
    }
}

float Racer_Register::SpeedKmh() const {
    // Metres per second times 3.6, so 20 gives 72 km/h. A car without a rigidbody reads as 0 and
    // never passes the speed test for driving the wrong way.
    const engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    return body ? engine::Magnitude(body->velocity()) * 3.6f : 0.0f;
}

// --- triggers ---

void Racer_Register::OnTriggerEnter(engine::Collider* other) {
    if (other) TriggerEntered(other->gameObject());
}

void Racer_Register::TriggerEntered(GameObject& trigger) {
    if (!enabled()) return;
    Race_Manager* manager = RaceManager.Get();
    if (!manager || !RacerDetail) return;
    Racer_Detail& record = *RacerDetail;

    // Before the start only the start trigger further down has an effect; after the car's finish
    // no more laps or checkpoints are counted.
    if (IsRacerStarted && !IsRacerFinished) {
        if (isTriggerLocked) return;

        const GameObject* finish = manager->FinishPoint.Get();
        // HitLastDP demands that the points were followed to the end first, so crossing the line
        // at the start or turning back over it adds no lap.
        if (finish && trigger.name == finish->name && HitLastDP) {
            DistanceCheckingStuffLocked = false;
            CurrentDistancePointIndex = 0;
            HitLastDP = false;
            GamerCurrentLap += 1;
            record.RacerLap = GamerCurrentLap;
            // MyTimeFix is the sum of the finished laps: with laps ending at 62 and 120 seconds,
            // the lap times are 62 and 58.
            const float lapTime = manager->TimeTotal - MyTimeFix;
            record.RacerLapTimes.push_back(lapTime);
            // The lap was raised just above, so completing lap 3 of 3 compares 4 with 3.
            const bool justFinished = GamerCurrentLap > manager->RaceLaps;
            if (justFinished) {
                IsRacerFinished = true;
                record.RacerFinished = true;
                record.RacerTotalTime = manager->TimeTotal;
                if (IsPlayer && manager->PlayerContinuesAfterFinish) SwitchToAIMode();
            }
            MyTimeFix += lapTime;
            record.RacerLastTime = lapTime;
            if (record.RacerBestTime == 0 || lapTime < record.RacerBestTime) record.RacerBestTime = lapTime;
            if (CompareTag("Player")) {
                manager->CurrentTimeFixForPlayer = MyTimeFix;
                manager->TimePlayerLast = lapTime;
                manager->TimePlayerBest = record.RacerBestTime;
                // Left alone after the last lap, so the player's lap stays at 3 of 3 instead of
                // going on to 4.
                if (!justFinished) manager->RaceActiveLap += 1;
            }
        }

        // While the car is racing, a trigger with any tag records a speed here. The tag matters
        // only in the call that has just finished the car's race, where IsRacerFinished is already
        // true.
        if (IsCheckPointSystemEnabled && (trigger.CompareTag("CheckPoint") || !IsRacerFinished)) {
            record.AddSectorSpeedAndTime({GamerCurrentLap, 0.0f, static_cast<float>(engine::RoundToInt(SpeedKmh()))});
            if (IsPlayer && CurrentCheckpointIndexInContainer >= 0 &&
                CurrentCheckpointIndexInContainer < static_cast<int>(CheckpointArray.size())) {
                // Checkpoints count only in order: a player who misses the second one gets no
                // bonus for the third until the second has been passed.
                const Transform* expected = CheckpointArray[CurrentCheckpointIndexInContainer].Get();
                if (expected && trigger.name == expected->gameObject().name)
                    SetNextCheckPoint(CurrentCheckpointIndexInContainer);
            }
        }
    }

    const GameObject* start = manager->StartPoint.Get();
    // Tested after the finish part, so when one trigger serves as both start and finish, the lap
    // is counted before the lock is set.
    if (start && trigger.name == start->name) {
        IsRacerStarted = true;
        isTriggerLocked = true;
    }
}

// The argument is not used: the passed checkpoint is the one at CurrentCheckpointIndexInContainer,
// which then moves on and wraps, so of 4 checkpoints index 3 is followed by 0.
void Racer_Register::SetNextCheckPoint(int /*PassedCheckpointIndex*/) {
    Race_Manager* manager = RaceManager.Get();
    const int count = static_cast<int>(CheckpointArray.size());
    if (!manager || count == 0) return;
    if (CurrentCheckpointIndexInContainer < 0 || CurrentCheckpointIndexInContainer >= count)
        CurrentCheckpointIndexInContainer = 0;
    if (Transform* expected = CheckpointArray[CurrentCheckpointIndexInContainer].Get())
        manager->PlayerPassedCheckPoint(expected->gameObject().GetComponent<CheckPointItem>());
    if (Race_Audio* audio = manager->GameAudioComponent.Get()) audio->PlayCheckPointAudio();
    CurrentCheckpointIndexInContainer += 1;
    if (CurrentCheckpointIndexInContainer >= count) CurrentCheckpointIndexInContainer = 0;
}

void Racer_Register::SwitchToAIMode() {
    // The racing package's own sample car components, looked up by name: the
    // game's cars carry none of them, and then nothing changes.
    engine::Component* basicAI = nullptr;
    engine::Component* aiController = nullptr;
    engine::Component* humanController = nullptr;
    for (const auto& c : gameObject().components()) {
        const std::string type = c->TypeName();
        if (type == "Velmora::Velmora_Racer_Basic_AI") basicAI = c.get();
        else if (type == "Velmora::VelmoraCar_AIController") aiController = c.get();
        else if (type == "Velmora::VelmoraCar_HumanController") humanController = c.get();
    }
    // Both computer-driver components are required before anything changes; otherwise the human
    // controller would be switched off with nothing to replace it.
    if (!basicAI || !aiController) return;
    basicAI->SetEnabled(true);
    aiController->SetEnabled(true);
    if (humanController) humanController->SetEnabled(false);
}

}  // namespace Velmora
