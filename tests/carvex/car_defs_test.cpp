// Car files: the shipped cars read cleanly; bad data is logged and defaults kept.

#include <gtest/gtest.h>

#include "carvex/car_defs.hpp"
#include "engine/core/log.hpp"

namespace carvex_test {
namespace {

using namespace Carvex;

// Gathers each log line whose level is not Message, from construction until destruction, so an
// empty `lines` means the code under test had no complaint. The sink captures `this`, so a copy or
// a move would leave it writing to the first object. The tests declare a new one for each case,
// because they look at the first line logged.
class LogCapture {
public:
    LogCapture() {
        engine::Log::SetQuiet(true);
        id_ = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Message) lines.push_back(line);
        });
    }
    // This body runs before the members are destroyed, so the sink is gone before the `lines` it
    // writes to.
    ~LogCapture() { engine::Log::RemoveSink(id_); }
    std::vector<std::string> lines;

private:
    int id_;
};

TEST(CarDefs, ShippedCarFilesReadWithoutComplaint) {
    for (const char* name : {"car1", "car2", "car3", "ai_car"}) {
        LogCapture log;
        CarDef car = LoadCarDef(name);
        EXPECT_TRUE(log.lines.empty()) << name << ": " << (log.lines.empty() ? "" : log.lines.front());
        EXPECT_TRUE(car.front.driven || car.rear.driven);
    }
}

// Each case compares the same fields with a default-constructed CarDef, so a bad value must
// neither be taken nor disturb the others. Values that clash count as bad too: 2500 is a fine
// number for redlineRpm, but with engageRpm at 2800 the default must come back.
TEST(CarDefs, BadValuesAreLoggedAndKeepTheirDefaults) {
    const CarDef d;
    struct Case {
        const char* json;
        const char* logged;  // part of the warning
    } cases[] = {
        {R"({"mass": "heavy"})", "mass is not a number"},
        {R"({"mass": -5})", "mass is out of range"},
        {R"({"centerOfMass": [0, 1]})", "centerOfMass is not a list of three numbers"},
        {R"({"engine": {"redlineRpm": 2500, "idleRpm": 1000, "engageRpm": 2800}})", "are not in rising order"},
        {R"({"gearbox": {"ratios": [3.0, 0, 2.0]}})", "ratios is not"},
        {R"({"gearbox": {"ratios": [-3.0, 0, 2.0, 2.5]}})", "ratios is not"},
        // Numbers a double holds but a float does not: the ratio would be infinite.
        {R"({"gearbox": {"ratios": [-3.0, 0, 3.3e112, 2.0]}})", "ratios is not"},
        {R"({"gearbox": {"ratios": [-1e39, 0, 3.0, 2.0]}})", "ratios is not"},
        {R"({"gearbox": {"shiftUpRpm": 2000, "shiftDownRpm": 3000}})", "shiftDownRpm is not below shiftUpRpm"},
        {R"({"front": {"driven": false}, "rear": {"driven": false}})", "are both false"},
        {R"({"tyre": 3})", "tyre is not an object"},
        {R"([1, 2])", "is not a JSON object"},
        {R"({"mass": )", "is not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        CarDef car = ParseCarDef(c.json, "test.json");
        // An ASSERT, because front() on an empty vector is undefined. It leaves the whole test, so
        // later cases do not run after it fails.
        ASSERT_FALSE(log.lines.empty());
        EXPECT_NE(log.lines.front().find(c.logged), std::string::npos) << log.lines.front();
        EXPECT_NE(log.lines.front().find("test.json"), std::string::npos);
        EXPECT_EQ(car.mass, d.mass);
        EXPECT_EQ(car.centerOfMass, d.centerOfMass);
        EXPECT_EQ(car.engine.redlineRpm, d.engine.redlineRpm);
        EXPECT_EQ(car.gearbox.ratios, d.gearbox.ratios);
        EXPECT_EQ(car.gearbox.shiftUpRpm, d.gearbox.shiftUpRpm);
        // In the case that sets both axles to false, at least one must still come back driven.
        EXPECT_TRUE(car.front.driven || car.rear.driven);
    }
}

TEST(CarDefs, GoodValuesAreTaken) {
    CarDef car = ParseCarDef(R"({"mass": 999, "gearbox": {"ratios": [-3, 0, 3, 2, 1]},
                                 "front": {"driven": true}, "rear": {"driven": false, "handbrakeTorque": 100}})");
    EXPECT_EQ(car.mass, 999.0f);
    // The list taken here is one negative ratio, a zero, then falling positive ones. The cases
    // above show a positive first entry and a rise from 2.0 to 2.5 refused.
    EXPECT_EQ(car.gearbox.ratios, (std::vector<float>{-3, 0, 3, 2, 1}));
    EXPECT_TRUE(car.front.driven);
    EXPECT_FALSE(car.rear.driven);
    EXPECT_EQ(car.rear.handbrakeTorque, 100.0f);
}

// The insets count at both ends of an axis: 0.9 a side takes 1.8 from a width of 1.75, and 2.2 an
// end takes 4.4 from a length of 4.3. A hull of 0.9 uses up the whole height, and one of 0.3 is
// taller than a body of 0.25. Each refusal falls back to a hullHeight of 0.
TEST(CarDefs, TheBodyAsHullAndCabinIsTakenOnlyWhenTheCabinFitsInsideTheBody) {
    // The default body box is 1.75 x 0.9 x 4.3 m.
    struct Case {
        const char* json;
        float hull;          // taken; 0: one box
        const char* logged;  // part of the warning, or null for none
    } cases[] = {
        {R"({"hullHeight": 0.3, "cabinInsetSide": 0.1, "cabinInsetEnds": 0.5})", 0.3f, nullptr},
        {R"({"hullHeight": 0.9})", 0, "leave no cabin inside bodySize"},
        {R"({"hullHeight": 0.3, "cabinInsetSide": 0.9})", 0, "leave no cabin inside bodySize"},
        {R"({"hullHeight": 0.3, "cabinInsetEnds": 2.2})", 0, "leave no cabin inside bodySize"},
        {R"({"hullHeight": 0.3, "bodySize": [1.8, 0.25, 4.4]})", 0, "leave no cabin inside bodySize"},
        {R"({"hullHeight": -0.1})", 0, "hullHeight is out of range"},
        {R"({"hullHeight": "low"})", 0, "hullHeight is not a number"},
        {R"({"stabilityControl": 1})", 0, "stabilityControl is not true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        const CarDef car = ParseCarDef(c.json, "test.json");
        EXPECT_FLOAT_EQ(car.hullHeight, c.hull);
        EXPECT_TRUE(car.stabilityControl) << "on unless a file turns it off";
        if (!c.logged) {
            // The streamed text is evaluated only when the check fails, so front() is reached only
            // with a line in the list.
            EXPECT_TRUE(log.lines.empty()) << log.lines.front();
            continue;
        }
        ASSERT_FALSE(log.lines.empty());
        EXPECT_NE(log.lines.front().find(c.logged), std::string::npos) << log.lines.front();
    }
    EXPECT_FALSE(ParseCarDef(R"({"stabilityControl": false})").stabilityControl);
    for (const char* name : {"car1", "car2", "car3", "ai_car"}) {
        SCOPED_TRACE(name);
        const CarDef car = LoadCarDef(name);
        EXPECT_GT(car.hullHeight, 0) << "the shipped cars are hull and cabin";
        // The body's centre less half its height is its underside; adding hullHeight gives the
        // hull's top. With a centre at 0.6, a height of 0.9 and a hull of 0.3, that would be 0.15
        // + 0.3 = 0.45.
        EXPECT_LT(car.hullHeight + car.bodyCenter.y - 0.5f * car.bodySize.y, car.centerOfMass.y + 0.2f)
            << "the hull's top is near the centre of mass";
    }
}

TEST(CarDefs, MissingFileGivesTheDefaultCar) {
    LogCapture log;
    CarDef car = LoadCarDef("no_such_car");
    // Exactly one line: a missing file must not also bring a warning for each absent field.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines.front().find("cars/no_such_car.json not found"), std::string::npos);
    EXPECT_EQ(car.mass, CarDef{}.mass);
}

}  // namespace
}  // namespace carvex_test
