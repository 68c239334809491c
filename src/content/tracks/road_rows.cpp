// Rows. A row is taken when the heading has turned 3° (a sagitta of under
// 2 cm on a 50 m bend), the slope changed 1.2 %, the width 0.2 m, or 16 m
// have passed, and at kerb ends and around the grid. Dropping rows on
// straights roughly halves the road's triangles.
//
// Verge. On the inside of tight corners the verge would fold over itself;
// there it is cut back to what the corner's radius allows, and its
// neighbours narrow with it.

#include "content/tracks/road_rows.hpp"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Vec3;

std::vector<RoadRow> PickRoadRows(const TrackLayout& t) {
    const int n = t.SampleCount();
    std::vector<RoadRow> rows;
    if (n == 0) return rows;
    std::vector<char> keep(n, 0);
    keep[0] = 1;
    // Kerb ends and the grid area keep their rows, so the overlays match the road.
    for (const KerbStrip& k : t.kerbs) {
        keep[t.Wrap(k.first)] = 1;
        keep[t.Wrap(k.first + k.count)] = 1;
    }
    for (int i = n - 30; i < n; ++i) keep[t.Wrap(i)] = 1;
    for (int i = 0; i < 6; ++i) keep[t.Wrap(i)] = 1;
    int last = 0;
    for (int i = 1; i < n; ++i) {
        const TrackSample& a = t.samples[last];
        const TrackSample& s = t.samples[i];
        float turn = std::acos(std::clamp(glm::dot(glm::normalize(Vec3{a.forward.x, 0, a.forward.z}),
                                                   glm::normalize(Vec3{s.forward.x, 0, s.forward.z})),
                                          -1.0f, 1.0f)) * engine::kRad2Deg;
        bool need = keep[i] || turn > 3.0f || std::fabs(a.forward.y - s.forward.y) > 0.012f ||
                    std::fabs(a.width - s.width) > 0.2f || s.distance - a.distance > 16.0f;
        // Keep the sample before a change too, so a straight ends where the bend starts.
        if (need && i - 1 > last) keep[i - 1] = 1;
        if (need) {
            keep[i] = 1;
            last = i;
        }
    }
    for (int i = 0; i <= n; ++i) {
        int k = i % n;
        if (i < n && !keep[k]) continue;
        const TrackSample& s = t.samples[k];
        RoadRow r;
        r.sample = k;
        r.centre = s.position;
        r.right = s.right;
        r.half = s.width * 0.5f;
        r.distance = i < n ? s.distance : t.length;
        // The verge on the inside of a corner must stay inside the corner's radius.
        float off = r.half + t.def.road.runoff;
        if (std::fabs(s.curvature) > 1e-4f) {
            float room = std::max(0.0f, 0.85f / std::fabs(s.curvature) - off);
            float verge = std::min(kVergeWidth, room);
            if (s.curvature > 0) r.innerVergeRight = verge;  // turning right: the right side is inside
            else r.innerVergeLeft = verge;
        }
        rows.push_back(r);
    }
    // A verge cut back at one row is cut back at its neighbours too, so it narrows smoothly.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 1; i + 1 < rows.size(); ++i) {
            rows[i].innerVergeLeft = std::min({rows[i].innerVergeLeft, rows[i - 1].innerVergeLeft + 0.5f,
                                               rows[i + 1].innerVergeLeft + 0.5f});
            rows[i].innerVergeRight = std::min({rows[i].innerVergeRight, rows[i - 1].innerVergeRight + 0.5f,
                                                rows[i + 1].innerVergeRight + 0.5f});
        }
    return rows;
}

}  // namespace content
