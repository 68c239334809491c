// Car files (assets/cars/*.json). Any text gives a car set-up without a
// crash: the defaults where a field is missing or unusable, and a set-up the
// vehicle physics can take — every number finite and in its documented range,
// the engine speeds and shift points in rising order, the torque curve rising
// in rpm, the gears in order, and at least one driven axle.

#include <cmath>
#include <cstdint>
#include <string>

#include "carvex/car_defs.hpp"
#include "fuzz_support.hpp"

namespace {

bool In(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }
bool In(const engine::Vec3& v, float lo, float hi) { return In(v.x, lo, hi) && In(v.y, lo, hi) && In(v.z, lo, hi); }

void CheckAxle(const Carvex::AxleDef& a) {
    FUZZ_CHECK(In(a.height, -2, 2) && In(a.offset, -5, 5) && In(a.track, 0.3f, 4));
    FUZZ_CHECK(In(a.wheelRadius, 0.1f, 1.5f) && In(a.wheelInertia, 0.05f, 20));
    FUZZ_CHECK(In(a.suspensionTravel, 0.02f, 1) && In(a.springRate, 1000, 500000));
    FUZZ_CHECK(In(a.damperRate, 0, 100000) && In(a.antiRoll, 0, 200000));
    FUZZ_CHECK(In(a.brakeTorque, 0, 20000) && In(a.handbrakeTorque, 0, 20000));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::QuietLog(), true);
    (void)ready;
    const Carvex::CarDef car = Carvex::ParseCarDef(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");

    FUZZ_CHECK(In(car.mass, 50, 20000) && In(car.dragArea, 0, 10));
    FUZZ_CHECK(In(car.centerOfMass, -5, 5) && In(car.bodySize, 0.1f, 20) && In(car.bodyCenter, -5, 5));
    FUZZ_CHECK(In(car.maxSteerAngle, 1, 70) && In(car.steerHalvingSpeed, 1, 500));

    const Carvex::EngineDef& e = car.engine;
    FUZZ_CHECK(In(e.idleRpm, 300, 3000) && In(e.redlineRpm, 2000, 20000) && In(e.engageRpm, 300, 10000));
    FUZZ_CHECK(e.idleRpm <= e.engageRpm && e.engageRpm < e.redlineRpm);
    FUZZ_CHECK(In(e.maxTorque, 1, 5000) && In(e.inertia, 0.01f, 5) && In(e.brakingTorque, 0, 1000));
    FUZZ_CHECK(e.torqueCurve.size() >= 2);
    for (size_t i = 0; i < e.torqueCurve.size(); ++i) {
        FUZZ_CHECK(std::isfinite(e.torqueCurve[i].first) && In(e.torqueCurve[i].second, 0, 2));
        if (i > 0) FUZZ_CHECK(e.torqueCurve[i].first > e.torqueCurve[i - 1].first);
    }

    const Carvex::GearboxDef& g = car.gearbox;
    FUZZ_CHECK(g.ratios.size() >= 3 && g.ratios.size() <= 8);
    FUZZ_CHECK(g.ratios[0] < 0 && g.ratios[1] == 0);
    for (size_t i = 2; i < g.ratios.size(); ++i) {
        FUZZ_CHECK(std::isfinite(g.ratios[i]) && g.ratios[i] > 0);
        if (i > 2) FUZZ_CHECK(g.ratios[i] < g.ratios[i - 1]);
    }
    FUZZ_CHECK(In(g.finalDrive, 0.5f, 20) && In(g.efficiency, 0.1f, 1) && In(g.shiftTime, 0, 2));
    FUZZ_CHECK(In(g.shiftUpRpm, 500, 20000) && In(g.shiftDownRpm, 300, 20000) && g.shiftDownRpm < g.shiftUpRpm);

    const Carvex::TyreDef& t = car.tyre;
    FUZZ_CHECK(In(t.longitudinalGrip, 0.05f, 3) && In(t.lateralGrip, 0.05f, 3) && In(t.peakSlipRatio, 0.01f, 1));
    FUZZ_CHECK(In(t.peakSlipAngle, 0.5f, 45) && In(t.slideGrip, 0.05f, 1) && In(t.rollingResistance, 0, 0.2f));

    CheckAxle(car.front);
    CheckAxle(car.rear);
    FUZZ_CHECK(car.front.driven || car.rear.driven);
    return 0;
}
