// TrackLayout — how a track file becomes road geometry.
//
// Centre line. The control points are joined by a closed centripetal
// Catmull–Rom spline (alpha = 0.5) in 3D, so elevation follows the same
// curve and the spline never loops or cusps between points that sit close
// together, which uniform Catmull–Rom does on tight corners. Road width is
// blended between points with a smoothstep on the same parameter. Each span is
// first walked finely (about every 0.5 m), then the walk is resampled at even
// arc length, close to 2 m, starting exactly on the start/finish line: sample 0
// is the line, and sample distances are lap distances. Tangents are central
// differences; curvature is that of the circle through the samples 3 before
// and 3 after (a 12 m base, which ignores the resampling's ripple). No banking:
// the road is flat across, which keeps the colliders simple.
//
// Racing line. Each sample gets a sideways offset within the road, kept at
// least kLineMargin from either edge. The offsets start at zero and are relaxed
// towards the shape whose fourth difference vanishes (the discrete
// minimum-curvature-change line: a straight line stays straight, a constant
// arc stays an arc), clamped to the road after every update. Relaxing at
// strides of 32, 16, … 1 samples moves the long-wave shape first — outside,
// apex, outside through a corner — and the short waves last. Minimum length
// (a plain average of neighbours) was the alternative; it hugs the inside of
// long corners and gives a tighter radius than needed.
// That line has the least curvature overall but, through a hairpin, bunches
// its turning into a sharp apex. A second phase therefore evens the curvature
// out: each point moves sideways (Newton steps on the circle through its
// neighbours) until its curvature is the mean of its neighbours', again at
// falling strides and clamped to the road. Peaks flatten into arcs of the
// largest radius the road allows, which is what sets the corner speed; on
// these circuits it takes 1-6 % off car 1's lap time over the first phase.
// Both phases are worked out in racing_line.cpp.
//
// Waypoints. Spread evenly along the racing line's arc length, as close to
// the file's spacing as a whole number per lap allows, the first half a
// spacing past the line. LeftWide and RightWide are the distances from the
// waypoint to the road edges at its sample.
//
// Brake speeds. A braking envelope for the computer cars (v = sqrt(mu·g·R)
// with mu = 1 on the racing line, and a 0.75 g backward braking pass, see
// speed_profile.hpp) gives the speed each point of the line allows. A
// computer car steers for a waypoint from about 10 m before the previous one
// until about 10 m before this one. SoftBrakeSpeed is the lowest envelope
// speed over the second half of that stretch: into a corner the envelope
// falls, so that is where its low point lies; out of a corner it rises, and
// the first half, still in the corner, would hold the car back on the exit
// (the previous waypoint already covers it). HardBrakeSpeed lies 12 % (at least 10 km/h) above
// it. Where the envelope stays above kNoLimitKmh the waypoint gets 0 (no
// limit). Soft speeds are not set below 40 km/h.
//
// Grid. Eight slots, 6 m + 5 m per slot behind the line, alternating a
// quarter of the road width either side of the centre, pole on the side the
// racing line takes there; each slot faces along the road.
//
// Gates. The finish trigger is on the line, the start trigger 3 m past it (a
// car crossing the start trigger ignores triggers for a while, so a lap is
// counted at the finish before the start trigger locks). Both span the road
// and its shoulders from barrier to barrier.

#include "content/tracks/track_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/tracks/racing_line.hpp"
#include "content/tracks/sample_grid.hpp"
#include "engine/core/random.hpp"

namespace content {

using engine::Vec3;

namespace {

constexpr float kSampleSpacing = 2.0f;   ///< metres between centre-line samples
constexpr float kNoLimitKmh = 220.0f;    ///< envelope speeds above this need no braking
constexpr float kMinBrakeKmh = 40.0f;
constexpr float kKerbRadius = 110.0f;    ///< corners tighter than this get kerbs, metres
constexpr float kSwitchAhead = 10.0f;    ///< computer cars switch waypoints about this far out, metres

float Cross2(const Vec3& a, const Vec3& b) { return a.x * b.z - a.z * b.x; }

/// Signed curvature of the circle through a, b, c in the ground plane (> 0 turns right).
float CircleCurvature(const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 ab{b.x - a.x, 0, b.z - a.z}, bc{c.x - b.x, 0, c.z - b.z}, ac{c.x - a.x, 0, c.z - a.z};
    float denom = glm::length(ab) * glm::length(bc) * glm::length(ac);
    if (denom < 1e-6f) return 0;
    // Turning from +z towards +x (clockwise from above) gives a negative cross product.
    return -2.0f * Cross2(ab, bc) / denom;
}

struct DensePoint {
    Vec3 p;
    float width;
};

/// Centripetal Catmull–Rom point between p1 and p2 (Barry–Goldman pyramid).
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    auto knot = [](float t, const Vec3& a, const Vec3& b) {
        return t + std::max(std::sqrt(glm::length(b - a)), 1e-3f);
    };
    float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    float t = t1 + (t2 - t1) * u;
    Vec3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
    Vec3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
    Vec3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
    Vec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
    Vec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
    return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}

Vec3 HorizontalRight(const Vec3& forward) {
    Vec3 flat{forward.x, 0, forward.z};
    float len = glm::length(flat);
    if (len < 1e-6f) return engine::vec3::right;
    flat /= len;
    return Vec3{flat.z, 0, -flat.x};
}

engine::Quat FacingAlong(const Vec3& forward) {
    return engine::LookRotation(Vec3{forward.x, 0, forward.z}, engine::vec3::up);
}

float YawDegrees(const Vec3& forward) { return std::atan2(forward.x, forward.z) * engine::kRad2Deg; }

}  // namespace

int TrackLayout::Wrap(int i) const {
    int n = SampleCount();
    return n == 0 ? 0 : ((i % n) + n) % n;
}

float TrackLayout::LapDistance(int sample) const { return samples.empty() ? 0.0f : samples[Wrap(sample)].distance; }

int TrackLayout::SampleAtLapDistance(float metres) const {
    if (samples.empty() || length <= 0) return 0;
    float d = engine::Repeat(metres, length);
    float ds = length / static_cast<float>(SampleCount());
    return Wrap(static_cast<int>(std::lround(d / ds)));
}

int TrackLayout::NearestSample(const Vec3& p, float* lateralOffset) const {
    int best = 0;
    float bestD = std::numeric_limits<float>::max();
    for (int i = 0; i < SampleCount(); ++i) {
        float dx = samples[i].position.x - p.x, dz = samples[i].position.z - p.z;
        float d = dx * dx + dz * dz;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    if (lateralOffset && !samples.empty()) {
        Vec3 delta = p - samples[best].position;
        *lateralOffset = glm::dot(Vec3{delta.x, 0, delta.z}, samples[best].right);
    }
    return best;
}

int TrackLayout::DistancePointDensity() const {
    int d = def.race.DistancePointDensity;
    if (d <= 0) d = static_cast<int>(std::lround(length / 8.0f));
    return std::clamp(std::max(d, static_cast<int>(waypoints.size())), 2, 999);
}

float TrackLayout::GroundHeight(float x, float z) const {
    // Inverse-distance blend of the road heights, weight 1/(d² + 1)²: the road
    // a few metres away dominates, so the ground meets the shoulders, and
    // between two legs at different heights it slopes from one to the other.
    double sum = 0, weights = 0;
    for (int i = 0; i < SampleCount(); i += 2) {
        float dx = samples[i].position.x - x, dz = samples[i].position.z - z;
        double q = dx * dx + dz * dz + 1.0;
        double w = 1.0 / (q * q);
        sum += w * samples[i].position.y;
        weights += w;
    }
    return weights > 0 ? static_cast<float>(sum / weights) : 0.0f;
}

float TrackLayout::Clearance(const Vec3& p) const {
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < SampleCount(); ++i) {
        float dx = samples[i].position.x - p.x, dz = samples[i].position.z - p.z;
        float d = std::sqrt(dx * dx + dz * dz) - HalfPlayableWidth(i);
        best = std::min(best, d);
    }
    return best;
}

// --- building ----------------------------------------------------------------

namespace {

/// Samples the closed centre line finely; returns the dense walk and the dense
/// index at which each control point sits.
std::vector<DensePoint> WalkSpline(const TrackDef& def, std::vector<int>& controlIndex) {
    const auto& cps = def.centerline;
    const int n = static_cast<int>(cps.size());
    auto point = [&](int i) {
        const ControlPoint& c = cps[((i % n) + n) % n];
        return Vec3{c.x, c.y, c.z};
    };
    auto width = [&](int i) {
        const ControlPoint& c = cps[((i % n) + n) % n];
        return c.width > 0 ? c.width : def.road.width;
    };
    std::vector<DensePoint> dense;
    controlIndex.clear();
    for (int i = 0; i < n; ++i) {
        Vec3 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
        int steps = std::max(8, static_cast<int>(std::ceil(glm::length(p2 - p1) / 0.5f)));
        controlIndex.push_back(static_cast<int>(dense.size()));
        for (int s = 0; s < steps; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(steps);
            float blend = u * u * (3 - 2 * u);
            dense.push_back({CatmullRom(p0, p1, p2, p3, u), width(i) + (width(i + 1) - width(i)) * blend});
        }
    }
    return dense;
}

std::vector<float> SegmentLengths(const std::vector<Vec3>& loop) {
    const size_t n = loop.size();
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = glm::length(loop[(i + 1) % n] - loop[i]);
    return out;
}

void PlaceWaypoints(TrackLayout& t) {
    const int n = t.SampleCount();
    std::vector<float> seg = SegmentLengths(t.racingLine);
    std::vector<float> along(n + 1, 0.0f);
    for (int i = 0; i < n; ++i) along[i + 1] = along[i] + seg[i];
    t.racingLineLength = along[n];

    SpeedProfile envelope = ComputeSpeedProfile(seg, t.racingCurvature, ComputerBrakeLimits(), false);
    t.car1Profile = ComputeSpeedProfile(seg, t.racingCurvature, Car1Limits(), true);

    const int count = std::max(4, static_cast<int>(std::lround(t.racingLineLength / t.def.waypointSpacing)));
    const float spacing = t.racingLineLength / static_cast<float>(count);
    t.waypoints.clear();
    int seg_i = 0;
    for (int j = 0; j < count; ++j) {
        float d = (static_cast<float>(j) + 0.5f) * spacing;
        while (seg_i < n - 1 && along[seg_i + 1] < d) ++seg_i;
        float u = seg[seg_i] > 0 ? (d - along[seg_i]) / seg[seg_i] : 0.0f;
        int a = seg_i, b = t.Wrap(seg_i + 1);
        TrackWaypoint w;
        w.lineDistance = d;
        w.pose.position = engine::Lerp(t.racingLine[a], t.racingLine[b], u);
        w.pose.sample = u < 0.5f ? a : b;
        Vec3 dir = t.racingLine[b] - t.racingLine[a];
        w.pose.rotation = FacingAlong(glm::length(dir) > 1e-4f ? dir : t.samples[a].forward);
        float offset = engine::Lerp(t.racingOffset[a], t.racingOffset[b], u);
        float half = engine::Lerp(t.samples[a].width, t.samples[b].width, u) * 0.5f;
        w.LeftWide = half + offset;
        w.RightWide = half - offset;
        t.waypoints.push_back(w);
    }

    // Brake speeds from the envelope over each waypoint's approach. The window
    // may wrap past the line. Only the points within kWindowSlack of it (round
    // the loop) are put to the test: Repeat wraps to within a hair of the exact
    // remainder, so a point farther out fails the test as well.
    constexpr float kWindowSlack = 4.0f;  // metres
    const float lineLength = t.racingLineLength;
    auto envelopeMinKmh = [&](float from, float to) {
        float lowest = std::numeric_limits<float>::max();
        const float window = engine::Repeat(to - from, lineLength);
        auto test = [&](int i) {
            if (engine::Repeat(along[i] - from, lineLength) <= window) lowest = std::min(lowest, envelope.speedMs[i]);
        };
        if (window + 2.0f * kWindowSlack >= 0.5f * lineLength) {
            for (int i = 0; i < n; ++i) test(i);
        } else {
            const auto begin = along.begin(), end = along.begin() + n;  // along rises from 0
            for (float shift : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f}) {
                const float lo = from - kWindowSlack + shift * lineLength;
                const float hi = from + window + kWindowSlack + shift * lineLength;
                for (auto it = std::lower_bound(begin, end, lo); it != end && *it <= hi; ++it)
                    test(static_cast<int>(it - begin));
            }
        }
        return lowest * 3.6f;
    };
    for (int j = 0; j < count; ++j) {
        TrackWaypoint& w = t.waypoints[j];
        const TrackWaypoint& prev = t.waypoints[(j + count - 1) % count];
        float from = 0.5f * (prev.lineDistance + w.lineDistance) - kSwitchAhead;
        if (j == 0) from -= 0.5f * t.racingLineLength;  // prev lies across the line
        float kmh = envelopeMinKmh(from, w.lineDistance - kSwitchAhead);
        if (kmh >= kNoLimitKmh) {
            w.SoftBrakeSpeed = 0;
            w.HardBrakeSpeed = 0;
        } else {
            w.SoftBrakeSpeed = std::max(kMinBrakeKmh, std::round(kmh));
            w.HardBrakeSpeed = w.SoftBrakeSpeed + std::max(10.0f, std::round(0.12f * w.SoftBrakeSpeed));
        }
    }
}

TrackGate MakeGate(const TrackLayout& t, int sample) {
    const TrackSample& s = t.samples[t.Wrap(sample)];
    TrackGate g;
    g.pose.sample = t.Wrap(sample);
    g.width = 2.0f * t.HalfPlayableWidth(sample) + 1.0f;
    g.height = 5.0f;
    g.depth = 2.0f;
    g.pose.position = s.position + Vec3{0, g.height * 0.5f - 0.5f, 0};
    g.pose.rotation = FacingAlong(s.forward);
    return g;
}

void PlaceGridAndGates(TrackLayout& t) {
    const int n = t.SampleCount();
    const float ds = t.length / static_cast<float>(n);
    t.finishLine = MakeGate(t, 0);
    t.startLine = MakeGate(t, static_cast<int>(std::lround(3.0f / ds)));

    const int poleSide = t.racingOffset[0] < 0 ? -1 : 1;
    t.spawnPoints.clear();
    for (int k = 0; k < 8; ++k) {
        float behind = 6.0f + 5.0f * static_cast<float>(k);
        float at = t.length - behind;
        int a = static_cast<int>(std::floor(at / ds)) % n;
        int b = t.Wrap(a + 1);
        float u = (at - static_cast<float>(a) * ds) / ds;
        Vec3 centre = engine::Lerp(t.samples[a].position, t.samples[b].position, u);
        Vec3 right = glm::normalize(engine::Lerp(t.samples[a].right, t.samples[b].right, u));
        Vec3 forward = glm::normalize(engine::Lerp(t.samples[a].forward, t.samples[b].forward, u));
        float width = engine::Lerp(t.samples[a].width, t.samples[b].width, u);
        int side = (k % 2 == 0) ? poleSide : -poleSide;
        float lateral = std::min(width * 0.25f, width * 0.5f - 2.0f);
        TrackPose pose;
        pose.position = centre + right * (lateral * static_cast<float>(side)) + Vec3{0, 0.3f, 0};
        pose.rotation = engine::LookRotation(forward, engine::vec3::up);
        pose.sample = u < 0.5f ? a : b;
        t.spawnPoints.push_back(pose);
    }

    t.checkpoints.clear();
    for (const CheckpointDef& c : t.def.checkpoints) {
        TrackGate g = MakeGate(t, t.SampleAtLapDistance(c.at * t.length));
        g.CheckpointTime = c.time;
        g.CheckpointBonus = c.bonus;
        t.checkpoints.push_back(g);
    }
}

void PlaceKerbsAndBarriers(TrackLayout& t) {
    const int n = t.SampleCount();
    t.leftBarrier.resize(n);
    t.rightBarrier.resize(n);
    for (int i = 0; i < n; ++i) {
        const TrackSample& s = t.samples[i];
        float off = s.width * 0.5f + t.def.road.runoff;
        t.leftBarrier[i] = s.position - s.right * off;
        t.rightBarrier[i] = s.position + s.right * off;
    }
    t.kerbs.clear();
    if (t.def.road.kerbWidth <= 0) return;
    std::vector<char> marked(n, 0);
    for (int i = 0; i < n; ++i) {
        if (std::fabs(t.samples[i].curvature) * kKerbRadius < 1.0f) continue;
        for (int d = -4; d <= 4; ++d) marked[t.Wrap(i + d)] = 1;
    }
    // Runs of marked samples; a run may wrap past sample 0.
    int firstUnmarked = -1;
    for (int i = 0; i < n; ++i)
        if (!marked[i]) {
            firstUnmarked = i;
            break;
        }
    if (firstUnmarked < 0) return;  // kerbs all round: a constant circle has none
    for (int step = 0; step < n;) {
        int i = t.Wrap(firstUnmarked + step);
        if (!marked[i]) {
            ++step;
            continue;
        }
        int count = 0;
        while (step + count < n && marked[t.Wrap(i + count)]) ++count;
        for (int side : {-1, 1}) t.kerbs.push_back(KerbStrip{side, i, count});
        step += count;
    }
}

// --- scenery -----------------------------------------------------------------

struct SceneryContext {
    TrackLayout& t;
    engine::Rng rng;
    const SampleGrid grid{t};  ///< Clearance and GroundHeight, the layout's own answers, bucketed
    /// Places at `p` unless it is within `margin` of the playable area or of an earlier big piece.
    bool Fits(const Vec3& p, float margin) const {
        if (grid.Clearance(p) < margin) return false;
        for (const auto& s : t.scenery) {
            if (s.kind == SceneryKind::Stand || s.kind == SceneryKind::Building || s.kind == SceneryKind::TurningObject ||
                s.kind == SceneryKind::Landmark) {
                float reach = std::max(8.0f, s.length * 0.5f + 4.0f);
                if (glm::length(Vec3{s.position.x - p.x, 0, s.position.z - p.z}) < reach) return false;
            }
        }
        return true;
    }
    Vec3 Beside(int sample, int side, float beyondBarrier) const {
        const TrackSample& s = t.samples[t.Wrap(sample)];
        Vec3 p = s.position + s.right * (static_cast<float>(side) * (t.HalfPlayableWidth(sample) + beyondBarrier));
        p.y = grid.GroundHeight(p.x, p.z);
        return p;
    }
};

void PlaceScenery(TrackLayout& t) {
    t.scenery.clear();
    SceneryContext ctx{t, engine::Rng(0x7a11u ^ (static_cast<uint64_t>(t.def.seed) * 0x9e3779b97f4a7c15ull))};
    const int n = t.SampleCount();
    const std::string& theme = t.def.theme;

    // Start gantry with lights, spanning the road on the line.
    {
        SceneryPlacement g;
        g.kind = SceneryKind::Gantry;
        g.position = t.samples[0].position;
        g.yawDegrees = YawDegrees(t.samples[0].forward);
        g.length = 2.0f * t.HalfPlayableWidth(0) + 2.0f;
        t.scenery.push_back(g);
    }

    // Grandstands: 30 m long, on whichever side has room.
    for (float at : t.def.scenery.stands) {
        int i = t.SampleAtLapDistance(at * t.length);
        for (int side : {1, -1}) {
            Vec3 p = ctx.Beside(i, side, 6.0f);
            bool room = ctx.Fits(p, 4.0f) && ctx.Fits(ctx.Beside(i - 7, side, 6.0f), 3.5f) &&
                        ctx.Fits(ctx.Beside(i + 7, side, 6.0f), 3.5f);
            if (!room) continue;
            SceneryPlacement s;
            s.kind = SceneryKind::Stand;
            s.position = p;
            s.yawDegrees = YawDegrees(t.samples[i].right * static_cast<float>(-side));  // faces the road
            s.length = 30.0f;
            t.scenery.push_back(s);
            break;
        }
    }

    // Arrow panels on the outside of every corner that asks car 1 to brake hard.
    if (t.def.scenery.arrowPanels && !t.car1Profile.speedMs.empty()) {
        const auto& v = t.car1Profile.speedMs;
        for (int i = 0; i < n; ++i) {
            float here = v[i];
            bool localMin = true;
            for (int d = -15; d <= 15 && localMin; ++d)
                if (d != 0 && v[t.Wrap(i + d)] < here) localMin = false;
            if (!localMin || here * 3.6f > 120.0f) continue;
            float before = 0;
            for (int d = 1; d <= 75; ++d) before = std::max(before, v[t.Wrap(i - d)]);
            if ((before - here) * 3.6f < 25.0f) continue;
            int turn = t.racingCurvature[i] >= 0 ? 1 : -1;
            int outside = -turn;
            for (int d : {-12, -4}) {
                int at = t.Wrap(i + d);
                Vec3 p = ctx.Beside(at, outside, 1.0f);
                if (ctx.grid.Clearance(p) < 0.5f) continue;
                SceneryPlacement a;
                a.kind = SceneryKind::ArrowPanel;
                a.position = p;
                a.yawDegrees = YawDegrees(-t.samples[at].forward);  // faces the cars coming in
                a.direction = turn;
                a.length = 6.0f;
                t.scenery.push_back(a);
            }
        }
    }

    // Turning objects the author asked for: on their side if there is room, else across the road.
    for (const TurningObjectDef& td : t.def.scenery.turning) {
        int i = t.SampleAtLapDistance(td.at * t.length);
        bool placed = false;
        for (int side : {td.side, -td.side})
            for (float beyond : {14.0f, 22.0f, 32.0f, 45.0f}) {
                if (placed) break;
                Vec3 p = ctx.Beside(i, side, beyond);
                if (!ctx.Fits(p, 8.0f)) continue;
                SceneryPlacement s;
                s.kind = SceneryKind::TurningObject;
                s.position = p;
                s.yawDegrees = YawDegrees(t.samples[i].right * static_cast<float>(-side));
                s.variant = td.kind;
                s.length = 10.0f;
                t.scenery.push_back(s);
                placed = true;
            }
    }

    // Street lamps just behind the barriers in the city and at night.
    if (theme == "night_city" || t.def.environment.night) {
        for (int i = 0; i < n; i += std::max(1, static_cast<int>(std::lround(36.0f / (t.length / n))))) {
            for (int side : {-1, 1}) {
                Vec3 p = ctx.Beside(i, side, 1.5f);
                if (ctx.grid.Clearance(p) < 1.0f) continue;
                SceneryPlacement l;
                l.kind = SceneryKind::Lamp;
                l.position = p;
                l.yawDegrees = YawDegrees(t.samples[i].right * static_cast<float>(-side));
                t.scenery.push_back(l);
            }
        }
    }

    // The landmark: well off the road, on the side asked for if there is room
    // there, else across it, else a little along the lap.
    if (!t.def.scenery.landmark.kind.empty()) {
        const LandmarkDef& l = t.def.scenery.landmark;
        auto place = [&](float at, int side, float beyond) {
            const int i = t.SampleAtLapDistance(at * t.length);
            const Vec3 p = ctx.Beside(i, side, beyond);
            if (!ctx.Fits(p, 24.0f)) return false;
            SceneryPlacement s;
            s.kind = SceneryKind::Landmark;
            s.position = p;
            s.yawDegrees = YawDegrees(t.samples[i].right * static_cast<float>(-side));  // faces the road
            s.variant = l.kind;
            s.length = 36.0f;
            t.scenery.push_back(s);
            return true;
        };
        bool placed = false;
        for (float shift : {0.0f, 0.03f, -0.03f, 0.06f, -0.06f, 0.1f, -0.1f}) {
            for (int side : {l.side, -l.side}) {
                for (float beyond : {40.0f, 55.0f, 75.0f, 100.0f}) {
                    placed = place(l.at + shift, side, beyond);
                    if (placed) break;
                }
                if (placed) break;
            }
            if (placed) break;
        }
    }

    // Trees, rocks, buildings and props scattered beside the road, in the theme's shares.
    const TrackTheme look = ThemeFor(t.def);
    float totalShare = 0;
    for (const ScatterShare& s : look.scatter) totalShare += s.share;
    const int wanted = t.def.scenery.trees;
    int placed = 0;
    for (int attempt = 0; attempt < wanted * 8 && placed < wanted && totalShare > 0; ++attempt) {
        int i = ctx.rng.Range(0, n);
        int side = ctx.rng.Range(0, 2) == 0 ? -1 : 1;
        float roll = ctx.rng.Value() * totalShare;
        const ScatterShare* pick = &look.scatter.back();
        for (const ScatterShare& s : look.scatter) {
            if (roll < s.share) {
                pick = &s;
                break;
            }
            roll -= s.share;
        }
        SceneryPlacement s;
        const float beyond = ctx.rng.Range(pick->nearMetres, pick->farMetres);
        float margin = 2.5f;
        switch (pick->kind) {
            case ScatterShare::Kind::Building:
                s.kind = SceneryKind::Building;
                s.length = ctx.rng.Range(12.0f, 24.0f);
                s.scale = ctx.rng.Range(12.0f, 40.0f);  // height, metres
                margin = s.length * 0.75f + 2.0f;
                break;
            case ScatterShare::Kind::Rock: s.kind = SceneryKind::Rock; s.scale = ctx.rng.Range(0.8f, 1.4f); break;
            case ScatterShare::Kind::Tree: s.kind = SceneryKind::Tree; s.scale = ctx.rng.Range(0.8f, 1.4f); break;
            case ScatterShare::Kind::Prop:
                s.kind = SceneryKind::Prop;
                s.prop = pick->prop;
                s.scale = ctx.rng.Range(0.85f, 1.15f);
                margin = pick->prop == PropKind::VineRow ? 6.0f : (pick->nearMetres < 2.0f ? 0.8f : 2.0f);
                break;
        }
        Vec3 p = ctx.Beside(i, side, beyond);
        p += Vec3{ctx.rng.Range(-3.0f, 3.0f), 0, ctx.rng.Range(-3.0f, 3.0f)};
        p.y = ctx.grid.GroundHeight(p.x, p.z);
        if (!ctx.Fits(p, margin)) continue;
        s.position = p;
        const bool facesRoad = s.kind == SceneryKind::Building || s.prop == PropKind::Billboard ||
                               s.prop == PropKind::BeachHut || s.prop == PropKind::SnowPole;
        if (facesRoad) s.yawDegrees = YawDegrees(t.samples[i].right * static_cast<float>(-side));
        else if (s.prop == PropKind::VineRow) s.yawDegrees = YawDegrees(t.samples[i].forward);
        else s.yawDegrees = ctx.rng.Range(0.0f, 360.0f);
        t.scenery.push_back(s);
        ++placed;
    }
}

}  // namespace

TrackLayout TrackLayout::Build(const TrackDef& def) {
    TrackLayout t;
    t.def = def;
    if (def.centerline.size() < 4) {
        t.problems.push_back("the centre line needs at least 4 control points");
        return t;
    }
    std::vector<int> controlIndex;
    std::vector<DensePoint> dense = WalkSpline(def, controlIndex);
    const int m = static_cast<int>(dense.size());
    std::vector<float> along(m + 1, 0.0f);
    for (int i = 0; i < m; ++i) along[i + 1] = along[i] + glm::length(dense[(i + 1) % m].p - dense[i].p);
    const float total = along[m];
    if (total < 100.0f) {
        t.problems.push_back("the centre line is only " + std::to_string(static_cast<int>(total)) + " m long");
        return t;
    }
    const int n = std::max(16, static_cast<int>(std::lround(total / kSampleSpacing)));
    const float ds = total / static_cast<float>(n);
    const float startArc = engine::Repeat(along[controlIndex[def.startPoint]] + def.startOffset, total);

    t.length = total;
    t.startSample = 0;
    t.samples.resize(n);
    int j = 0;
    for (int k = 0; k < n; ++k) {
        float s = engine::Repeat(startArc + static_cast<float>(k) * ds, total);
        // Dense walk is monotone in s; restart the search when s wraps.
        if (along[j] > s) j = 0;
        while (j < m - 1 && along[j + 1] < s) ++j;
        float seg = along[j + 1] - along[j];
        float u = seg > 0 ? (s - along[j]) / seg : 0.0f;
        const DensePoint& a = dense[j];
        const DensePoint& b = dense[(j + 1) % m];
        t.samples[k].position = engine::Lerp(a.p, b.p, u);
        t.samples[k].width = engine::Lerp(a.width, b.width, u);
        t.samples[k].distance = static_cast<float>(k) * ds;
    }
    for (int k = 0; k < n; ++k) {
        TrackSample& s = t.samples[k];
        s.forward = engine::Normalized(t.samples[t.Wrap(k + 1)].position - t.samples[t.Wrap(k - 1)].position);
        s.right = HorizontalRight(s.forward);
    }
    for (int k = 0; k < n; ++k)
        t.samples[k].curvature = CircleCurvature(t.samples[t.Wrap(k - 3)].position, t.samples[k].position,
                                                 t.samples[t.Wrap(k + 3)].position);

    RelaxRacingLine(t);
    t.racingCurvature.resize(n);
    for (int i = 0; i < n; ++i)
        t.racingCurvature[i] = CircleCurvature(t.racingLine[t.Wrap(i - 4)], t.racingLine[i], t.racingLine[t.Wrap(i + 4)]);
    PlaceWaypoints(t);
    PlaceGridAndGates(t);
    PlaceKerbsAndBarriers(t);
    PlaceScenery(t);
    t.ok = true;
    return t;
}

}  // namespace content
