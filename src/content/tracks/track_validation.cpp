/*
 * Checks a built track layout against geometric and race rules and returns the problems as
 * readable text; an empty list means that none of the checks failed. ValidateLayout runs the
 * checks one after another and goes on after a failure, so one call reports as much as it can. The
 * crossing tests turn closed polylines into x extents, sort them and try only the pairs that
 * overlap. CheckRoadSupports compares a support plan with the terrain, and needs the same rows and
 * terrain that the plan was made from.
 */
#include "content/tracks/track_validation.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "content/tracks/sample_grid.hpp"
#include "content/tracks/track_theme.hpp"

namespace content {

using engine::Vec3;

namespace {

// The sign tells on which side of a the vector b lies, and zero means they are parallel: (1, 0)
// with (0, 1) gives 1, swapped it gives -1.
float Cross2(float ax, float az, float bx, float bz) { return ax * bz - az * bx; }

/// Proper crossing of segments p1p2 and q1q2 in the ground plane.
bool SegmentsCross(const Vec3& p1, const Vec3& p2, const Vec3& q1, const Vec3& q2) {
    // A cheap test of the bounding boxes. The comparisons are strict, so boxes that merely touch
    // go on to the full test; the sweep below likewise keeps spans whose ends are equal.
    if (std::max(p1.x, p2.x) < std::min(q1.x, q2.x) || std::max(q1.x, q2.x) < std::min(p1.x, p2.x) ||
        std::max(p1.z, p2.z) < std::min(q1.z, q2.z) || std::max(q1.z, q2.z) < std::min(p1.z, p2.z))
        return false;
    // d1 and d2 place q's ends relative to the line through p, d3 and d4 place p's ends relative
    // to the line through q. For p from (0, 0) to (2, 0) and q from (1, -1) to (1, 1) they are -2,
    // 2, 2 and -2: each segment has its ends on both sides of the other, so they cross.
    float d1 = Cross2(p2.x - p1.x, p2.z - p1.z, q1.x - p1.x, q1.z - p1.z);
    float d2 = Cross2(p2.x - p1.x, p2.z - p1.z, q2.x - p1.x, q2.z - p1.z);
    float d3 = Cross2(q2.x - q1.x, q2.z - q1.z, p1.x - q1.x, p1.z - q1.z);
    float d4 = Cross2(q2.x - q1.x, q2.z - q1.z, p2.x - q1.x, p2.z - q1.z);
    // A zero means an end lies exactly on the other segment's line. Those cases are ruled out, so
    // touching ends and collinear overlaps do not count as crossings.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// Joins its arguments into one message. Floats get three significant digits, not three decimals:
// 12.345 prints as 12.3, and 1234.5 as 1.23e+03. Integers print in full.
template <typename... Args>
std::string Str(Args&&... args) {
    std::ostringstream ss;
    ss.precision(3);
    (ss << ... << args);
    return ss.str();
}

}  // namespace

// Both loop checks sweep along x: segments sorted by their lowest x, each
// tried only against those that start before it ends. A pair whose x
// extents do not overlap is one SegmentsCross turns down at its first test,
// so the answer is that of trying every pair.
namespace {

// Sorting loses the original order, so each extent carries the loop and segment needed to find its
// points again.
struct Span {
    float lo, hi;   ///< the segment's x extent
    int loop;       ///< which polyline
    int segment;    ///< from point `segment` to the next
};

// Appends to out, so two loops can share one list. The modulo closes the polyline: with four
// points, segment 3 runs from point 3 back to point 0.
void AddSpans(const std::vector<Vec3>& a, int loop, std::vector<Span>& out) {
    const size_t n = a.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = a[i];
        const Vec3& q = a[(i + 1) % n];
        out.push_back({std::min(p.x, q.x), std::max(p.x, q.x), loop, static_cast<int>(i)});
    }
}

/// Whether test(s, u) holds for some pair of spans whose x extents overlap (ends
/// included). A loop with a point off the number line (NaN) has every pair tried.
template <class Test>
bool AnyOverlappingPair(std::vector<Span>& spans, Test&& test) {
    // NaN compares false with everything, which breaks the ordering std::sort relies on, so such
    // input skips the sort. If just the second end of a segment is NaN, min and max return the
    // first end and hide it, but that same point is the first end of the next segment and is found
    // there.
    if (std::any_of(spans.begin(), spans.end(), [](const Span& s) { return std::isnan(s.lo) || std::isnan(s.hi); })) {
        for (size_t s = 0; s < spans.size(); ++s)
            for (size_t u = s + 1; u < spans.size(); ++u)
                if (test(spans[s], spans[u])) return true;
        return false;
    }
    // With the lowest x in ascending order, the inner loop can stop at the first span that starts
    // beyond the current one's end, since all later ones start at least as far right. For [0, 2],
    // [1, 3] and [5, 6], the first is tried against the second and stops at the third.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.lo < b.lo; });
    for (size_t s = 0; s < spans.size(); ++s)
        for (size_t u = s + 1; u < spans.size() && spans[u].lo <= spans[s].hi; ++u)
            if (test(spans[s], spans[u])) return true;
    return false;
}

}  // namespace

bool LoopCrossesItself(const std::vector<Vec3>& a) {
    const int n = static_cast<int>(a.size());
    std::vector<Span> spans;
    spans.reserve(n);
    AddSpans(a, 0, spans);
    return AnyOverlappingPair(spans, [&](const Span& s, const Span& u) {
        // The sweep hands over pairs in order of x, so the indices are put back in loop order for
        // the neighbour test.
        const int i = std::min(s.segment, u.segment), j = std::max(s.segment, u.segment);
        // With ten segments this skips pairs such as 3 and 4, and also 0 and 9, which meet where
        // the loop closes.
        if (j < i + 2 || (i == 0 && j == n - 1)) return false;  // neighbours share a point
        return SegmentsCross(a[i], a[(i + 1) % n], a[j], a[(j + 1) % n]);
    });
}

// Both loops go into one sweep and pairs from the same loop are passed over. Only edges are
// compared, so a loop lying wholly inside the other does not count as crossing it.
bool LoopsCross(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    std::vector<Span> spans;
    spans.reserve(a.size() + b.size());
    AddSpans(a, 0, spans);
    AddSpans(b, 1, spans);
    return AnyOverlappingPair(spans, [&](const Span& s, const Span& u) {
        if (s.loop == u.loop) return false;
        // Either loop's span may come first in the sweep; this makes i index a and j index b
        // whichever it was.
        const int i = s.loop == 0 ? s.segment : u.segment, j = s.loop == 0 ? u.segment : s.segment;
        return SegmentsCross(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()]);
    });
}

std::vector<std::string> ValidateLayout(const TrackLayout& t) {
    std::vector<std::string> out;
    // Must come first: the code below divides by the sample count and reads the last sample. The
    // builder's own problems are passed on to the caller.
    if (!t.ok) {
        out.push_back("the layout did not build");
        for (const auto& p : t.problems) out.push_back(p);
        return out;
    }
    const int n = t.SampleCount();
    // Mean sample spacing in metres, used as the measure for the closing gap and as the step along
    // the start straight.
    const float ds = t.length / static_cast<float>(n);
    const SampleGrid grid(t);  // NearestSample and Clearance, the same answers, bucketed

    // The loop closes: the last sample leads smoothly into the first.
    float gap = engine::Distance(t.samples[n - 1].position, t.samples[0].position);
    // The last sample should stop one step short of the first, so a gap of about ds is normal.
    // With samples 2 m apart, up to 3 m passes.
    if (gap > 1.5f * ds) out.push_back(Str("the centre line does not close (gap ", gap, " m)"));
    // For unit vectors a dot product below cos 15°, about 0.966, means a turn of more than 15
    // degrees.
    if (glm::dot(t.samples[n - 1].forward, t.samples[0].forward) < std::cos(15.0f * engine::kDeg2Rad))
        out.push_back("the centre line turns sharply where it closes");

    // The road and its shoulders do not cross or fold over themselves.
    std::vector<Vec3> centre(n);
    for (int i = 0; i < n; ++i) centre[i] = t.samples[i].position;
    if (LoopCrossesItself(centre)) out.push_back("the centre line crosses itself");
    for (int i = 0; i < n; ++i) {
        float k = std::fabs(t.samples[i].curvature);
        // An edge offset towards the inside of a corner folds once the offset reaches the radius,
        // and 0.95 leaves a small margin. With a half width of 10 m, a radius of 10.5 m gives
        // 0.952 and is reported; 11 m gives 0.909 and passes. A straight has k = 0 and never gets
        // to the division in the message.
        if (k * t.HalfPlayableWidth(i) >= 0.95f) {
            out.push_back(Str("sample ", i, " (", t.samples[i].distance, " m): corner radius ", 1.0f / k,
                              " m is too tight for the road width; the inside edge folds"));
            // One report is enough, since neighbouring samples in the same corner would repeat it.
            break;
        }
    }
    if (LoopCrossesItself(t.leftBarrier)) out.push_back("the left barrier crosses itself (road too close to itself)");
    if (LoopCrossesItself(t.rightBarrier)) out.push_back("the right barrier crosses itself (road too close to itself)");
    if (LoopsCross(t.leftBarrier, t.rightBarrier)) out.push_back("the barriers cross each other (road overlaps itself)");

    // Waypoints: in order, evenly spaced, inside the road, with sane data.
    const auto& w = t.waypoints;
    if (w.size() < 4) out.push_back(Str("only ", w.size(), " waypoints"));
    for (size_t j = 0; j < w.size(); ++j) {
        const TrackWaypoint& a = w[j];
        // Wraps, so the spacing from the last waypoint to the first is checked too. The order test
        // below leaves that pair out, because the line distance starts again there.
        const TrackWaypoint& b = w[(j + 1) % w.size()];
        float gapM = engine::Distance(a.pose.position, b.pose.position);
        if (gapM < 10.0f || gapM > 20.0f) out.push_back(Str("waypoints ", j, " and next are ", gapM, " m apart (want 10-20)"));
        if (j + 1 < w.size() && b.lineDistance <= a.lineDistance) out.push_back(Str("waypoint ", j + 1, " is out of order"));
        // The next waypoint lies ahead along the road.
        Vec3 fwd = t.samples[a.pose.sample].forward;
        if (glm::dot(b.pose.position - a.pose.position, fwd) <= 0) out.push_back(Str("waypoint ", j + 1, " lies behind waypoint ", j));
        float lateral = 0;
        // The nearest sample is looked up from the position instead of taken from pose.sample, so
        // the offset and width belong to where the waypoint really stands.
        int s = grid.NearestSample(a.pose.position, &lateral);
        float half = t.samples[s].width * 0.5f;
        if (std::fabs(lateral) > half) out.push_back(Str("waypoint ", j, " is off the road (", lateral, " m from the centre)"));
        if (a.LeftWide <= 2.0f || a.RightWide <= 2.0f)
            out.push_back(Str("waypoint ", j, ": widths ", a.LeftWide, " / ", a.RightWide, " m, want above 2 m"));
        if (std::fabs(a.LeftWide + a.RightWide - t.samples[s].width) > 0.75f)
            out.push_back(Str("waypoint ", j, ": widths add up to ", a.LeftWide + a.RightWide, " m on a ",
                              t.samples[s].width, " m road"));
        // Zero for both speeds is accepted. Otherwise the hard speed must be at least 10 above the
        // soft one and at most 250: a soft speed of 80 needs a hard one from 90 to 250, and a soft
        // speed above 240 can't pass.
        bool softOk = a.SoftBrakeSpeed == 0 || (a.SoftBrakeSpeed >= 40 && a.SoftBrakeSpeed <= 250);
        bool hardOk = a.SoftBrakeSpeed == 0 ? a.HardBrakeSpeed == 0
                                            : (a.HardBrakeSpeed >= a.SoftBrakeSpeed + 10 && a.HardBrakeSpeed <= 250);
        if (!softOk || !hardOk)
            out.push_back(Str("waypoint ", j, ": brake speeds ", a.SoftBrakeSpeed, " / ", a.HardBrakeSpeed, " km/h"));
    }

    // Grid: eight slots on the road behind the line, facing along it, pole first.
    if (t.spawnPoints.size() != 8) out.push_back(Str(t.spawnPoints.size(), " spawn points, want 8"));
    float lastBehind = 0;
    for (size_t k = 0; k < t.spawnPoints.size(); ++k) {
        const TrackPose& p = t.spawnPoints[k];
        float lateral = 0;
        int s = grid.NearestSample(p.position, &lateral);
        // Distance still to drive to the line: on a 1000 m lap, a slot nearest to the sample at
        // 988 m is 12 m behind.
        float behind = t.length - t.samples[s].distance;
        // A slot that snaps to a sample at or just past the line would otherwise count as nearly a
        // whole lap behind.
        if (t.samples[s].distance < 1.0f) behind = 0;
        if (std::fabs(lateral) > t.samples[s].width * 0.5f - 1.2f)
            out.push_back(Str("spawn point ", k, " is not on the road (", lateral, " m from the centre)"));
        if (behind < 3.0f || behind > 80.0f) out.push_back(Str("spawn point ", k, " is not just behind the line (", behind, " m)"));
        if (behind <= lastBehind) out.push_back(Str("spawn point ", k, " is not behind spawn point ", k - 1));
        lastBehind = behind;
        Vec3 facing = p.rotation * engine::vec3::forward;
        // 0.97 allows about 14 degrees off the road's direction.
        if (glm::dot(facing, t.samples[s].forward) < 0.97f) out.push_back(Str("spawn point ", k, " does not face along the road"));
        if (std::fabs(p.position.y - t.samples[s].position.y) > 1.0f) out.push_back(Str("spawn point ", k, " is not at road height"));
        // Looks only at earlier slots, so each pair is compared once.
        for (size_t q = 0; q < k; ++q)
            if (engine::Distance(t.spawnPoints[q].position, p.position) < 4.0f)
                out.push_back(Str("spawn points ", q, " and ", k, " overlap"));
    }

    // The grid and the line sit on a straight.
    for (int i = t.SampleAtLapDistance(-50.0f), k = 0; k * ds < 60.0f; ++k) {
        // The walk starts 50 m before the line and covers 60 m, so its index runs past the last
        // sample and has to wrap.
        const TrackSample& s = t.samples[t.Wrap(i + k)];
        // Curvature times 200 above 1 means a radius under 200 m. Written as a product, it needs
        // no division on a perfectly straight sample.
        if (std::fabs(s.curvature) * 200.0f > 1.0f) {
            out.push_back(Str("the start grid is not on a straight (radius ", 1.0f / std::fabs(s.curvature), " m at ",
                              s.distance, " m)"));
            break;
        }
    }

    // Gates span the road and shoulders, square to it.
    auto checkGate = [&](const TrackGate& g, const std::string& name) {
        const TrackSample& s = t.samples[t.Wrap(g.pose.sample)];
        if (g.width < 2.0f * t.HalfPlayableWidth(g.pose.sample)) out.push_back(name + " does not span the road");
        Vec3 across = g.pose.rotation * engine::vec3::right;
        // The absolute value accepts a gate turned either way round; only its angle to the road
        // counts.
        if (std::fabs(glm::dot(across, s.right)) < 0.97f) out.push_back(name + " is not square to the road");
        float lateral = glm::dot(g.pose.position - s.position, s.right);
        if (std::fabs(lateral) > 0.5f) out.push_back(name + " is not centred on the road");
        // The pose is the middle of the gate's height. A 4 m gate centred 1.5 m above the road
        // spans -0.5 to 3.5 m and passes: it has to start at least 0.2 m below the surface and
        // reach 2.5 m above it.
        float bottom = g.pose.position.y - g.height * 0.5f, top = g.pose.position.y + g.height * 0.5f;
        if (bottom > s.position.y - 0.2f || top < s.position.y + 2.5f) out.push_back(name + " does not reach from the road to car height");
    };
    checkGate(t.finishLine, "the finish line");
    checkGate(t.startLine, "the start line");
    float startAhead = t.LapDistance(t.startLine.pose.sample);
    if (t.finishLine.pose.sample != 0) out.push_back("the finish line is not on the start/finish line");
    if (startAhead <= 0.5f || startAhead > 20.0f) out.push_back(Str("the start trigger is ", startAhead, " m past the finish, want 1-20"));
    float lastCp = 0;
    for (size_t c = 0; c < t.checkpoints.size(); ++c) {
        checkGate(t.checkpoints[c], Str("checkpoint ", c));
        float d = t.LapDistance(t.checkpoints[c].pose.sample);
        // A car ignores triggers for about six seconds after the start trigger.
        if (d < 320.0f || d > t.length - 50.0f) out.push_back(Str("checkpoint ", c, " at ", d, " m is too close to the line"));
        if (d <= lastCp) out.push_back(Str("checkpoint ", c, " is out of order"));
        lastCp = d;
    }

    // Race settings.
    const RaceSettings& r = t.def.race;
    if (r.RacePlayers < 4 || r.RacePlayers > 8) out.push_back(Str("RacePlayers ", r.RacePlayers, ", want 4-8"));
    // The position counts from 1, and its upper limit is the number of racers, not the eight
    // slots.
    if (r.PlayerSpawnPosition < 1 || r.PlayerSpawnPosition > r.RacePlayers) out.push_back("PlayerSpawnPosition is not on the grid");
    int density = t.DistancePointDensity();
    if (density < static_cast<int>(w.size()) || density >= 1000) out.push_back(Str("DistancePointDensity ", density, " out of range"));

    // Nothing is left hanging over the land.
    {
        // The terrain depends on the theme as well as the layout. The plan and the check below
        // share these rows and this terrain, so they judge the same ground.
        const TerrainField terrain = TerrainField::Make(t, ThemeFor(t.def));
        const std::vector<RoadRow> rows = PickRoadRows(t);
        for (std::string& p : CheckRoadSupports(t, rows, terrain, PlanSupports(t, rows, terrain)))
            out.push_back(std::move(p));
    }

    // Scenery stays off the playable area (the gantry spans it on purpose).
    for (size_t k = 0; k < t.scenery.size(); ++k) {
        const SceneryPlacement& s = t.scenery[k];
        if (s.kind == SceneryKind::Gantry) continue;
        // Tests the placement's position alone, not the extent of the piece. Exactly zero passes.
        if (grid.Clearance(s.position) < 0.0f) out.push_back(Str("scenery piece ", k, " stands on the road"));
    }
    return out;
}

std::vector<std::string> CheckRoadSupports(const TrackLayout& t, const std::vector<RoadRow>& rows,
                                           const TerrainField& terrain, const SupportPlan& plan) {
    std::vector<std::string> out;
    constexpr float kTolerance = 0.15f;  // metres a support's bottom may stand above the drawn ground
    constexpr size_t kMaxReports = 5;
    // The loop below indexes both lists with the same r, so unequal lengths must end the check
    // here.
    if (plan.rows.size() != rows.size()) {
        out.push_back(Str("the support plan has ", plan.rows.size(), " rows for ", rows.size(), " road rows"));
        return out;
    }
    // Writing r + 1 < size keeps an empty list out, where size - 1 would wrap round. The report
    // limit is tested once per pair of rows, so both sides of the last pair can still be reported,
    // giving six at most.
    for (size_t r = 0; r + 1 < rows.size() && out.size() < kMaxReports; ++r) {
        const RowSupport& a = plan.rows[r];
        const RowSupport& b = plan.rows[r + 1];
        for (int k = 0; k < 2; ++k) {
            const int side = k ? 1 : -1;
            float worst = 0, height = 0, reach = 0, at = 0;
            // Feet that touch the ground at both rows can still hang over a dip between them, so
            // five points along the stretch are tried. With feet at height 0 and ground at -0.4 m
            // halfway, the middle point is 0.4 m up and gets reported.
            for (float f : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
                const Vec3 top = engine::Lerp(rows[r].At(SkirtFootOffset(t, rows[r], side)),
                                              rows[r + 1].At(SkirtFootOffset(t, rows[r + 1], side)), f);
                const Vec3 bottom = engine::Lerp(a.sides[k].foot, b.sides[k].foot, f);
                const float above = bottom.y - terrain.HeightAt(bottom.x, bottom.z);
                // Starting from zero ignores feet sunk into the ground. The message's figures are
                // taken at the same point as the worst gap, so they belong together.
                if (above > worst) {
                    worst = above;
                    height = top.y - terrain.HeightAt(top.x, top.z);
                    reach = top.y - bottom.y;
                    at = engine::Lerp(rows[r].distance, rows[r + 1].distance, f);
                }
            }
            if (worst > kTolerance)
                out.push_back(Str("the road at ", at, " m (", side < 0 ? "left" : "right", " side) stands ", height,
                                  " m above the ground below it and its support reaches ", reach, " m"));
        }
    }
    return out;
}

}  // namespace content
