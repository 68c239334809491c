// The sample grid answers every question the way the plain scans over all
// samples do, to the bit: on a small fixture built for ties (samples at equal
// distances in different cells, twins on one spot, cells of 1 m), on a built
// circuit with hills, and on an empty layout; and its cell lists for a block
// of points keep every cell any point of the block needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "content/tracks/sample_grid.hpp"
#include "content/tracks/track_layout.hpp"

namespace content {
namespace {

using engine::Vec3;

uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

/// Samples placed by hand: around the origin, four at 3 m with the higher
/// indices in the cells a row-by-row walk meets first, two twins on one spot,
/// and a few farther out; widths differ so the playable edges differ.
TrackLayout TieLayout() {
    TrackLayout t;
    t.def.road.runoff = 2.0f;
    const std::vector<Vec3> at = {{3, 1, 0},  {0, 2, 3},   {-3, 0, 0}, {0, -1, -3}, {7, 4, 7},
                                  {-6, 3, 8}, {-6, 5, 8},  {8, -2, -6}, {-9, 1, -9}, {2.5f, 0, -7.5f}};
    for (size_t k = 0; k < at.size(); ++k) {
        TrackSample s;
        s.position = at[k];
        s.right = k % 2 ? Vec3{0, 0, -1} : Vec3{1, 0, 0};
        s.width = 6.0f + static_cast<float>(k % 3) * 2.0f;
        t.samples.push_back(s);
    }
    return t;
}

/// Heights that all but cancel: of the samples the ground's blend takes (every
/// second one), each group of four holds a pair mirrored through the origin at
/// +1e12 m and -1e12 m and two at a few metres, so at the origin the blend's
/// sum is left with the small ones and shows the order its terms go in.
TrackLayout CancellingHeights() {
    TrackLayout t;
    for (int k = 0; k < 40; ++k) {
        const int e = k / 2, group = e / 4, slot = e % 4;
        const float a = 0.61f * static_cast<float>(group), r = 5.0f + static_cast<float>(group % 3);
        TrackSample s;
        if (k % 2) s.position = {2.0f * static_cast<float>(k) - 40.0f, 3.0f, 9.0f};
        else if (slot < 2) s.position = {(slot ? -r : r) * std::cos(a), slot ? -1e12f : 1e12f, (slot ? -r : r) * std::sin(a)};
        else s.position = {static_cast<float>(3 * e % 11) - 5.0f, static_cast<float>(e), static_cast<float>(slot * e % 7) - 3.0f};
        s.right = {1, 0, 0};
        s.width = 8;
        t.samples.push_back(s);
    }
    return t;
}

/// A built circuit with hills: a stadium whose straights climb and fall.
TrackLayout HillyStadium() {
    TrackDef def;
    def.road.width = 12;
    const float straight = 300, radius = 70;
    for (int i = 0; i <= 6; ++i) def.centerline.push_back({0, straight * i / 6.0f, 12.0f * std::sin(i * 0.9f), 0});
    for (int i = 1; i < 8; ++i) {
        float a = engine::kPi * i / 8.0f;
        def.centerline.push_back({radius - radius * std::cos(a), straight + radius * std::sin(a), 10, 0});
    }
    for (int i = 0; i <= 6; ++i) def.centerline.push_back({2 * radius, straight - straight * i / 6.0f, -5.0f * i, 0});
    for (int i = 1; i < 8; ++i) {
        float a = engine::kPi * i / 8.0f;
        def.centerline.push_back({radius + radius * std::cos(a), -radius * std::sin(a), -20, 0});
    }
    def.scenery.trees = 0;
    return TrackLayout::Build(def);
}

/// Query points: a lattice over the samples' extent and well beyond it (at
/// half-metre steps on the tie fixture, so midpoints and sample spots are
/// hit), every sample's own spot and the points between neighbouring samples.
std::vector<Vec3> Queries(const TrackLayout& t, float step) {
    std::vector<Vec3> out;
    float lo = -10, hi = 10;
    for (const TrackSample& s : t.samples) {
        lo = std::min({lo, s.position.x, s.position.z});
        hi = std::max({hi, s.position.x, s.position.z});
    }
    const float pad = (hi - lo) * 0.5f + 20.0f;
    for (float x = lo - pad; x <= hi + pad; x += step)
        for (float z = lo - pad; z <= hi + pad; z += step) out.push_back({x, 0.5f, z});
    for (size_t k = 0; k < t.samples.size(); ++k) {
        const Vec3& a = t.samples[k].position;
        const Vec3& b = t.samples[(k + 1) % t.samples.size()].position;
        out.push_back(a);
        out.push_back(0.5f * (a + b));
    }
    out.push_back({0, 0, 0});
    out.push_back({1e5f, 0, -1e5f});
    return out;
}

struct Fixture {
    std::string name;
    TrackLayout layout;
    float cellMetres;
    float step;
};

std::vector<Fixture> Fixtures() {
    return {{"ties, 1 m cells", TieLayout(), 1.0f, 0.5f},
            {"ties, one cell", TieLayout(), 100.0f, 0.5f},
            {"heights that cancel", CancellingHeights(), 4.0f, 0.7f},
            {"hilly stadium, 32 m cells", HillyStadium(), 32.0f, 9.7f},
            {"hilly stadium, 7 m cells", HillyStadium(), 7.0f, 23.3f},
            {"no samples", TrackLayout{}, 32.0f, 5.0f}};
}

TEST(SampleGrid, AnswersAsTheLayoutsScansDo) {
    for (const Fixture& f : Fixtures()) {
        SCOPED_TRACE(f.name);
        const TrackLayout& t = f.layout;
        const SampleGrid grid(t, f.cellMetres);
        int mismatches = 0;
        for (const Vec3& p : Queries(t, f.step)) {
            float lateral = -1, expectedLateral = -1;
            const int got = grid.NearestSample(p, &lateral);
            const int expected = t.NearestSample(p, &expectedLateral);
            const bool same = got == expected && Bits(lateral) == Bits(expectedLateral) &&
                              Bits(grid.Clearance(p)) == Bits(t.Clearance(p)) &&
                              Bits(grid.GroundHeight(p.x, p.z)) == Bits(t.GroundHeight(p.x, p.z));
            if (!same && ++mismatches <= 5)
                ADD_FAILURE() << "at (" << p.x << ", " << p.z << "): nearest " << got << " / " << expected
                              << ", lateral " << lateral << " / " << expectedLateral << ", clearance "
                              << grid.Clearance(p) << " / " << t.Clearance(p) << ", ground "
                              << grid.GroundHeight(p.x, p.z) << " / " << t.GroundHeight(p.x, p.z);
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(SampleGrid, TiesGoToTheLowestIndexWhicheverCellIsSeenFirst) {
    const TrackLayout t = TieLayout();
    const SampleGrid grid(t, 1.0f);
    // Samples 0-3 lie 3 m from the origin; 2 and 3 sit in cells a walk meets before 0's.
    float d = 0;
    EXPECT_EQ(grid.Nearest(0, 0, &d), 0);
    EXPECT_EQ(d, 9.0f);
    // The twins at (-6, 8): the lower index wins.
    EXPECT_EQ(grid.Nearest(-6, 8), 5);
    EXPECT_EQ(t.NearestSample({-6, 0, 8}), 5);
}

/// A cone as the terrain's: rises with distance past the shoulder, gently and then steeply.
float Cone(float y, float squaredDistance, float half) {
    const float edge = std::sqrt(squaredDistance) - half;
    return y - 0.7f + (0.08f * std::max(0.0f, edge - 5.0f) + 0.5f * std::max(0.0f, edge - 40.0f));
}

TEST(SampleGrid, BlockSearchFindsWhatAScanOverEverySampleFinds) {
    for (const Fixture& f : Fixtures()) {
        SCOPED_TRACE(f.name);
        const TrackLayout& t = f.layout;
        const SampleGrid grid(t, f.cellMetres);
        const std::vector<Vec3> points = Queries(t, f.step);
        float lo = points.front().x, hi = points.front().x;
        for (const Vec3& p : points) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        int mismatches = 0;
        for (float reach : {4.0f, 30.0f, 160.0f}) {
            const float reachSquared = reach * reach;
            // Blocks of several sizes laid over the query area, the points inside each.
            for (float size : {0.0f, 3.0f, 40.0f, 250.0f}) {
                const float stride = std::max(size * 1.7f + 5.0f, (hi - lo) / 25.0f);
                for (float bx = lo; bx <= hi; bx += stride)
                    for (float bz = lo; bz <= hi; bz += stride) {
                        std::vector<int> cells;
                        grid.CellsNear(bx, bx + size, bz, bz + size, reachSquared, cells);
                        int hint = 0;
                        for (float u : {0.0f, 0.31f, 0.5f, 1.0f})
                            for (float v : {0.0f, 0.77f, 1.0f}) {
                                const float x = bx + u * size, z = bz + v * size;
                                const SampleGrid::Near got = grid.NearAndLowest(x, z, reachSquared, Cone, cells, hint);
                                SampleGrid::Near expected;
                                for (int k = 0; k < t.SampleCount(); ++k) {
                                    float dx = t.samples[k].position.x - x, dz = t.samples[k].position.z - z;
                                    float d = dx * dx + dz * dz;
                                    if (d < expected.squaredDistance) {
                                        expected.squaredDistance = d;
                                        expected.nearest = k;
                                    }
                                    if (d < reachSquared)
                                        expected.lowest =
                                            std::min(expected.lowest, Cone(t.samples[k].position.y, d, t.HalfPlayableWidth(k)));
                                }
                                if ((got.nearest != expected.nearest || Bits(got.squaredDistance) != Bits(expected.squaredDistance) ||
                                     Bits(got.lowest) != Bits(expected.lowest)) &&
                                    ++mismatches <= 5)
                                    ADD_FAILURE() << "reach " << reach << ", block " << size << " at (" << x << ", " << z
                                                  << "): nearest " << got.nearest << " / " << expected.nearest
                                                  << ", lowest cone " << got.lowest << " / " << expected.lowest;
                                if (t.SampleCount() > 0) hint = grid.CellOf(got.nearest);
                            }
                    }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(SampleGrid, BlockKeepsTheCellOfACornersOwnNearestSample) {
    // Road through the middle of a 250 m block and a spur just past one corner:
    // the corner's nearest sample is the spur's, far from the block's centre.
    TrackLayout t;
    for (int k = 0; k < 20; ++k) {
        TrackSample s;
        s.position = k < 10 ? Vec3{static_cast<float>(k) - 5.0f, 0, 0} : Vec3{130.0f + static_cast<float>(k), 0, 131.0f};
        s.right = {0, 0, -1};
        s.width = 6;
        t.samples.push_back(s);
    }
    const SampleGrid grid(t, 8.0f);
    std::vector<int> cells;
    grid.CellsNear(-125, 125, -125, 125, 4.0f * 4.0f, cells);
    const SampleGrid::Near near = grid.NearAndLowest(125, 125, 4.0f * 4.0f, Cone, cells, grid.CellOf(0));
    EXPECT_EQ(near.nearest, t.NearestSample({125, 0, 125}));
    EXPECT_EQ(near.nearest, 10);
}

}  // namespace
}  // namespace content
