#pragma once
// What the player's input adapters share: the car as the computer drivers
// sense it (IVelmoraRacer), the lazy connection to the race manager and the
// car's own tracker, and the rpm and speed refreshed on every request.

#include "carvex/car_controller.hpp"
#include "engine/core/object.hpp"
#include "velmora/interfaces/ivelmora_racer.hpp"

namespace Carvex {
class Drivetrain;
}

namespace Velmora {

class Race_Manager;
class Racer_Register;

class Carvex20_PlayerInput : public Carvex::CarController, public Interfaces::IVelmoraRacer {
public:
    engine::Ref<Race_Manager> RaceManager;
    engine::Ref<Racer_Register> RaceRegister;
    /// The car's automatic-gearbox setting at connection, restored while racing.
    bool previousAutomaticValue = true;
    /// Engine rpm, refreshed on every request.
    float VelmoraRPM = 0;
    /// Speed in km/h, whole number (halves to even), refreshed on every request.
    float VelmoraSpeed = 0;

    // --- IVelmoraRacer ---
    float Speed() const override { return VelmoraSpeed; }
    /// Stores a speed until the next request overwrites it.
    void SetSpeed(float value) override { VelmoraSpeed = value; }
    engine::Vec3 Position() const override;
    engine::Transform* CachedTransform() const override;
    engine::GameObject* CachedObject() const override;
    eAIRoadPosition CurrentRoadPosition() const override { return static_cast<eAIRoadPosition>(0); }
    engine::Vec3 Velocity() const override;

protected:
    /// While the race manager is not set: captures the automatic-gearbox
    /// setting, registers the car with the recovery helper and finds the race
    /// manager ("_RaceManager") and the car's tracker.
    void ConnectRace();
    /// Refreshes VelmoraRPM and VelmoraSpeed.
    void RefreshReads();
    Carvex::Drivetrain* drivetrain() const;
    /// True when the race has started and this car has not finished. Logs once
    /// when the race manager or the tracker is missing (the car then stays as before the start).
    bool Racing();

    /// The package's automatic gearbox works between the forward gears only: a
    /// racing car standing in neutral with the throttle open is put in first
    /// gear, so an automatic car drives off at the start without a gear button.
    void DriveOffInFirst(Carvex::DriverInput& input, bool racing) const;
    /// Puts the car back on the track for a pressed reset control, then for a
    /// raised MainVariables::resetCar (which it clears). A failure is logged.
    void Recover(bool resetPressed);

private:
    bool warnedNoRace_ = false;
};

}  // namespace Velmora
