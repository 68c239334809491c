// The road's strips built stretch by stretch: stretches that follow each
// other over every span, far versions over every second row that keep each
// stretch's ends, and far geometry that points past the strip's own.

#include <gtest/gtest.h>

#include <vector>

#include "content/tracks/road_stretches.hpp"

namespace content {
namespace {

using engine::Vec3;

/// Rows along +z at the given distances.
std::vector<RoadRow> RowsAt(const std::vector<float>& distances) {
    std::vector<RoadRow> rows;
    for (float d : distances) {
        RoadRow r;
        r.centre = {0, 0, d};
        r.right = {1, 0, 0};
        r.half = 5;
        r.distance = d;
        rows.push_back(r);
    }
    return rows;
}

TEST(RoadStretches, StretchesFollowEachOtherAndKeepTheirEndsFromAfar) {
    // Rows 4 m apart for 100 m, then 16 m apart to 292 m.
    std::vector<float> d;
    for (float x = 0; x <= 100; x += 4) d.push_back(x);
    for (float x = 116; x <= 292; x += 16) d.push_back(x);
    const auto rows = RowsAt(d);
    const auto stretches = PlanStretches(rows);
    ASSERT_GE(stretches.size(), 3u);
    int next = 0;
    for (const RoadStretch& s : stretches) {
        EXPECT_EQ(s.firstRow, next) << "every span in one stretch, in order";
        ASSERT_GT(s.lastRow, s.firstRow);
        next = s.lastRow;
        const float length = rows[s.lastRow].distance - rows[s.firstRow].distance;
        if (s.lastRow < static_cast<int>(rows.size()) - 1)
            EXPECT_GE(length, RoadStretch::kStretchMetres) << "only the last stretch may be short";
        EXPECT_LT(length - (rows[s.lastRow].distance - rows[s.lastRow - 1].distance), RoadStretch::kStretchMetres);
        ASSERT_GE(s.farRows.size(), 2u);
        EXPECT_EQ(s.farRows.front(), s.firstRow);
        EXPECT_EQ(s.farRows.back(), s.lastRow);
        for (size_t k = 1; k < s.farRows.size(); ++k) {
            const int step = s.farRows[k] - s.farRows[k - 1];
            EXPECT_TRUE(step == 2 || (step == 1 && k + 1 == s.farRows.size())) << "every second row";
        }
    }
    EXPECT_EQ(next, static_cast<int>(rows.size()) - 1);
    EXPECT_TRUE(PlanStretches(RowsAt({0})).empty());
}

TEST(RoadStretches, StripsGetAPartPerStretchAndTheirFarVersionsAfterTheirOwnVertices) {
    std::vector<float> d;
    for (float x = 0; x <= 160; x += 4) d.push_back(x);  // 40 spans
    const auto rows = RowsAt(d);
    const auto stretches = PlanStretches(rows);
    MeshBuilder road, marks;
    int farCalls = 0;
    // The road has a quad on every span; the marks only on spans before 60 m.
    auto span = [&](int a, int b, const std::vector<MeshBuilder*>& into, bool far) {
        farCalls += far ? 1 : 0;
        auto quad = [&](MeshBuilder& m) {
            m.AddQuad(rows[a].At(-5), rows[b].At(-5), rows[b].At(5), rows[a].At(5), {0, 1, 0}, {1, 1, 1, 1});
        };
        quad(*into[0]);
        if (rows[a].distance < 60) quad(*into[1]);
    };
    auto parts = BuildInStretches(rows, {&road, &marks}, span);
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_EQ(parts[0].parts.size(), stretches.size());
    EXPECT_EQ(road.TriangleCount(), 80);
    int spansFar = 0;
    for (size_t k = 0; k < stretches.size(); ++k) {
        const auto& l = parts[0].parts[k];
        EXPECT_EQ(l.triangleCount, 2 * (stretches[k].lastRow - stretches[k].firstRow));
        EXPECT_EQ(l.farTriangleCount, 2 * (static_cast<int>(stretches[k].farRows.size()) - 1)) << "a quad a far span";
        spansFar += static_cast<int>(stretches[k].farRows.size()) - 1;
    }
    EXPECT_EQ(farCalls, spansFar);
    EXPECT_EQ(parts[1].parts.size(), 1u) << "no part where a strip has nothing";

    const int ownVertices = road.VertexCount();
    const std::vector<int> own = road.triangles;
    AttachFar(road, parts[0]);
    EXPECT_EQ(road.triangles, own);
    EXPECT_EQ(parts[0].farTriangles.size(), static_cast<size_t>(spansFar) * 6);
    for (int i : parts[0].farTriangles) {
        EXPECT_GE(i, ownVertices);
        EXPECT_LT(i, road.VertexCount());
    }
    // A far version that is not over fewer rows: every span again, told it is far.
    MeshBuilder barrier;
    farCalls = 0;
    auto again = BuildInStretches(rows, {&barrier}, [&](int a, int b, const std::vector<MeshBuilder*>& into, bool far) {
        farCalls += far ? 1 : 0;
        if (!far) into[0]->AddQuad(rows[a].At(5), rows[b].At(5), rows[b].At(5, 1), rows[a].At(5, 1), {-1, 0, 0}, {1, 1, 1, 1});
    }, false);
    EXPECT_EQ(farCalls, 40);
    EXPECT_EQ(again[0].parts[0].farTriangleCount, 0) << "nothing added from afar: the part draws itself";
}

}  // namespace
}  // namespace content
