/*
 * Turns one driver's answer into the values a car drives with. RequestInput fills a DriverInput
 * through the virtual GetDriverInput, bounds it, then writes the public fields and passes start
 * and shift requests to the drivetrain. Without an override or a provider, the answer stays at its
 * defaults, so the pedals ease back to zero.
 */
#include "carvex/car_controller.hpp"

#include <cmath>

#include "carvex/drivetrain.hpp"
#include "engine/core/math.hpp"

namespace Carvex {
namespace {
float Sane(float v, float lo, float hi) { return std::isfinite(v) ? engine::Clamp(v, lo, hi) : 0.0f; }
}  // namespace

void CarController::SetInputProvider(engine::Component* provider) { provider_.Reset(provider); }

ICarInputProvider* CarController::inputProvider() const {
    engine::Component* c = provider_.Get();
    return c ? dynamic_cast<ICarInputProvider*>(c) : nullptr;
}

void CarController::GetDriverInput(DriverInput& input) {
    // The check against this stops a controller set as its own provider from calling itself
    // without end.
    if (ICarInputProvider* p = inputProvider(); p && p != this) p->GetDriverInput(input);
}

void CarController::RequestInput(Drivetrain& drivetrain, float elapsedSeconds) {
    DriverInput in;
    // Seeded before asking, so a driver that leaves the gear alone causes no shift below.
    in.targetGear = drivetrain.gear();
    GetDriverInput(in);
    in.throttle = Sane(in.throttle, 0, 1);
    in.brake = Sane(in.brake, 0, 1);
    in.steer = Sane(in.steer, -1, 1);
    in.handbrake = Sane(in.handbrake, 0, 1);
    in.clutch = Sane(in.clutch, 0, 1);
    lastInput_ = in;

    const float dt = std::max(0.0f, elapsedSeconds);
    if (smoothInput) {
        // At the default rate of 6 per second, a 0.02 s step moves the throttle by at most 0.12.
        throttle = engine::MoveTowards(Sane(throttle, -2, 2), in.throttle, throttleRate * dt);
        brake = engine::MoveTowards(Sane(brake, 0, 1), in.brake, brakeRate * dt);
        steer = engine::MoveTowards(Sane(steer, -1, 1), in.steer, steerRate * dt);
    } else {
        throttle = in.throttle;
        brake = in.brake;
        steer = in.steer;
    }
    handbrake = in.handbrake;
    clutch = in.clutch;
    brakeKey = in.brake > 0.0f;
    if (in.startEngine) drivetrain.engineRunning = true;
    if (in.targetGear != drivetrain.gear()) drivetrain.ShiftTo(in.targetGear);
}

}  // namespace Carvex
