#pragma once
// A car's set-up as data: engine, gearbox, tyres, axles, body. Units are SI
// (metres, kilograms, newtons, seconds) unless a name says otherwise (rpm,
// degrees). Car files in assets/cars/*.json name the same fields in the same
// nesting (see assets/cars/car1.json); a field left out keeps its default, a
// field of the wrong type or out of range is logged and keeps its default.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"

namespace Carvex {

struct EngineDef {
    float idleRpm = 900.0f;
    /// Fuel is cut above this engine speed.
    float redlineRpm = 6800.0f;
    /// Starting off, the clutch slips until the engine turns this fast.
    float engageRpm = 1800.0f;
    /// Peak torque at the crank, N*m.
    float maxTorque = 190.0f;
    /// Torque curve: (rpm, fraction of maxTorque) points, rising rpm; linear between them.
    std::vector<std::pair<float, float>> torqueCurve{
        {0, 0.45f}, {1000, 0.6f}, {2500, 0.85f}, {4200, 1.0f}, {5800, 0.95f}, {7000, 0.78f}, {8000, 0.6f}};
    /// Crank, flywheel and clutch, kg*m^2.
    float inertia = 0.18f;
    /// Engine braking at the redline with the throttle closed, N*m (less at lower rpm).
    float brakingTorque = 45.0f;
};

struct GearboxDef {
    /// Ratio by gear number: [0] reverse (negative), [1] neutral (0), [2] first, ... up to [7] sixth.
    std::vector<float> ratios{-3.3f, 0.0f, 3.4f, 2.1f, 1.5f, 1.15f, 0.95f, 0.8f};
    float finalDrive = 3.9f;
    /// Share of the engine's torque that reaches the wheels.
    float efficiency = 0.9f;
    /// The clutch is open this long during a shift, s.
    float shiftTime = 0.25f;
    /// Automatic gearbox: shift up above, down below these engine speeds.
    float shiftUpRpm = 6300.0f;
    float shiftDownRpm = 2600.0f;
    bool automatic = true;
};

struct TyreDef {
    /// Peak friction coefficients along and across the tyre.
    float longitudinalGrip = 1.0f;
    float lateralGrip = 1.0f;
    /// Slip ratio and slip angle (degrees) of peak grip.
    float peakSlipRatio = 0.12f;
    float peakSlipAngle = 8.0f;
    /// Grip when fully sliding, as a share of the peak.
    float slideGrip = 0.75f;
    /// Rolling resistance coefficient (force = coefficient x load).
    float rollingResistance = 0.014f;
};

struct AxleDef {
    /// Wheel centre height above the chassis origin with the spring fully compressed.
    float height = 0.33f;
    /// Distance of the axle from the chassis origin along +z (negative: behind it).
    float offset = 1.3f;
    /// Distance between the two wheel centres.
    float track = 1.55f;
    float wheelRadius = 0.32f;
    /// Wheel, hub and brake disc, kg*m^2.
    float wheelInertia = 1.1f;
    float suspensionTravel = 0.22f;
    /// Spring rate per wheel, N/m.
    float springRate = 32000.0f;
    /// Damper rate per wheel, N*s/m.
    float damperRate = 3200.0f;
    /// Anti-roll bar: extra force per metre of difference between the two sides, N/m.
    float antiRoll = 9000.0f;
    /// Brake torque per wheel at full pedal, N*m.
    float brakeTorque = 1800.0f;
    /// Handbrake torque per wheel, N*m (0: no handbrake on this axle).
    float handbrakeTorque = 0.0f;
    bool steered = false;
    bool driven = false;
};

struct CarDef {
    std::string name = "car";
    float mass = 1200.0f;
    /// Centre of mass in the chassis frame.
    engine::Vec3 centerOfMass{0.0f, 0.42f, 0.05f};
    /// The chassis box: full size and centre in the chassis frame.
    engine::Vec3 bodySize{1.75f, 0.9f, 4.3f};
    engine::Vec3 bodyCenter{0.0f, 0.8f, 0.0f};
    /// The body's collider as two boxes: a hull of the full width and length,
    /// this tall from the bottom of the body box, and above it a cabin set in
    /// by cabinInsetSide on each side and cabinInsetEnds at each end. With
    /// the hull around the centre of mass, walls and other cars push the car
    /// at that height and do not lever it over. 0: one box.
    float hullHeight = 0.0f;
    float cabinInsetSide = 0.1f;
    float cabinInsetEnds = 0.6f;
    /// Air drag: drag coefficient x frontal area, m^2.
    float dragArea = 0.7f;
    /// Full-lock front wheel angle at rest, degrees.
    float maxSteerAngle = 34.0f;
    /// Full lock is halved at this speed (m/s), so steering calms at speed.
    float steerHalvingSpeed = 40.0f;

    /// Brakes ease off before the wheels lock.
    bool antiLock = true;
    /// The throttle eases off while the driven wheels spin well past their grip.
    bool tractionControl = true;
    /// While the rear slides out past its grip, the throttle eases off and the
    /// front wheel on the outside of the slide brakes, turning the nose back.
    bool stabilityControl = true;
    EngineDef engine;
    GearboxDef gearbox;
    TyreDef tyre;
    AxleDef front{0.33f, 1.3f, 1.55f, 0.32f, 1.1f, 0.22f, 32000.0f, 3200.0f, 9000.0f, 1800.0f, 0.0f, true, false};
    AxleDef rear{0.33f, -1.25f, 1.55f, 0.32f, 1.1f, 0.22f, 30000.0f, 3000.0f, 6000.0f, 1200.0f, 2500.0f, false, true};
};

/// Reads a car set-up from JSON text. Problems are logged ("Carvex: car file
/// <source>: ...") and leave the defaults in place.
CarDef ParseCarDef(const std::string& jsonText, const std::string& source = "car");
/// Reads assets/cars/<name>.json (through engine::Resources); defaults when missing or broken.
CarDef LoadCarDef(const std::string& name);

}  // namespace Carvex
