// Every shipped track file: builds, passes the layout checks, has the length
// and race time its place in the series asks for; and the nine together are
// distinct circuits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content/tracks/track_layout.hpp"
#include "content/tracks/track_validation.hpp"

namespace content {
namespace {

const TrackLayout& Layout(int number) {
    static std::map<int, TrackLayout> cache;
    auto it = cache.find(number);
    if (it == cache.end()) {
        auto def = LoadTrackDef(number);
        EXPECT_TRUE(def.has_value()) << "track " << number;
        it = cache.emplace(number, def ? TrackLayout::Build(*def) : TrackLayout{}).first;
    }
    return it->second;
}

struct Expected {
    int track;
    float minLength, maxLength;  // metres
};

// Track 1 short and forgiving, rising to a long technical track 9.
const Expected kTracks[] = {
    {1, 1100, 1350}, {2, 1300, 1600}, {3, 1650, 1950}, {4, 1850, 2200}, {5, 2100, 2500},
    {6, 2550, 2950}, {7, 2800, 3200}, {8, 3200, 3600}, {9, 3500, 4500},
};

void PrintTo(const Expected& e, std::ostream* os) { *os << "track " << e.track; }

class TrackFile : public ::testing::TestWithParam<Expected> {};

TEST_P(TrackFile, BuildsAndPassesEveryLayoutCheck) {
    const TrackLayout& t = Layout(GetParam().track);
    ASSERT_TRUE(t.ok);
    std::vector<std::string> problems = ValidateLayout(t);
    for (const auto& p : problems) ADD_FAILURE() << "track " << GetParam().track << ": " << p;
}

TEST_P(TrackFile, LengthFitsItsPlaceInTheSeries) {
    const TrackLayout& t = Layout(GetParam().track);
    EXPECT_GE(t.length, GetParam().minLength);
    EXPECT_LE(t.length, GetParam().maxLength);
}

TEST_P(TrackFile, RaceLastsOneAndAHalfToFourMinutesForCar1) {
    const TrackLayout& t = Layout(GetParam().track);
    float race = t.EstimatedRaceSeconds();
    // The estimate is an ideal lap; a good driver is up to about 12 % slower.
    EXPECT_GE(race, 90.0f) << t.def.name;
    EXPECT_LE(race * 1.12f, 240.0f) << t.def.name;
    EXPECT_GE(t.def.race.RacePlayers, 4);
    EXPECT_LE(t.def.race.RacePlayers, 8);
}

TEST_P(TrackFile, RacingLineIsFasterThanTheCentreLineAndStaysOnTheRoad) {
    const TrackLayout& t = Layout(GetParam().track);
    const int n = t.SampleCount();
    std::vector<float> ds(n), k(n);
    for (int i = 0; i < n; ++i) {
        ds[i] = engine::Distance(t.samples[i].position, t.samples[t.Wrap(i + 1)].position);
        k[i] = t.samples[i].curvature;
    }
    SpeedProfile centre = ComputeSpeedProfile(ds, k, Car1Limits());
    EXPECT_LT(t.car1Profile.lapSeconds, centre.lapSeconds * 0.995f);
    for (int i = 0; i < n; ++i) {
        ASSERT_LE(std::fabs(t.racingOffset[i]), t.samples[i].width * 0.5f - 2.0f) << "sample " << i;
    }
}

TEST_P(TrackFile, BrakeSpeedsFollowTheCorners) {
    const TrackLayout& t = Layout(GetParam().track);
    // The tightest corner of the racing line, and the waypoints approaching it.
    int tightest = 0;
    for (int i = 0; i < t.SampleCount(); ++i)
        if (std::fabs(t.racingCurvature[i]) > std::fabs(t.racingCurvature[tightest])) tightest = i;
    float cornerKmh = std::sqrt(kGravity / std::fabs(t.racingCurvature[tightest])) * 3.6f;
    float apexLine = 0;
    {
        float best = 1e9f;
        for (const auto& w : t.waypoints) {
            float d = engine::Distance(w.pose.position, t.racingLine[tightest]);
            if (d < best) best = d, apexLine = w.lineDistance;
        }
    }
    float slowestNearApex = 1e9f;
    int unlimited = 0;
    for (const auto& w : t.waypoints) {
        if (w.SoftBrakeSpeed == 0) ++unlimited;
        if (std::fabs(w.lineDistance - apexLine) < 25.0f && w.SoftBrakeSpeed > 0)
            slowestNearApex = std::min(slowestNearApex, w.SoftBrakeSpeed);
    }
    EXPECT_LE(slowestNearApex, std::max(40.0f, cornerKmh * 1.1f)) << "corner allows " << cornerKmh << " km/h";
    EXPECT_GE(slowestNearApex, std::max(40.0f, cornerKmh * 0.8f));
    EXPECT_GT(unlimited, 0) << "no waypoint is left without a limit";
    EXPECT_LT(unlimited, static_cast<int>(t.waypoints.size()) / 2);
}

INSTANTIATE_TEST_SUITE_P(AllTracks, TrackFile, ::testing::ValuesIn(kTracks),
                         [](const auto& info) { return "Track" + std::to_string(info.param.track); });

TEST(TrackSeries, GrowsLongerFromTrack1ToTrack9) {
    for (int n = 2; n <= 9; ++n) EXPECT_GT(Layout(n).length, Layout(n - 1).length) << "track " << n;
}

TEST(TrackSeries, HasRainCheckpointsAndVariedThemes) {
    int rain = 0, withCheckpoints = 0;
    std::set<std::string> themes, names;
    for (int n = 1; n <= 9; ++n) {
        const TrackLayout& t = Layout(n);
        rain += t.def.environment.rain;
        withCheckpoints += t.checkpoints.empty() ? 0 : 1;
        themes.insert(t.def.theme);
        names.insert(t.def.name);
    }
    EXPECT_GE(rain, 1);
    EXPECT_GE(withCheckpoints, 3);
    EXPECT_GE(themes.size(), 6u);
    EXPECT_EQ(names.size(), 9u);
}

// Curvature × lap length as a function of the lap fraction does not change when
// a circuit is scaled, so two tracks that are one shape scaled (or mirrored, or
// started elsewhere) have nearly the same signature.
std::vector<float> ShapeSignature(const TrackLayout& t, int bins) {
    std::vector<float> sig(bins, 0.0f);
    std::vector<int> count(bins, 0);
    for (int i = 0; i < t.SampleCount(); ++i) {
        int b = std::min(bins - 1, static_cast<int>(t.samples[i].distance / t.length * bins));
        sig[b] += t.samples[i].curvature * t.length;
        ++count[b];
    }
    for (int b = 0; b < bins; ++b) sig[b] /= std::max(1, count[b]);
    return sig;
}

float ShapeDistance(const std::vector<float>& a, const std::vector<float>& b) {
    const int n = static_cast<int>(a.size());
    float best = 1e30f;
    for (int mirror : {1, -1})
        for (int shift = 0; shift < n; ++shift) {
            double sum = 0, norm = 0;
            for (int i = 0; i < n; ++i) {
                float d = a[i] - mirror * b[(i + shift) % n];
                sum += d * d;
                norm += a[i] * a[i];
            }
            best = std::min(best, static_cast<float>(std::sqrt(sum / norm)));
        }
    return best;
}

TEST(TrackSeries, NineDistinctCircuitsNotOneShapeScaled) {
    std::vector<std::vector<float>> sig;
    for (int n = 1; n <= 9; ++n) sig.push_back(ShapeSignature(Layout(n), 128));
    // A scaled copy scores about 0; different circuits score near 1 or more.
    for (int a = 0; a < 9; ++a)
        for (int b = a + 1; b < 9; ++b)
            EXPECT_GT(ShapeDistance(sig[a], sig[b]), 0.5f) << "tracks " << a + 1 << " and " << b + 1;

    // The measure itself: a scaled copy of track 2 is found to be the same shape.
    TrackDef scaled = Layout(2).def;
    for (auto& p : scaled.centerline) p.x *= 1.6f, p.z *= 1.6f;
    TrackLayout big = TrackLayout::Build(scaled);
    EXPECT_LT(ShapeDistance(sig[1], ShapeSignature(big, 128)), 0.2f);
}

}  // namespace
}  // namespace content
