#pragma once
// The AI vehicle adapter: connects a computer driver (through
// IVelmoraCarController) to a car of the vehicle package (through the
// driver-input hook). It holds the inputs between the driver's physics steps
// and the package's once-a-frame requests, picks gears itself around
// reversing and at the start, and overrides the driver completely before the
// start, after this car has finished, and once the race is over for the
// player (MainVariables::raceFinished), when it brings the car to a stop.
//
// Design note: the throttle input handed to the package is always 1 while
// the car is driven (0 once the race is over). The driver's throttle reaches
// the package only as its current throttle value, which the package's next
// request replaces; the driver controls speed through the brake input
// (IsBraking with the Brake argument of ApplyDrive).
//
// Sits on every opponent car beside a Racer_Register, the car's Drivetrain
// and Rigidbody; on the player's car it stays disabled until the end-of-race
// handover.

#include "carvex/car_controller.hpp"
#include "engine/core/object.hpp"
#include "velmora/interfaces/ivelmora_car_controller.hpp"

namespace Carvex {
class Drivetrain;
}

namespace engine {
class Rigidbody;
}

namespace Velmora {

class Race_Manager;
class Racer_Register;

class Carvex20_AIController : public Carvex::CarController, public Interfaces::IVelmoraCarController {
public:
    /// Reversing, the car backs out no faster than this, km/h.
    static constexpr float kReverseTopKmh = 15;

    // --- fields, in declaration order ---
    engine::Ref<Race_Manager> RaceManager;
    engine::Ref<Racer_Register> RaceRegister;
    /// Inputs handed to the package on its next request.
    float VelmoraThrottle = 0;
    float VelmoraSteer = 0;
    float VelmoraBrake = 0;
    float VelmoraHandbrake = 0;
    /// Gear the adapter asks for: 0 reverse, 1 neutral, 2 first gear.
    int VelmoraGear = 0;
    /// Given to the package's automatic-gearbox switch on each request.
    bool VelmoraGearsAuto = false;
    /// Engine rpm and speed (km/h, whole number), refreshed on each request.
    float VelmoraRPM = 0;
    float VelmoraSpeed = 0;
    bool isReversing = false;
    bool isBraking = false;
    /// A reversing episode happened and its end has not been handled yet.
    bool isPreviouslyReversed = false;
    /// VelmoraGear goes to the package on the next request.
    bool gearChangedByAI = false;
    /// Scene setting: also pull the handbrake to 0.5 once the race is over.
    bool enemyCar = false;

    void Awake() override;

    /// Finds the race manager ("_RaceManager") and the car's tracker while the manager is missing.
    void ConnectToInstances();

    // --- the driver-input hook ---
    void GetDriverInput(Carvex::DriverInput& input) override;

    // --- IVelmoraCarController ---
    float Speed() const override { return VelmoraSpeed; }
    /// Stores a speed until the next request overwrites it.
    void SetSpeed(float value) { VelmoraSpeed = value; }
    float Rpm() const override { return VelmoraRPM; }
    int Gear() const override { return VelmoraGear; }
    /// Stores the gear and asks the package for it on the next request, so a
    /// car put back on the track in first gear really is in first gear (a
    /// stored gear alone would leave a car standing in neutral for good).
    void SetGear(int value) override {
        VelmoraGear = value;
        gearChangedByAI = true;
    }
    void SetIsReversing(bool value) override { isReversing = value; }
    void SetIsPreviouslyReversed(bool value) override { isPreviouslyReversed = value; }
    void SetIsBraking(bool value) override { isBraking = value; }
    float MaxSteer() const override { return 1; }
    /// The HandBrake argument is not used: the race phase decides the handbrake.
    void ApplyDrive(float Throttle, float Brake, bool HandBrake) override;
    void ApplySteer(float Steer) override { VelmoraSteer = Steer; }
    /// Gear choice is left to the automatic gearbox and the rules of ApplyDrive.
    void ShiftGears() override {}

private:
    Carvex::Drivetrain& RequireDrivetrain() const;
    /// Speed toward the car's tail, km/h (negative while rolling forwards).
    float BackwardSpeedKmh() const;
    /// The car's rigid body, found on first use (a component search costs
    /// more than the rest of a request); looked up again once it is gone.
    engine::Rigidbody* Body() const;
    /// The input-smoothing switch as it was before reversing began.
    bool smoothingBeforeReverse_ = true;
    mutable engine::Ref<Carvex::Drivetrain> drivetrain_;
    mutable engine::Ref<engine::Rigidbody> body_;
};

}  // namespace Velmora
