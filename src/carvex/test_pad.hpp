#pragma once
// The flat test pad: measures how a car set-up drives, in game time, with the
// headless frame time (1/60 s real at time scale 1.5) and a scripted driver.
// Each measurement builds its own world: a flat ground and the car alone.
//
//   0-100 km/h      full throttle from rest in first gear, automatic gearbox
//   top speed       the same run held until the speed stops rising
//   100-0 km/h      full brakes from 100 km/h to rest, distance in metres
//   lateral grip    a constant-radius circle at slowly rising speed; the
//                   highest lateral acceleration held for a second while the
//                   car stays on the circle, in g

#include <functional>
#include <limits>

#include "carvex/car_controller.hpp"
#include "carvex/car_defs.hpp"

namespace Carvex {

/// An input provider run by a function (test drives, the car test).
class ScriptedDriver : public engine::Component, public ICarInputProvider {
public:
    std::function<void(DriverInput&)> script;
    void GetDriverInput(DriverInput& input) override {
        if (script) script(input);
    }
};

struct TestPadResult {
    static constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    float zeroTo100Seconds = kNone;  ///< NaN when 100 km/h was never reached
    float topSpeedKmh = kNone;
    float braking100To0Metres = kNone;
    float lateralG = kNone;
};

struct TestPadOptions {
    /// Longest full-throttle run, game seconds.
    float maxRunSeconds = 90.0f;
    /// The top-speed run ends once the speed rose less than this (km/h) in `plateauSeconds`.
    float plateauKmh = 0.3f;
    float plateauSeconds = 4.0f;
    /// Circle radius of the grip test, m.
    float circleRadius = 60.0f;
};

/// 0-100 time and (unless `stopAt100`) the top speed.
void MeasureAcceleration(const CarDef& def, TestPadResult& result, const TestPadOptions& options = {},
                         bool stopAt100 = false);
/// Distance from 100 km/h to rest under full braking.
float MeasureBraking(const CarDef& def);
/// Steady lateral acceleration on the circle, g.
float MeasureLateralGrip(const CarDef& def, const TestPadOptions& options = {});
/// All four figures.
TestPadResult RunTestPad(const CarDef& def, const TestPadOptions& options = {});

/// Builds the test pad's ground in `world`: a flat strip of static triangles at
/// y = 0, 400 m wide, from 200 m behind the origin to `lengthMetres` along +z.
void BuildTestPadGround(engine::World& world, float lengthMetres = 8000.0f);

}  // namespace Carvex
