// The racing line is the plain one to the bit. The relaxation is worked out
// four points at a time with remembered points and shared circle sides
// (racing_line.cpp); here it is checked against the straightforward form —
// every point recomputed from its offset, one point after another, every
// circle measured afresh — on circuits that reach every stride, pin the line
// to the road edge, leave it no room at all (a road narrower than twice the
// margin, where the offsets clamp to signed zeros), are too short for the
// long strides or lie so far out that the curvature's slope comes out flat;
// and on two of the shipped tracks.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/tracks/track_layout.hpp"
#include "stadium.hpp"

namespace content {
namespace {

using engine::Vec3;

float Cross2(const Vec3& a, const Vec3& b) { return a.x * b.z - a.z * b.x; }

float CircleCurvature(const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 ab{b.x - a.x, 0, b.z - a.z}, bc{c.x - b.x, 0, c.z - b.z}, ac{c.x - a.x, 0, c.z - a.z};
    float denom = glm::length(ab) * glm::length(bc) * glm::length(ac);
    if (denom < 1e-6f) return 0;
    return -2.0f * Cross2(ab, bc) / denom;
}

/// The relaxation in its plain form: the offsets of `t`'s samples.
std::vector<float> PlainOffsets(const TrackLayout& t) {
    const int n = t.SampleCount();
    std::vector<float> bound(n), o(n, 0.0f);
    for (int i = 0; i < n; ++i) bound[i] = std::max(0.0f, t.samples[i].width * 0.5f - 2.2f);
    auto at = [&](int i) {
        const TrackSample& s = t.samples[t.Wrap(i)];
        return s.position + s.right * o[t.Wrap(i)];
    };
    for (int stride : {32, 16, 8, 4, 2, 1}) {
        if (stride * 4 >= n) continue;
        for (int iter = 0; iter < 200; ++iter) {
            float moved = 0.0f;
            for (int i = 0; i < n; ++i) {
                Vec3 target = (-at(i - 2 * stride) + 4.0f * at(i - stride) + 4.0f * at(i + stride) - at(i + 2 * stride)) / 6.0f;
                float wanted = glm::dot(target - t.samples[i].position, t.samples[i].right);
                float next = std::clamp(o[i] + 0.5f * (wanted - o[i]), -bound[i], bound[i]);
                moved = std::max(moved, std::fabs(next - o[i]));
                o[i] = next;
            }
            if (moved < 1e-3f) break;
        }
    }
    for (int stride : {16, 8, 4, 2, 1}) {
        if (stride * 4 >= n) continue;
        for (int iter = 0; iter < 200; ++iter) {
            float moved = 0.0f;
            for (int i = 0; i < n; ++i) {
                Vec3 pPrev = at(i - stride), pNext = at(i + stride);
                float target = 0.5f * (CircleCurvature(at(i - 2 * stride), pPrev, at(i)) +
                                       CircleCurvature(at(i), pNext, at(i + 2 * stride)));
                const TrackSample& c = t.samples[i];
                float k0 = CircleCurvature(pPrev, c.position + c.right * o[i], pNext);
                float k1 = CircleCurvature(pPrev, c.position + c.right * (o[i] + 0.05f), pNext);
                float slope = (k1 - k0) / 0.05f;
                if (std::fabs(slope) < 1e-7f) continue;
                float step = std::clamp((target - k0) / slope, -0.5f, 0.5f);
                float next = std::clamp(o[i] + step, -bound[i], bound[i]);
                moved = std::max(moved, std::fabs(next - o[i]));
                o[i] = next;
            }
            if (moved < 1e-3f) break;
        }
    }
    return o;
}

TrackDef Stadium(float straight, float radius, float width) {
    TrackDef def;
    def.road.width = width;
    test::AddStadiumCentreline(def, straight, radius);
    def.scenery.trees = 0;
    return def;
}

/// Bends of changing radius, a hill and a road that narrows and widens.
TrackDef Wiggly() {
    TrackDef def;
    def.road.width = 11;
    for (int i = 0; i < 18; ++i) {
        float a = 2.0f * engine::kPi * static_cast<float>(i) / 18.0f;
        float r = 260.0f + 70.0f * std::sin(3.0f * a) + 25.0f * std::cos(5.0f * a);
        def.centerline.push_back({r * std::sin(a), r * std::cos(a), 8.0f * std::sin(2.0f * a), i % 4 == 0 ? 15.0f : 0.0f});
    }
    def.scenery.trees = 0;
    return def;
}

TrackDef Circle(float radius, float width) {
    TrackDef def;
    def.road.width = width;
    for (int i = 0; i < 16; ++i) {
        float a = 2.0f * engine::kPi * static_cast<float>(i) / 16.0f;
        def.centerline.push_back({radius * std::sin(a), radius * std::cos(a), 0, 0});
    }
    def.scenery.trees = 0;
    return def;
}

/// The stadium four thousand kilometres out: positions there are a quarter of a
/// metre apart in float, so the curvature probe can leave a point where it was.
TrackDef FarAway() {
    TrackDef def = Stadium(300, 60, 12);
    for (ControlPoint& p : def.centerline) p.x += 4.0e6f;
    return def;
}

struct Case {
    std::string name;
    TrackDef def;
};

TEST(RacingLine, IsThePlainRelaxationToTheBit) {
    std::vector<Case> cases = {{"stadium with hairpins", Stadium(300, 60, 12)},
                               {"bends of changing radius", Wiggly()},
                               {"road with no room beside the line", Stadium(200, 50, 4)},
                               {"loop too short for the long strides", Circle(22, 10)},
                               {"far from the origin, where a probe can fall within a float step", FarAway()}};
    for (int track : {1, 5})
        if (auto def = LoadTrackDef(track)) cases.push_back({"track " + std::to_string(track), *def});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TrackLayout t = TrackLayout::Build(c.def);
        ASSERT_TRUE(t.ok);
        const std::vector<float> expected = PlainOffsets(t);
        ASSERT_EQ(t.racingOffset.size(), expected.size());
        ASSERT_EQ(t.racingLine.size(), expected.size());
        int mismatches = 0;
        for (int i = 0; i < t.SampleCount(); ++i) {
            const Vec3 point = t.samples[i].position + t.samples[i].right * expected[i];
            const bool same = std::bit_cast<uint32_t>(t.racingOffset[i]) == std::bit_cast<uint32_t>(expected[i]) &&
                              std::bit_cast<uint32_t>(t.racingLine[i].x) == std::bit_cast<uint32_t>(point.x) &&
                              std::bit_cast<uint32_t>(t.racingLine[i].y) == std::bit_cast<uint32_t>(point.y) &&
                              std::bit_cast<uint32_t>(t.racingLine[i].z) == std::bit_cast<uint32_t>(point.z);
            if (!same && ++mismatches <= 5)
                ADD_FAILURE() << "sample " << i << ": offset " << t.racingOffset[i] << ", plain " << expected[i];
        }
        EXPECT_EQ(mismatches, 0) << "of " << t.SampleCount() << " samples";
    }
}

}  // namespace
}  // namespace content
