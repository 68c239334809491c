#include <gtest/gtest.h>

#include <cmath>

#include "velmora/helpers/math_utils.hpp"

namespace Velmora::Helpers {
namespace {

TEST(MathUtilsEase, LinearTimingIsTheIdentity) {
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.999f, 1.0f}) EXPECT_NEAR(MathUtils::Ease(t, 0, 1), t, 1e-6f) << t;
}

TEST(MathUtilsEase, FollowsEachBranch) {
    const float pi = 3.14159265f;
    // Ease-in (sine) branch: k1 = k2 = 0.5, t = 0.25: (1 - sqrt(2)/2) / 2.
    EXPECT_NEAR(MathUtils::Ease(0.25f, 0.5f, 0.5f), 0.5f * (1 - std::sqrt(2.0f) / 2), 1e-5f);
    // Linear middle: k1 = 0.2, k2 = 0.8, t = 0.5.
    const float norm = 2 * 0.2f / pi + 0.6f + 2 * 0.2f / pi;
    EXPECT_NEAR(MathUtils::Ease(0.5f, 0.2f, 0.8f), (2 * 0.2f / pi + 0.3f) / norm, 1e-5f);
    // Ease-out branch ends at 1; the curve is symmetric about the middle.
    EXPECT_NEAR(MathUtils::Ease(1.0f, 0.2f, 0.8f), 1.0f, 1e-5f);
    EXPECT_NEAR(MathUtils::Ease(0.9f, 0.2f, 0.8f) + MathUtils::Ease(0.1f, 0.2f, 0.8f), 1.0f, 1e-5f);
    EXPECT_NEAR(MathUtils::Ease(0.0f, 0.5f, 0.5f), 0.0f, 1e-6f);
}

TEST(MathUtilsEase, NoBranchOfZeroWidthGivesNaN) {
    EXPECT_FALSE(std::isnan(MathUtils::Ease(1.0f, 0, 1)));
    EXPECT_FALSE(std::isnan(MathUtils::Ease(-0.1f, 0, 1)));
    EXPECT_FALSE(std::isnan(MathUtils::Ease(1.0f, 1, 1)));
}

}  // namespace
}  // namespace Velmora::Helpers
