/*
 * Cuts the road's rows into stretches and gives each strip near and far triangles over them.
 * BuildInStretches plans the stretches, runs the caller's span over each and records which
 * triangle ranges belong to it. AttachFar then merges the far vertices into the strip and fills
 * farTriangles, which SetStripParts hands to the mesh, so the three run in that order.
 */
#include "content/tracks/road_stretches.hpp"

namespace content {

std::vector<RoadStretch> PlanStretches(const std::vector<RoadRow>& rows) {
    std::vector<RoadStretch> out;
    const int last = static_cast<int>(rows.size()) - 1;
    for (int first = 0; first < last;) {
        // Starts one row on, so a gap longer than kStretchMetres still advances. The next stretch
        // begins on this end row, leaving no hole; fewer than two rows give no stretch.
        int end = first + 1;
        while (end < last && rows[end].distance - rows[first].distance < RoadStretch::kStretchMetres) ++end;
        RoadStretch s;
        s.firstRow = first;
        s.lastRow = end;
        // Every second row plus the last: rows 0 to 5 give 0, 2, 4, 5.
        for (int r = first; r < end; r += 2) s.farRows.push_back(r);
        s.farRows.push_back(end);
        out.push_back(std::move(s));
        first = end;
    }
    return out;
}

std::vector<StripParts> BuildInStretches(const std::vector<RoadRow>& rows, const std::vector<MeshBuilder*>& near,
                                         const StripSpan& span, bool farRows) {
    // Sized once, since `far` keeps pointers into its elements.
    std::vector<StripParts> out(near.size());
    std::vector<MeshBuilder*> far;
    for (StripParts& p : out) far.push_back(&p.far);
    for (const RoadStretch& s : PlanStretches(rows)) {
        std::vector<int> nearFirst, farFirst;
        for (size_t k = 0; k < near.size(); ++k) {
            nearFirst.push_back(near[k]->TriangleCount());
            farFirst.push_back(far[k]->TriangleCount());
        }
        for (int i = s.firstRow; i < s.lastRow; ++i) span(i, i + 1, near, false);
        if (!farRows) {
            for (int i = s.firstRow; i < s.lastRow; ++i) span(i, i + 1, far, true);
        } else if (s.farRows.size() < static_cast<size_t>(s.lastRow - s.firstRow + 1)) {
            // A stretch one step long has no row to drop, so it gets no far triangles.
            for (size_t r = 0; r + 1 < s.farRows.size(); ++r) span(s.farRows[r], s.farRows[r + 1], far, true);
        }
        for (size_t k = 0; k < near.size(); ++k) {
            engine::render::Mesh::PartLayout l;
            l.firstTriangle = nearFirst[k];
            l.triangleCount = near[k]->TriangleCount() - nearFirst[k];
            l.farFirstTriangle = farFirst[k];
            l.farTriangleCount = far[k]->TriangleCount() - farFirst[k];
            if (l.triangleCount > 0) out[k].parts.push_back(l);  // a strip with nothing on this stretch
        }
    }
    return out;
}

void AttachFar(MeshBuilder& strip, StripParts& parts) {
    // The far triangles point at the far vertices where they now lie, after the strip's own.
    const int base = strip.VertexCount();
    parts.farTriangles.clear();
    for (int i : parts.far.triangles) parts.farTriangles.push_back(base + i);
    // Cleared so that Append brings in vertices alone; with base 100, far index 3 is already kept
    // as 103.
    parts.far.triangles.clear();
    strip.Append(parts.far);
    parts.far = MeshBuilder{};
}

void SetStripParts(engine::render::Mesh& mesh, StripParts& parts) {
    if (parts.parts.empty() || parts.farTriangles.empty()) return;
    mesh.SetPartLayout(std::move(parts.parts), std::move(parts.farTriangles));
}

}  // namespace content
