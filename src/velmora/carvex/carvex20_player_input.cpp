/*
 * Common ground for the player's input adapters: it links the car to the race, refreshes the
 * readings, decides whether the car may race and handles recovery. ConnectRace has to run before
 * Racing, which relies on the manager and record found there. DriveOffInFirst expects an input
 * whose throttle and gear are already filled in.
 */
#include "velmora/carvex/carvex20_player_input.hpp"

#include <exception>
#include <string>

#include "carvex/drivetrain.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/progress/main_variables.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/race/racer_register.hpp"
#include "velmora/racers/velmora_racer_helper.hpp"

namespace Velmora {

void Carvex20_PlayerInput::ConnectRace() {
    // The search repeats on each call until a manager is found, then costs only this test.
    if (RaceManager) return;
    // The setting must be read before the caller switches automatic off to hold the car in
    // neutral.
    if (Carvex::Drivetrain* d = drivetrain()) previousAutomaticValue = d->automatic;
    try {
        Velmora_Racer_Helper::HelperInit(&transform());
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("VELMORA WARNING\r\n") + e.what());
    }
    engine::GameObject* managerObject = world().Find("_RaceManager");
    RaceManager = managerObject ? managerObject->GetComponent<Race_Manager>() : nullptr;
    RaceRegister = GetComponent<Racer_Register>();
}

void Carvex20_PlayerInput::RefreshReads() {
    Carvex::Drivetrain* d = drivetrain();
    VelmoraRPM = d ? d->rpm() : 0;
    auto* body = GetComponent<engine::Rigidbody>();
    // Speed is a magnitude, so reversing also reads positive: 10 m/s either way gives 36 km/h.
    VelmoraSpeed = body ? static_cast<float>(engine::RoundToInt(engine::Magnitude(body->velocity()) * 3.6f)) : 0;
}

Carvex::Drivetrain* Carvex20_PlayerInput::drivetrain() const { return GetComponent<Carvex::Drivetrain>(); }

bool Carvex20_PlayerInput::Racing() {
    Race_Manager* manager = RaceManager.Get();
    Racer_Register* record = RaceRegister.Get();
    // The flag limits this to one warning per adapter, as the check runs on each request.
    if ((!manager || !record) && !warnedNoRace_) {
        engine::Log::Warning("VELMORA WARNING\r\n" + TypeName() +
                             ": no race manager \"_RaceManager\" or no Racer_Register on the car; the car is held "
                             "in neutral");
        warnedNoRace_ = true;
    }
    return manager && record && manager->IsRaceStarted && !record->IsRacerFinished;
}

void Carvex20_PlayerInput::DriveOffInFirst(Carvex::DriverInput& input, bool racing) const {
    Carvex::Drivetrain* d = drivetrain();
    // A request for another gear, such as reverse, is left alone, and without throttle the car
    // stays in neutral.
    if (racing && d && d->automatic && input.targetGear == Carvex::kNeutralGear && d->gear() == Carvex::kNeutralGear &&
        input.throttle > 0)
        input.targetGear = Carvex::kFirstGear;
}

void Carvex20_PlayerInput::Recover(bool resetPressed) {
    try {
        if (resetPressed) Velmora_Racer_Helper::RecoverCar();
        // The flag is shared game state, cleared after use so that one request gives one recovery.
        if (game::MainVariables::resetCar) {
            Velmora_Racer_Helper::RecoverCar();
            game::MainVariables::resetCar = false;
        }
    } catch (const std::exception& e) {
        // Cleared on failure too, otherwise the same failing recovery would be tried again on each
        // request.
        game::MainVariables::resetCar = false;
        engine::Log::Warning(std::string("VELMORA WARNING\r\n") + e.what());
    }
}

engine::Vec3 Carvex20_PlayerInput::Position() const { return transform().position(); }
engine::Transform* Carvex20_PlayerInput::CachedTransform() const { return &transform(); }
engine::GameObject* Carvex20_PlayerInput::CachedObject() const { return &gameObject(); }

engine::Vec3 Carvex20_PlayerInput::Velocity() const {
    auto* body = GetComponent<engine::Rigidbody>();
    return body ? body->velocity() : engine::Vec3(0);
}

}  // namespace Velmora
