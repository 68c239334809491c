// The layout's geometry on small made-up circuits, and the layout checks
// catching the faults they exist for.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "content/tracks/track_layout.hpp"
#include "content/tracks/track_validation.hpp"
#include "stadium.hpp"

namespace content {
namespace {

TrackDef Circle(float radius, int points, float width = 12) {
    TrackDef def;
    def.road.width = width;
    for (int i = 0; i < points; ++i) {
        float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(points);
        // Clockwise from above: +z towards +x.
        def.centerline.push_back({radius * std::sin(a), radius * std::cos(a), 0, 0});
    }
    def.race.RacePlayers = 6;
    def.race.PlayerSpawnPosition = 6;
    def.scenery.trees = 0;
    return def;
}

/// A rounded rectangle: two straights of `straight` m joined by half circles.
TrackDef Stadium(float straight, float radius, float width = 12) {
    TrackDef def;
    def.road.width = width;
    test::AddStadiumCentreline(def, straight, radius);
    def.startPoint = 3;
    def.race.RacePlayers = 6;
    def.race.PlayerSpawnPosition = 6;
    def.scenery.trees = 20;
    return def;
}

bool Mentions(const std::vector<std::string>& problems, const std::string& words) {
    for (const auto& p : problems)
        if (p.find(words) != std::string::npos) return true;
    return false;
}

TEST(TrackLayoutGeometry, CentreLineOfACircleIsTheCircle) {
    TrackLayout t = TrackLayout::Build(Circle(100, 32));
    ASSERT_TRUE(t.ok);
    EXPECT_NEAR(t.length, 2 * engine::kPi * 100, 2 * engine::kPi * 100 * 0.005f);
    EXPECT_NEAR(t.length / t.SampleCount(), 2.0f, 0.05f);
    for (const auto& s : t.samples) {
        ASSERT_NEAR(std::hypot(s.position.x, s.position.z), 100.0f, 0.5f);
        ASSERT_NEAR(s.curvature, 0.01f, 0.0004f) << "clockwise turns are positive";
        // Right of the road points into a clockwise circle.
        ASSERT_LT(s.right.x * s.position.x + s.right.z * s.position.z, 0.0f);
    }
}

TEST(TrackLayoutGeometry, SampleZeroIsTheStartLineAndDistancesRunFromIt) {
    TrackDef def = Stadium(300, 60);
    def.startOffset = 20;
    TrackLayout t = TrackLayout::Build(def);
    ASSERT_TRUE(t.ok);
    // Control point 3 is at z = 150 on the first straight; the line is 20 m further on.
    EXPECT_NEAR(t.samples[0].position.x, 0.0f, 0.1f);
    EXPECT_NEAR(t.samples[0].position.z, 170.0f, 0.5f);
    EXPECT_NEAR(t.samples[0].forward.z, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(t.LapDistance(0), 0.0f);
    EXPECT_EQ(t.finishLine.pose.sample, 0);
}

TEST(TrackLayoutGeometry, ElevationAndWidthFollowTheControlPoints) {
    TrackDef def = Stadium(300, 60);
    for (auto& p : def.centerline) {
        if (p.x < 1) p.y = 10, p.width = 16;   // the first straight is raised and wider
    }
    TrackLayout t = TrackLayout::Build(def);
    ASSERT_TRUE(t.ok);
    EXPECT_NEAR(t.samples[0].position.y, 10.0f, 0.05f);
    EXPECT_NEAR(t.samples[0].width, 16.0f, 0.05f);
    int far = t.NearestSample({120, 0, 150});
    EXPECT_NEAR(t.samples[far].position.y, 0.0f, 0.05f);
    EXPECT_NEAR(t.samples[far].width, 12.0f, 0.05f);
    EXPECT_NEAR(t.GroundHeight(-20, 150), 10.0f, 1.0f) << "ground meets the raised straight";
}

TEST(TrackLayoutGeometry, RacingLineCutsCornersAndWaypointsCarryTheCornerSpeed) {
    TrackLayout t = TrackLayout::Build(Stadium(600, 40, 14));
    ASSERT_TRUE(t.ok);
    EXPECT_TRUE(ValidateLayout(t).empty());
    // At the middle of a bend the line runs on the inside (right, in a clockwise loop).
    int apex = t.NearestSample({40, 0, 640});
    EXPECT_GT(t.racingOffset[apex], 3.0f);
    // Mid-straight needs no braking; the waypoint before the bend's apex does.
    auto nearest = [&](engine::Vec3 p) {
        const TrackWaypoint* best = &t.waypoints[0];
        for (const auto& w : t.waypoints)
            if (engine::Distance(w.pose.position, p) < engine::Distance(best->pose.position, p)) best = &w;
        return *best;
    };
    EXPECT_EQ(nearest({80, 0, 450}).SoftBrakeSpeed, 0.0f) << "on the straight, far from the next bend";
    EXPECT_GT(nearest({80, 0, 60}).SoftBrakeSpeed, 0.0f) << "braking for the next bend";
    // The waypoints around the apex ask for no more than the line's corner speed.
    float apexLine = nearest(t.racingLine[apex]).lineDistance;
    float allowed = std::sqrt(kGravity / std::fabs(t.racingCurvature[apex])) * 3.6f;
    float slowest = 1e9f;
    for (const auto& w : t.waypoints)
        if (std::fabs(w.lineDistance - apexLine) < 25.0f) {
            ASSERT_GT(w.SoftBrakeSpeed, 0.0f);
            EXPECT_GE(w.HardBrakeSpeed, w.SoftBrakeSpeed + 10.0f);
            slowest = std::min(slowest, w.SoftBrakeSpeed);
        }
    EXPECT_LE(slowest, allowed + 1.0f);
    EXPECT_GE(slowest, allowed * 0.85f);
}

TEST(TrackLayoutGeometry, BrakeSpeedsTakeTheLowestEnvelopeSpeedOfTheWholeApproach) {
    // Each waypoint's soft brake speed is the envelope's lowest over the second
    // half of its approach, the window wrapping past the line for the first
    // waypoint; the layout looks only near each window, so check it against a
    // scan of every point of the line.
    for (const TrackDef& def : {Stadium(600, 40, 14), Stadium(300, 60)}) {
        const TrackLayout t = TrackLayout::Build(def);
        ASSERT_TRUE(t.ok);
        const int n = t.SampleCount();
        std::vector<float> seg(n), along(n + 1, 0.0f);
        for (int i = 0; i < n; ++i) seg[i] = glm::length(t.racingLine[(i + 1) % n] - t.racingLine[i]);
        for (int i = 0; i < n; ++i) along[i + 1] = along[i] + seg[i];
        const SpeedProfile envelope = ComputeSpeedProfile(seg, t.racingCurvature, ComputerBrakeLimits(), false);
        const int count = static_cast<int>(t.waypoints.size());
        for (int j = 0; j < count; ++j) {
            const TrackWaypoint& w = t.waypoints[j];
            float from = 0.5f * (t.waypoints[(j + count - 1) % count].lineDistance + w.lineDistance) - 10.0f;
            if (j == 0) from -= 0.5f * t.racingLineLength;
            const float to = w.lineDistance - 10.0f;
            float lowest = std::numeric_limits<float>::max();
            for (int i = 0; i < n; ++i)
                if (engine::Repeat(along[i] - from, t.racingLineLength) <= engine::Repeat(to - from, t.racingLineLength))
                    lowest = std::min(lowest, envelope.speedMs[i]);
            const float kmh = lowest * 3.6f;
            const float soft = kmh >= 220.0f ? 0.0f : std::max(40.0f, std::round(kmh));
            ASSERT_EQ(w.SoftBrakeSpeed, soft) << "waypoint " << j << " of " << count;
        }
    }
}

TEST(TrackLayoutGeometry, SpeedProfileBrakesAheadOfACorner) {
    // A 1 km loop of straight road with one tight spot.
    const int n = 500;
    std::vector<float> ds(n, 2.0f), k(n, 0.0f);
    k[250] = 1.0f / 20.0f;
    VehicleLimits car = Car1Limits();
    SpeedProfile p = ComputeSpeedProfile(ds, k, car);
    float corner = std::sqrt(kGravity * 20.0f);
    EXPECT_NEAR(p.speedMs[250], corner, 1e-3f);
    for (int d = 1; d < 100; ++d)
        ASSERT_LE(p.speedMs[250 - d], std::sqrt(corner * corner + 2 * car.brakingMs2 * 2.0f * d) + 1e-3f);
    EXPECT_LE(p.maxKmh, car.topSpeedKmh + 1e-3f);
    // A constant circle: one speed all round, lap time = length / speed.
    SpeedProfile c = ComputeSpeedProfile(std::vector<float>(300, 2.0f), std::vector<float>(300, 0.01f), car);
    EXPECT_NEAR(c.lapSeconds, 600.0f / std::sqrt(kGravity * 100.0f), 0.01f);
}

// --- the checks find what they are for -----------------------------------------

TEST(TrackValidation, FigureEightIsCaughtCrossingItself) {
    TrackDef def;
    for (int i = 0; i < 24; ++i) {
        float a = 2.0f * engine::kPi * i / 24.0f;
        def.centerline.push_back({300 * std::sin(a), 150 * std::sin(2 * a), 0, 0});
    }
    auto problems = ValidateLayout(TrackLayout::Build(def));
    EXPECT_TRUE(Mentions(problems, "centre line crosses itself"));
}

TEST(TrackValidation, CornerTooTightForTheRoadIsCaught) {
    auto problems = ValidateLayout(TrackLayout::Build(Stadium(200, 12, 14)));
    EXPECT_TRUE(Mentions(problems, "inside edge folds"));
}

TEST(TrackValidation, LegsTooCloseTogetherAreCaught) {
    // A deep notch: its two legs run 30 m apart, but each needs 12 m either side.
    TrackDef def;
    def.road.width = 12;
    def.road.runoff = 6;
    for (auto [x, z] : std::initializer_list<std::pair<float, float>>{
             {0, 0}, {0, 300}, {100, 300}, {100, 220}, {100, 140}, {100, 80}, {80, 30}, {115, 0}, {150, 30}, {130, 80},
             {130, 140}, {130, 220}, {130, 300}, {230, 300}, {230, -60}, {0, -60}})
        def.centerline.push_back({x, z, 0, 0});
    auto problems = ValidateLayout(TrackLayout::Build(def));
    EXPECT_TRUE(Mentions(problems, "road too close to itself") || Mentions(problems, "road overlaps itself"))
        << (problems.empty() ? "" : problems[0]);
    EXPECT_FALSE(Mentions(problems, "centre line crosses"));
}

TEST(TrackValidation, LoopChecksFindEachCrossingAndNoOther) {
    // The checks sweep along x; these loops put a crossing where a sweep that
    // stopped early or dropped a pair would miss it: a long edge over a comb of
    // teeth, a crossing through the closing segment, a vertical segment.
    auto v = [](std::initializer_list<std::pair<float, float>> xz) {
        std::vector<engine::Vec3> out;
        for (auto [x, z] : xz) out.push_back({x, 0, z});
        return out;
    };
    auto comb = [](float pokingTooth) {
        std::vector<engine::Vec3> out = {{0, 0, 0}, {0, 0, 20}, {100, 0, 20}, {100, 0, 0}};
        for (int k = 0; k < 9; ++k) {
            const float x = 95.0f - 10.0f * static_cast<float>(k), h = k == pokingTooth ? 25.0f : 15.0f;
            for (auto [px, pz] : {std::pair{x, 0.0f}, {x, h}, {x - 5, h}, {x - 5, 0.0f}}) out.push_back({px, 0, pz});
        }
        return out;
    };
    struct Case {
        const char* name;
        std::vector<engine::Vec3> a, b;  // b empty: a against itself
        bool crosses;
    };
    const Case cases[] = {
        {"square", v({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), {}, false},
        {"comb under a long edge", comb(-1), {}, false},
        {"a tooth through the long edge", comb(4), {}, true},
        {"through the closing segment", v({{0, 0}, {0, 10}, {10, 0}, {10, 10}}), {}, true},
        {"vertical segment through a level one", v({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, -5}, {0, -5}}), {}, true},
        {"loop over a loop's edge", v({{0, 0}, {0, 100}, {100, 100}, {100, 0}}), v({{90, 40}, {90, 60}, {110, 60}, {110, 40}}),
         true},
        {"loop inside a loop", v({{0, 0}, {0, 100}, {100, 100}, {100, 0}}), v({{40, 40}, {40, 60}, {60, 60}, {60, 40}}), false},
        {"loop beside a loop", comb(-1), v({{-5, -5}, {-5, 30}, {-1, 30}, {-1, -5}}), false},
    };
    for (const Case& c : cases) {
        const bool found = c.b.empty() ? LoopCrossesItself(c.a) : LoopsCross(c.a, c.b);
        EXPECT_EQ(found, c.crosses) << c.name;
        if (!c.b.empty()) {
            EXPECT_EQ(LoopsCross(c.b, c.a), c.crosses) << c.name << ", loops swapped";
        }
    }
}

TEST(TrackValidation, BrokenMarkersAreCaught) {
    const TrackLayout good = TrackLayout::Build(Stadium(300, 60));
    ASSERT_TRUE(ValidateLayout(good).empty());
    struct Case {
        const char* name;
        void (*spoil)(TrackLayout&);
        const char* expected;
    };
    const Case cases[] = {
        {"spawn off the road", [](TrackLayout& t) { t.spawnPoints[3].position += t.samples[t.spawnPoints[3].sample].right * 7.0f; },
         "spawn point 3 is not on the road"},
        {"spawn facing backwards", [](TrackLayout& t) { t.spawnPoints[0].rotation = engine::Euler(0, 180, 0) * t.spawnPoints[0].rotation; },
         "spawn point 0 does not face"},
        {"spawn ahead of the line", [](TrackLayout& t) { t.spawnPoints[0].position += t.samples[0].forward * 20.0f; },
         "spawn point 0 is not just behind"},
        {"narrow finish", [](TrackLayout& t) { t.finishLine.width = t.samples[0].width; }, "finish line does not span"},
        {"start before finish", [](TrackLayout& t) { t.startLine = t.finishLine; }, "start trigger is 0 m"},
        {"soft brake too slow", [](TrackLayout& t) { t.waypoints[5].SoftBrakeSpeed = 20; t.waypoints[5].HardBrakeSpeed = 30; }, "waypoint 5: brake speeds"},
        {"hard below soft + 10", [](TrackLayout& t) { t.waypoints[6].SoftBrakeSpeed = 80; t.waypoints[6].HardBrakeSpeed = 85; }, "waypoint 6: brake speeds"},
        {"narrow width", [](TrackLayout& t) { t.waypoints[7].LeftWide = 1.5f; }, "waypoint 7: widths"},
        {"waypoint missing", [](TrackLayout& t) { t.waypoints.erase(t.waypoints.begin() + 9); }, "waypoints 8 and next"},
        {"waypoints swapped", [](TrackLayout& t) { std::swap(t.waypoints[10], t.waypoints[11]); }, "out of order"},
        {"checkpoint right after the start", [](TrackLayout& t) { t.checkpoints.push_back(t.startLine); t.checkpoints.back().pose.sample += 10; },
         "checkpoint 0 at"},
        {"tree on the road", [](TrackLayout& t) { SceneryPlacement s; s.position = t.samples[40].position; t.scenery.push_back(s); },
         "stands on the road"},
    };
    for (const Case& c : cases) {
        TrackLayout t = good;
        c.spoil(t);
        auto problems = ValidateLayout(t);
        EXPECT_TRUE(Mentions(problems, c.expected)) << c.name << (problems.empty() ? " (no problem found)" : ": " + problems[0]);
    }
}

}  // namespace
}  // namespace content
