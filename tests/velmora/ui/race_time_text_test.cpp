// The race time texts of the three HUDs: the zero forms, the separators, the
// rounding of the fraction and its carry into the seconds, the minutes and a
// dropped hour, and the seconds counted (not rounded) without a fraction.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "velmora/gui/race_ui_mobile_sample.hpp"
#include "velmora/gui/race_ui_sample.hpp"
#include "velmora/ui/race_ui.hpp"

namespace Velmora {
namespace {

struct Case {
    float seconds;
    bool fraction;
    float decimals;
    const char* canvas;  // Race_UI and RaceUISample
    const char* mobile;  // RaceUIMobileSample
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

const Case kCases[] = {
    // No time: the canvas form is the same whatever is asked; the phone's follows the fraction.
    {0, true, 2, "00:00:00", "00:00:00"},
    {0, false, 2, "00:00:00", "00:00"},
    {-3.5f, false, 1, "00:00:00", "00:00"},
    {kNaN, true, 2, "00:00:00", "00:00:00"},
    {kInf, false, 2, "00:00:00", "00:00"},
    // Plain values.
    {83.456f, true, 2, "01:23:46", "01:23.46"},
    {12.3456f, true, 2, "00:12:35", "00:12.35"},
    {65.5f, false, 2, "01:05", "01.05"},
    {61.5f, false, 0, "01:01", "01.01"},
    // A fraction that rounds up carries into the seconds, the minutes and the (dropped) hour.
    {83.996f, true, 2, "01:24:00", "01:24.00"},
    {12.995f, true, 2, "00:13:00", "00:13.00"},
    {59.996f, true, 2, "01:00:00", "01:00.00"},
    {3599.996f, true, 2, "00:00:00", "00:00.00"},
    // Whole hours are dropped.
    {3725.0f, true, 2, "02:05:00", "02:05.00"},
    {7384.25f, false, 2, "03:04", "03.04"},
    // Without a fraction the seconds are counted, to the millisecond.
    {65.9f, false, 2, "01:05", "01.05"},
    {59.9996f, false, 2, "01:00", "01.00"},
    // Any other number of decimals writes tenths, also rounded and carried.
    {12.34f, true, 1, "00:12:3", "00:12.3"},
    {12.96f, true, 1, "00:13:0", "00:13.0"},
    {40.17f, true, 3, "00:40:2", "00:40.2"},
};

TEST(RaceTimeTextTest, EachHudWritesTheTimeItsWay) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.seconds) + (c.fraction ? " with fraction " : " without fraction ") +
                     std::to_string(c.decimals));
        EXPECT_EQ(Race_UI::FormatTime(c.seconds, c.fraction, c.decimals), c.canvas);
        EXPECT_EQ(RaceUISample::FormatTime(c.seconds, c.fraction, c.decimals), c.canvas);
        EXPECT_EQ(RaceUIMobileSample::FormatTime(c.seconds, c.fraction, c.decimals), c.mobile);
    }
}

TEST(RaceTimeTextTest, HugeTimesStayInRange) {
    // Far beyond any race, but finite: still minutes and seconds below 60.
    const std::string t = Race_UI::FormatTime(3.0e30f, true, 2);
    ASSERT_EQ(t.size(), 8u) << t;
    EXPECT_LT(std::stoi(t.substr(0, 2)), 60);
    EXPECT_LT(std::stoi(t.substr(3, 2)), 60);
}

}  // namespace
}  // namespace Velmora
