/*
 * Runs one car over the test pad and reports four figures: sprint time, top speed, braking
 * distance and lateral grip. RunCarTest loads the car's definition, hands it to the pad and prints
 * either one JSON object or a table. The table sets each figure beside that car's target range,
 * while the JSON carries the figures alone. A missed target shows only in the text, as the exit
 * code is 0 on both paths.
 */
#include "car_test.hpp"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "carvex/test_pad.hpp"
#include "engine/core/log.hpp"

namespace sim {
namespace {

/// What each of the player's cars should do on the pad.
struct Target {
    float zeroTo100Lo, zeroTo100Hi;
    float topLo, topHi;
    float brakingLo, brakingHi;
    float gripLo, gripHi;
};
constexpr Target kTargets[3] = {
    {7.0f, 9.0f, 170.0f, 190.0f, 35.0f, 45.0f, 0.9f, 1.1f},
    {5.5f, 7.0f, 200.0f, 220.0f, 33.0f, 42.0f, 1.0f, 1.2f},
    {4.0f, 5.0f, 235.0f, 260.0f, 30.0f, 40.0f, 1.1f, 1.3f},
};

nlohmann::json Number(float v, int decimals) {
    // JSON has no NaN or infinity, so such a figure becomes null. Others are rounded: 7.456 with 2
    // decimals gives 745.6, then 746, then 7.46.
    if (!std::isfinite(v)) return nullptr;
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

void Row(const char* label, float value, const char* unit, float lo, float hi, int decimals) {
    char text[32];
    if (std::isfinite(value)) std::snprintf(text, sizeof text, "%.*f %s", decimals, value, unit);
    else std::snprintf(text, sizeof text, "not reached");
    // Both ends of the range pass; a non-finite value does not.
    const bool ok = std::isfinite(value) && value >= lo && value <= hi;
    std::printf("  %-16s %-14s (target %.*f-%.*f %s)  %s\n", label, text, decimals == 0 ? 0 : 1, lo,
                decimals == 0 ? 0 : 1, hi, unit, ok ? "ok" : "OUT OF RANGE");
}

}  // namespace

int RunCarTest(int car, bool json) {
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    const Carvex::CarDef def = Carvex::LoadCarDef("car" + std::to_string(car));
    const Carvex::TestPadResult r = Carvex::RunTestPad(def);
    if (json) {
        nlohmann::ordered_json out = {{"car", car},
                              {"zero_to_100_s", Number(r.zeroTo100Seconds, 2)},
                              {"top_speed_kmh", Number(r.topSpeedKmh, 1)},
                              {"braking_100_0_m", Number(r.braking100To0Metres, 1)},
                              {"lateral_g", Number(r.lateralG, 2)}};
        std::printf("%s\n", out.dump().c_str());
        return 0;
    }
    // car must be 1 to 3, as it indexes the table directly: car 1 takes row 0.
    const Target& t = kTargets[car - 1];
    std::printf("Car %d (%s) on the flat test pad, game time\n", car, def.name.c_str());
    Row("0-100 km/h", r.zeroTo100Seconds, "s", t.zeroTo100Lo, t.zeroTo100Hi, 2);
    Row("top speed", r.topSpeedKmh, "km/h", t.topLo, t.topHi, 1);
    Row("100-0 km/h", r.braking100To0Metres, "m", t.brakingLo, t.brakingHi, 1);
    Row("lateral grip", r.lateralG, "g", t.gripLo, t.gripHi, 2);
    return 0;
}

}  // namespace sim
