// RelaxRacingLine — the racing line's two relaxation phases (what they do and
// why is at the top of track_layout.cpp), worked out so that loading a track
// stays short while the line comes out the same to the bit.
//
// Both phases sweep the samples in order and update each offset in place: a
// point sees the new offsets of the points behind it and the old ones ahead.
// The line's points are kept beside the offsets, by axis, each remade (the
// same position + right × offset) the moment its offset changes, so reading a
// neighbour is a load. In the second phase the four circles through a point
// and its neighbours share sides, and each side is measured once.
//
// Four at a time. At stride s a point reads the points s and 2s away and no
// others, so for s ≥ 4 four neighbouring points read nothing another of the
// four writes: updating them together is updating them one after another.
// Away from the ends of the loop (where the neighbours wrap) the sweep takes
// four points per step in one SSE register. The update is written once, for
// a lane type that is either a float or four of them; every operation on four
// lanes is the float operation on each (IEEE rounding is per lane; min, max
// and the selects are picked to return what std::min, std::max, std::clamp
// and the conditional return, NaN and signed zeros included), so both give
// the same bits. Compilers taught to vectorise the plain loop did so only in
// part and only with errno and trap assumptions switched off for the file.

#include "content/tracks/racing_line.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define KORVANTA_LINE_FOUR_LANES 1
#endif

namespace content {

namespace {

constexpr float kLineMargin = 2.2f;     ///< racing line keeps this far from the road edge, metres
constexpr int kRelaxPasses = 200;       ///< racing-line relaxation passes per stride, at most
constexpr float kRelaxSettled = 1e-3f;  ///< a stride is done once no offset moves more than this, metres
constexpr float kRelax = 0.5f;          ///< first phase: share of the way to the smooth shape per pass
constexpr float kProbe = 0.05f;         ///< second phase: sideways probe for the curvature's slope, metres

// --- lanes ---------------------------------------------------------------------
// One point: plain floats and the standard functions the line was first written with.

template <class T>
T Load(const float* p);
template <class T>
T Splat(float v);
template <>
float Load<float>(const float* p) { return *p; }
template <>
float Splat<float>(float v) { return v; }
void Store(float* p, float v) { *p = v; }
float Root(float x) { return std::sqrt(x); }
float Abs(float x) { return std::fabs(x); }
float Max(float a, float b) { return std::max(a, b); }
float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
/// `below < limit ? 0 : value`
float ZeroIfBelow(float below, float limit, float value) { return below < limit ? 0.0f : value; }
/// `below < limit ? kept : value`
float KeepIfBelow(float below, float limit, float kept, float value) { return below < limit ? kept : value; }

#ifdef KORVANTA_LINE_FOUR_LANES
// Four points. max_ps(a, b) is (a > b ? a : b) and min_ps(a, b) is (a < b ? a : b),
// so std::max(a, b) = (a < b ? b : a) is max_ps(b, a) and std::min(a, b) = (b < a ? b : a)
// is min_ps(b, a), to the bit.
struct Four {
    __m128 v;
};
Four operator+(Four a, Four b) { return {_mm_add_ps(a.v, b.v)}; }
Four operator-(Four a, Four b) { return {_mm_sub_ps(a.v, b.v)}; }
Four operator*(Four a, Four b) { return {_mm_mul_ps(a.v, b.v)}; }
Four operator/(Four a, Four b) { return {_mm_div_ps(a.v, b.v)}; }
Four operator-(Four a) { return {_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))}; }
Four operator*(float a, Four b) { return {_mm_mul_ps(_mm_set1_ps(a), b.v)}; }
Four operator+(Four a, float b) { return {_mm_add_ps(a.v, _mm_set1_ps(b))}; }
Four operator/(Four a, float b) { return {_mm_div_ps(a.v, _mm_set1_ps(b))}; }
template <>
Four Load<Four>(const float* p) { return {_mm_loadu_ps(p)}; }
template <>
Four Splat<Four>(float v) { return {_mm_set1_ps(v)}; }
void Store(float* p, Four v) { _mm_storeu_ps(p, v.v); }
Four Root(Four x) { return {_mm_sqrt_ps(x.v)}; }
Four Abs(Four x) { return {_mm_andnot_ps(_mm_set1_ps(-0.0f), x.v)}; }
Four Max(Four a, Four b) { return {_mm_max_ps(b.v, a.v)}; }
Four Clamp(Four v, Four lo, Four hi) {
    // std::clamp is std::min(std::max(v, lo), hi).
    return {_mm_min_ps(hi.v, _mm_max_ps(lo.v, v.v))};
}
Four ZeroIfBelow(Four below, float limit, Four value) {
    return {_mm_andnot_ps(_mm_cmplt_ps(below.v, _mm_set1_ps(limit)), value.v)};
}
Four KeepIfBelow(Four below, float limit, Four kept, Four value) {
    const __m128 m = _mm_cmplt_ps(below.v, _mm_set1_ps(limit));
    return {_mm_or_ps(_mm_and_ps(m, kept.v), _mm_andnot_ps(m, value.v))};
}
#endif

// --- the update ------------------------------------------------------------------

/// The line being relaxed, per sample and by axis: position, right vector,
/// bound on the offset, the offset and the line's point.
struct Line {
    std::vector<float> px, py, pz, rx, ry, rz, bound, o, lx, ly, lz;
};

/// Remakes the points of lanes i.. from their offsets: position + right × offset.
template <class T>
void Place(Line& s, int i) {
    const T o = Load<T>(&s.o[i]);
    Store(&s.lx[i], Load<T>(&s.px[i]) + Load<T>(&s.rx[i]) * o);
    Store(&s.ly[i], Load<T>(&s.py[i]) + Load<T>(&s.ry[i]) * o);
    Store(&s.lz[i], Load<T>(&s.pz[i]) + Load<T>(&s.rz[i]) * o);
}

/// Sides in the ground plane from the points at a to the points at b: the
/// difference vectors CircleCurvature takes and their glm::length (adding the
/// +0 of the missing axis changes no bit, so it is the root of the two squares).
template <class T>
struct Sides {
    T dx, dz, length;
    Sides(T ax, T az, T bx, T bz) : dx(bx - ax), dz(bz - az), length(Root(dx * dx + dz * dz)) {}
};

/// CircleCurvature(a, b, c) from the sides ab and bc and the length of ac.
template <class T>
T CurvatureOfSides(const Sides<T>& ab, const Sides<T>& bc, T ac) {
    const T denom = ab.length * bc.length * ac;
    return ZeroIfBelow(denom, 1e-6f, -2.0f * (ab.dx * bc.dz - ab.dz * bc.dx) / denom);
}

/// Stores the new offsets of lanes i.. and remakes their points; returns how far each moved.
template <class T>
T Update(Line& s, int i, T old, T updated) {
    Store(&s.o[i], updated);
    Place<T>(s, i);
    return Abs(updated - old);
}

/// First phase, lanes i..: each moves towards (-p[i-2s] + 4 p[i-s] + 4 p[i+s] - p[i+2s]) / 6,
/// its neighbours' points at first, prev, next and last.
template <class T>
T Smooth(Line& s, int i, int first, int prev, int next, int last) {
    auto target = [&](const std::vector<float>& l) {
        return (-Load<T>(&l[first]) + 4.0f * Load<T>(&l[prev]) + 4.0f * Load<T>(&l[next]) - Load<T>(&l[last])) / 6.0f;
    };
    const T tx = target(s.lx), ty = target(s.ly), tz = target(s.lz);
    // glm::dot(target - position, right), its terms in glm's order.
    const T wanted = (tx - Load<T>(&s.px[i])) * Load<T>(&s.rx[i]) + (ty - Load<T>(&s.py[i])) * Load<T>(&s.ry[i]) +
                     (tz - Load<T>(&s.pz[i])) * Load<T>(&s.rz[i]);
    const T old = Load<T>(&s.o[i]), bound = Load<T>(&s.bound[i]);
    return Update(s, i, old, Clamp(old + kRelax * (wanted - old), -bound, bound));
}

/// Second phase, lanes i..: a Newton step on the curvature of the circle through
/// each point and its neighbours s away, towards the mean of the circles a stride
/// either side. A point whose slope is flat keeps its offset (storing the same bits
/// and moving by 0).
template <class T>
T Even(Line& s, int i, int first, int prev, int next, int last) {
    const T xFirst = Load<T>(&s.lx[first]), zFirst = Load<T>(&s.lz[first]);
    const T xPrev = Load<T>(&s.lx[prev]), zPrev = Load<T>(&s.lz[prev]);
    const T xHere = Load<T>(&s.lx[i]), zHere = Load<T>(&s.lz[i]);
    const T xNext = Load<T>(&s.lx[next]), zNext = Load<T>(&s.lz[next]);
    const T xLast = Load<T>(&s.lx[last]), zLast = Load<T>(&s.lz[last]);
    const Sides<T> prevHere(xPrev, zPrev, xHere, zHere), hereNext(xHere, zHere, xNext, zNext);
    const T chord = Sides<T>(xPrev, zPrev, xNext, zNext).length;
    const T kPrev = CurvatureOfSides(Sides<T>(xFirst, zFirst, xPrev, zPrev), prevHere,
                                     Sides<T>(xFirst, zFirst, xHere, zHere).length);
    const T kNext = CurvatureOfSides(hereNext, Sides<T>(xNext, zNext, xLast, zLast),
                                     Sides<T>(xHere, zHere, xLast, zLast).length);
    const T target = 0.5f * (kPrev + kNext);
    const T k0 = CurvatureOfSides(prevHere, hereNext, chord);
    const T old = Load<T>(&s.o[i]);
    const T shifted = old + kProbe;
    const T xProbe = Load<T>(&s.px[i]) + Load<T>(&s.rx[i]) * shifted;
    const T zProbe = Load<T>(&s.pz[i]) + Load<T>(&s.rz[i]) * shifted;
    const T k1 = CurvatureOfSides(Sides<T>(xPrev, zPrev, xProbe, zProbe), Sides<T>(xProbe, zProbe, xNext, zNext), chord);
    const T slope = (k1 - k0) / kProbe;
    const T step = Clamp((target - k0) / slope, Splat<T>(-0.5f), Splat<T>(0.5f));
    const T bound = Load<T>(&s.bound[i]);
    const T updated = Clamp(old + step, -bound, bound);
    return Update(s, i, old, KeepIfBelow(Abs(slope), 1e-7f, old, updated));
}

/// One pass at `stride` in sample order; returns the largest move.
template <template <class> class Phase>
float Sweep(Line& s, int n, int stride) {
    auto wrap = [n](int i) { return i < 0 ? i + n : (i >= n ? i - n : i); };  // 4 × stride < n
    const int s1 = stride, s2 = 2 * stride;
    float moved = 0.0f;
    int i = 0;
#ifdef KORVANTA_LINE_FOUR_LANES
    if (stride >= 4) {
        for (; i < s2; ++i) moved = Max(moved, Phase<float>::Run(s, i, wrap(i - s2), wrap(i - s1), i + s1, i + s2));
        Four four{_mm_setzero_ps()};
        for (; i + 4 <= n - s2; i += 4) four = Max(four, Phase<Four>::Run(s, i, i - s2, i - s1, i + s1, i + s2));
        // The largest of a set of finite moves, whatever the order.
        float lanes[4];
        _mm_storeu_ps(lanes, four.v);
        for (float m : lanes) moved = Max(moved, m);
    }
#endif
    for (; i < n; ++i)
        moved = Max(moved, Phase<float>::Run(s, i, wrap(i - s2), wrap(i - s1), wrap(i + s1), wrap(i + s2)));
    return moved;
}

template <class T>
struct SmoothPhase {
    static T Run(Line& s, int i, int first, int prev, int next, int last) { return Smooth<T>(s, i, first, prev, next, last); }
};
template <class T>
struct EvenPhase {
    static T Run(Line& s, int i, int first, int prev, int next, int last) { return Even<T>(s, i, first, prev, next, last); }
};

}  // namespace

void RelaxRacingLine(TrackLayout& t) {
    const int n = t.SampleCount();
    Line s;
    for (auto* v : {&s.px, &s.py, &s.pz, &s.rx, &s.ry, &s.rz, &s.bound, &s.o, &s.lx, &s.ly, &s.lz}) v->assign(n, 0.0f);
    for (int i = 0; i < n; ++i) {
        const TrackSample& p = t.samples[i];
        s.px[i] = p.position.x, s.py[i] = p.position.y, s.pz[i] = p.position.z;
        s.rx[i] = p.right.x, s.ry[i] = p.right.y, s.rz[i] = p.right.z;
        s.bound[i] = std::max(0.0f, p.width * 0.5f - kLineMargin);
        Place<float>(s, i);
    }
    for (int stride : {32, 16, 8, 4, 2, 1}) {
        if (stride * 4 >= n) continue;
        for (int iter = 0; iter < kRelaxPasses; ++iter)
            if (Sweep<SmoothPhase>(s, n, stride) < kRelaxSettled) break;  // this stride has settled
    }
    // Second phase: even out the curvature.
    for (int stride : {16, 8, 4, 2, 1}) {
        if (stride * 4 >= n) continue;
        for (int iter = 0; iter < kRelaxPasses; ++iter)
            if (Sweep<EvenPhase>(s, n, stride) < kRelaxSettled) break;
    }
    t.racingOffset = s.o;
    t.racingLine.resize(n);
    for (int i = 0; i < n; ++i) t.racingLine[i] = engine::Vec3{s.lx[i], s.ly[i], s.lz[i]};
}

}  // namespace content
