#include "velmora/carvex/carvex20_ai_controller.hpp"

#include <stdexcept>

#include "carvex/drivetrain.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/race/racer_register.hpp"

namespace Velmora {

void Carvex20_AIController::Awake() {
    // Reversing holds full throttle and full brake together: in reverse gear
    // the throttle must drive anyway.
    reverseIgnoresBrake = true;
}

Carvex::Drivetrain& Carvex20_AIController::RequireDrivetrain() const {
    if (auto* d = drivetrain_.Get()) return *d;
    if (auto* d = GetComponent<Carvex::Drivetrain>()) {
        drivetrain_ = d;
        return *d;
    }
    throw std::runtime_error("Carvex20_AIController: no Drivetrain on the car");
}

engine::Rigidbody* Carvex20_AIController::Body() const {
    if (auto* b = body_.Get()) return b;
    auto* b = GetComponent<engine::Rigidbody>();
    body_ = b;
    return b;
}

float Carvex20_AIController::BackwardSpeedKmh() const {
    const auto* body = Body();
    return body ? -glm::dot(body->velocity(), transform().forward()) * 3.6f : 0.0f;
}

void Carvex20_AIController::ConnectToInstances() {
    if (RaceManager) return;
    engine::GameObject* managerObject = world().Find("_RaceManager");
    RaceManager = managerObject ? managerObject->GetComponent<Race_Manager>() : nullptr;
    RaceRegister = GetComponent<Racer_Register>();
}

void Carvex20_AIController::GetDriverInput(Carvex::DriverInput& input) {
    ConnectToInstances();
    input.steer = VelmoraSteer;
    input.throttle = VelmoraThrottle;
    input.brake = VelmoraBrake;
    input.handbrake = VelmoraHandbrake;
    input.clutch = 0;
    Carvex::Drivetrain& drivetrain = RequireDrivetrain();
    drivetrain.automatic = VelmoraGearsAuto;
    VelmoraRPM = drivetrain.rpm();
    auto* body = Body();
    if (!body) throw std::runtime_error("Carvex20_AIController: no Rigidbody on the car");
    VelmoraSpeed = static_cast<float>(engine::RoundToInt(engine::Magnitude(body->velocity()) * 3.6f));
    input.startEngine = false;
    if (gearChangedByAI) {
        input.targetGear = VelmoraGear;
        gearChangedByAI = false;
    } else {
        // Keep the gear the car is in.
        input.targetGear = drivetrain.gear();
    }
}

void Carvex20_AIController::ApplyDrive(float Throttle, float Brake, bool /*HandBrake*/) {
    Race_Manager* manager = RaceManager.Get();
    if (!manager) return;

    if (game::MainVariables::raceFinished) {
        // The race is over for the player: every car driven here stops.
        if (enemyCar) VelmoraHandbrake = 0.5f;
        VelmoraThrottle = 0;
        VelmoraBrake = 1;
        gearChangedByAI = true;
        VelmoraGearsAuto = true;
        brake = 1;
        throttle = 0;
        VelmoraGear = Carvex::kNeutralGear;
        return;
    }

    if (isReversing) {
        // The driver reverses with full "brake" (a throttle of -1). The
        // package's brake pedal does not drive in reverse gear, so the amount
        // goes to its throttle: that is what turns the driver's brake into
        // reverse drive.
        brake = 0;
        throttle = engine::Clamp(Brake, -1.5f, 1.5f);
    } else {
        brake = Brake;
        throttle = engine::Clamp(Throttle, -1.5f, 1.5f);
    }

    Racer_Register* reg = RaceRegister.Get();
    if (!reg) throw std::runtime_error("Carvex20_AIController: no Racer_Register on the car");
    const bool started = manager->IsRaceStarted;
    if (started && !reg->IsRacerFinished && !reg->IsRacerDestroyed) {
        VelmoraHandbrake = 0;
        VelmoraGearsAuto = true;
    } else if (reg->IsRacerFinished && !manager->AiContinuesAfterFinish && !reg->IsRacerDestroyed) {
        steer = 0;
        isBraking = true;
        VelmoraHandbrake = 0.5f;
        gearChangedByAI = true;
        brake = 1;
        throttle = 0;
        VelmoraGearsAuto = false;
    } else if (!started) {
        VelmoraGearsAuto = false;
        VelmoraGear = Carvex::kNeutralGear;
        throttle = 0.8f;
        steer = 0;
    }

    if (isReversing) {
        VelmoraGear = Carvex::kReverseGear;
        if (!isPreviouslyReversed) smoothingBeforeReverse_ = smoothInput;
        smoothInput = false;
        isPreviouslyReversed = true;
        gearChangedByAI = true;
        VelmoraBrake = 1;
        VelmoraThrottle = 1;
        VelmoraGearsAuto = true;
        // Backing out is done at walking pace: faster than that the car
        // coasts on the brake, so the locked steering turns it round rather
        // than sending it backwards down the track.
        if (BackwardSpeedKmh() > kReverseTopKmh) {
            VelmoraThrottle = 0;
            throttle = 0;
        }
    } else {
        VelmoraThrottle = 1;
        if (VelmoraGear == Carvex::kNeutralGear && started) {
            Carvex::Drivetrain& drivetrain = RequireDrivetrain();
            if (drivetrain.gear() <= Carvex::kNeutralGear) {
                VelmoraGear = Carvex::kFirstGear;
                drivetrain.SetGear(Carvex::kFirstGear);
            }
        }
    }

    if (!isBraking) VelmoraBrake = 0;
    else if (!isReversing) VelmoraBrake = brake;

    if (isPreviouslyReversed && !isReversing) {
        // Reversing over: the inputs move gradually again, as before it (a
        // car without smoothing would take every request's full throttle).
        smoothInput = smoothingBeforeReverse_;
        isPreviouslyReversed = false;
        gearChangedByAI = true;
        VelmoraGear = Carvex::kFirstGear;
        VelmoraBrake = 0;
    }
}

}  // namespace Velmora
