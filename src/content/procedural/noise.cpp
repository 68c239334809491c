#include "content/procedural/noise.hpp"

#include <cmath>

namespace content::noise {
namespace {

inline int Wrap(int i, int period) {
    int m = i % period;
    return m < 0 ? m + period : m;
}

inline float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Gradient from one of 16 evenly spaced directions.
inline float Grad(uint32_t h, float dx, float dy) {
    static const float kDirs[16][2] = {
        {1.0f, 0.0f},   {0.924f, 0.383f},  {0.707f, 0.707f},  {0.383f, 0.924f},
        {0.0f, 1.0f},   {-0.383f, 0.924f}, {-0.707f, 0.707f}, {-0.924f, 0.383f},
        {-1.0f, 0.0f},  {-0.924f, -0.383f}, {-0.707f, -0.707f}, {-0.383f, -0.924f},
        {0.0f, -1.0f},  {0.383f, -0.924f}, {0.707f, -0.707f}, {0.924f, -0.383f}};
    const float* d = kDirs[h & 15u];
    return d[0] * dx + d[1] * dy;
}

}  // namespace

float Value(float x, float y, int period, uint32_t seed) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = Fade(x - xi), fy = Fade(y - yi);
    int x0 = Wrap(xi, period), x1 = Wrap(xi + 1, period);
    int y0 = Wrap(yi, period), y1 = Wrap(yi + 1, period);
    float a = Lerp(Hash01(x0, y0, seed), Hash01(x1, y0, seed), fx);
    float b = Lerp(Hash01(x0, y1, seed), Hash01(x1, y1, seed), fx);
    return Lerp(a, b, fy);
}

float Gradient(float x, float y, int period, uint32_t seed) { return Gradient(x, y, period, period, seed); }

float Gradient(float x, float y, int periodX, int periodY, uint32_t seed) {
    const int period = periodX;
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float dx = x - xi, dy = y - yi;
    int x0 = Wrap(xi, period), x1 = Wrap(xi + 1, period);
    int y0 = Wrap(yi, periodY), y1 = Wrap(yi + 1, periodY);
    float n00 = Grad(Hash(x0, y0, seed), dx, dy);
    float n10 = Grad(Hash(x1, y0, seed), dx - 1.0f, dy);
    float n01 = Grad(Hash(x0, y1, seed), dx, dy - 1.0f);
    float n11 = Grad(Hash(x1, y1, seed), dx - 1.0f, dy - 1.0f);
    float fx = Fade(dx), fy = Fade(dy);
    return 1.41f * Lerp(Lerp(n00, n10, fx), Lerp(n01, n11, fx), fy);
}

float Fbm(float u, float v, int period, int octaves, uint32_t seed, float gain) {
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * Gradient(u * period, v * period, period, seed + 101u * o);
        norm += amplitude;
        amplitude *= gain;
        period *= 2;
    }
    return sum / norm * 1.6f;
}

Cell Cellular(float u, float v, int period, uint32_t seed) {
    float x = u * period, y = v * period;
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    Cell c;
    c.f1 = c.f2 = 1e9f;
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
            int cx = xi + ox, cy = yi + oy;
            int wx = Wrap(cx, period), wy = Wrap(cy, period);
            uint32_t h = Hash(wx, wy, seed);
            float px = cx + (h & 0xFFFFu) / 65536.0f;
            float py = cy + (h >> 16) / 65536.0f;
            float d = std::hypot(px - x, py - y);
            if (d < c.f1) {
                c.f2 = c.f1;
                c.f1 = d;
                c.id = h;
            } else if (d < c.f2) {
                c.f2 = d;
            }
        }
    return c;
}

// --- whole fields ---
namespace {

// Gradient vector of every lattice point of one octave, looked up by wrapped index.
struct Lattice {
    int px, py;
    std::vector<float> gx, gy;
    Lattice(int periodX, int periodY, uint32_t seed)
        : px(periodX), py(periodY), gx(size_t(periodX) * periodY), gy(gx.size()) {
        for (int y = 0; y < py; ++y)
            for (int x = 0; x < px; ++x) {
                size_t i = size_t(y) * px + x;
                uint32_t h = Hash(x, y, seed) & 15u;
                gx[i] = Grad(h, 1.0f, 0.0f);
                gy[i] = Grad(h, 0.0f, 1.0f);
            }
    }
};

// Adds `amplitude` × one octave of gradient noise (`cellsX` × `cellsY` cells across)
// into the w × h image `dst`, sampled at every texel centre. A row is walked one
// lattice cell at a time: the cell's four gradients are loaded once and the texels
// inside it form a plain loop the compiler vectorises.
void AddGradientOctave(float* dst, int w, int h, int cellsX, int cellsY, uint32_t seed, float amplitude) {
    const Lattice lat(cellsX, cellsY, seed);
    std::vector<float> frac(w), fade(w);
    // The runs of texels along a row that fall in one lattice cell.
    struct Span {
        int from, to, cell;
    };
    std::vector<Span> spans;
    for (int x = 0; x < w; ++x) {
        float u = (x + 0.5f) / w * cellsX;
        int xi = static_cast<int>(std::floor(u));
        frac[x] = u - xi;
        fade[x] = Fade(frac[x]);
        int cell = Wrap(xi, cellsX);
        if (spans.empty() || spans.back().cell != cell || spans.back().to != x) spans.push_back({x, x, cell});
        spans.back().to = x + 1;
    }
    const float k = amplitude * 1.41f;
    for (int y = 0; y < h; ++y) {
        float v = (y + 0.5f) / h * cellsY;
        int yi = static_cast<int>(std::floor(v));
        const float dy = v - yi, fy = Fade(dy);
        const size_t r0 = size_t(Wrap(yi, cellsY)) * cellsX, r1 = size_t(Wrap(yi + 1, cellsY)) * cellsX;
        float* __restrict row = dst + size_t(y) * w;
        for (const Span& s : spans) {
            const size_t i0 = size_t(s.cell), i1 = size_t(s.cell + 1 == cellsX ? 0 : s.cell + 1);
            const float ax = lat.gx[r0 + i0], ac = lat.gy[r0 + i0] * dy;
            const float bx = lat.gx[r0 + i1], bc = lat.gy[r0 + i1] * dy;
            const float cx = lat.gx[r1 + i0], cc = lat.gy[r1 + i0] * (dy - 1.0f);
            const float ex = lat.gx[r1 + i1], dc = lat.gy[r1 + i1] * (dy - 1.0f);
            const float* __restrict fr = frac.data();
            const float* __restrict fa = fade.data();
            for (int x = s.from; x < s.to; ++x) {
                const float dx = fr[x], fx = fa[x];
                float n00 = ax * dx + ac, n10 = bx * (dx - 1.0f) + bc;
                float n01 = cx * dx + cc, n11 = ex * (dx - 1.0f) + dc;
                float top = n00 + (n10 - n00) * fx, bottom = n01 + (n11 - n01) * fx;
                row[x] += k * (top + (bottom - top) * fy);
            }
        }
    }
}

// Adds the (w / s) × (h / s) image `low` into the w × h image `dst`, bilinearly
// upsampled by `s` with wrapping, so a tiling image still tiles.
void AddUpsampled(float* dst, int w, int h, const std::vector<float>& low, int s) {
    const int lw = w / s, lh = h / s;
    struct Tap {
        int i0, i1;
        float t;
    };
    auto taps = [&](int texels, int lowTexels) {
        std::vector<Tap> v(texels);
        for (int x = 0; x < texels; ++x) {
            float u = (x + 0.5f) / s - 0.5f;
            int i = static_cast<int>(std::floor(u));
            v[x] = {Wrap(i, lowTexels), Wrap(i + 1, lowTexels), u - i};
        }
        return v;
    };
    const std::vector<Tap> tx = taps(w, lw), ty = taps(h, lh);
    std::vector<float> blended(lw);
    for (int y = 0; y < h; ++y) {
        const float* a = low.data() + size_t(ty[y].i0) * lw;
        const float* b = low.data() + size_t(ty[y].i1) * lw;
        const float t = ty[y].t;
        for (int x = 0; x < lw; ++x) blended[x] = a[x] + (b[x] - a[x]) * t;
        float* row = dst + size_t(y) * w;
        for (int x = 0; x < w; ++x) {
            const Tap& q = tx[x];
            row[x] += blended[q.i0] + (blended[q.i1] - blended[q.i0]) * q.t;
        }
    }
}

// Coarse octaves are smooth over many texels: they are evaluated on a grid 2 or 4
// times coarser (still 8 or more samples per cell) and upsampled, which looks the
// same and costs a fraction. `cells` is the number of cells across each axis.
int StrideFor(int w, int h, int cellsX, int cellsY) {
    int s = 4;
    while (s > 1 && (w % s != 0 || h % s != 0 || w / (cellsX * s) < 8 || h / (cellsY * s) < 8)) s /= 2;
    return s;
}

}  // namespace

Field FbmField(int w, int h, int period, int octaves, uint32_t seed, float gain) {
    Field f{w, h, std::vector<float>(size_t(w) * h, 0.0f)};
    float norm = 0.0f, a = 1.0f;
    for (int o = 0; o < octaves; ++o, a *= gain) norm += a;
    const float k = 1.6f / norm;
    // Octaves grouped by the grid they are evaluated on; each group is upsampled once.
    for (int stride : {4, 2, 1}) {
        std::vector<float> low;
        float amplitude = k;
        for (int o = 0, p = period; o < octaves; ++o, p *= 2, amplitude *= gain) {
            if (StrideFor(w, h, p, p) != stride) continue;
            if (stride == 1) {
                AddGradientOctave(f.values.data(), w, h, p, p, seed + 101u * o, amplitude);
                continue;
            }
            if (low.empty()) low.assign(size_t(w / stride) * (h / stride), 0.0f);
            AddGradientOctave(low.data(), w / stride, h / stride, p, p, seed + 101u * o, amplitude);
        }
        if (!low.empty()) AddUpsampled(f.values.data(), w, h, low, stride);
    }
    return f;
}

Field GradientField(int w, int h, int cellsX, int cellsY, uint32_t seed) {
    Field f{w, h, std::vector<float>(size_t(w) * h, 0.0f)};
    const int stride = StrideFor(w, h, cellsX, cellsY);
    if (stride == 1) {
        AddGradientOctave(f.values.data(), w, h, cellsX, cellsY, seed, 1.0f);
    } else {
        std::vector<float> low(size_t(w / stride) * (h / stride), 0.0f);
        AddGradientOctave(low.data(), w / stride, h / stride, cellsX, cellsY, seed, 1.0f);
        AddUpsampled(f.values.data(), w, h, low, stride);
    }
    return f;
}

std::vector<Cell> CellularField(int w, int h, int period, uint32_t seed) {
    // Feature point of every cell, once.
    std::vector<float> fx(size_t(period) * period), fy(fx.size());
    std::vector<uint32_t> ids(fx.size());
    for (int y = 0; y < period; ++y)
        for (int x = 0; x < period; ++x) {
            uint32_t hsh = Hash(x, y, seed);
            size_t i = size_t(y) * period + x;
            ids[i] = hsh;
            fx[i] = (hsh & 0xFFFFu) / 65536.0f;
            fy[i] = (hsh >> 16) / 65536.0f;
        }
    // A row is walked one cell at a time: the nine feature points around the cell are
    // the same for all its texels, so they are gathered once and the texels inside it
    // form a branch-free loop the compiler vectorises.
    std::vector<float> posX(w), bestD1(w), bestD2(w);
    std::vector<uint32_t> bestId(w);
    struct Span {
        int from, to, cell;  // texels [from, to) lie in unwrapped cell `cell`
    };
    std::vector<Span> spans;
    for (int x = 0; x < w; ++x) {
        posX[x] = (x + 0.5f) / w * period;
        int cell = static_cast<int>(std::floor(posX[x]));
        if (spans.empty() || spans.back().cell != cell) spans.push_back({x, x, cell});
        spans.back().to = x + 1;
    }
    std::vector<Cell> out(size_t(w) * h);
    for (int ty = 0; ty < h; ++ty) {
        const float py = (ty + 0.5f) / h * period;
        const int cy = static_cast<int>(std::floor(py));
        for (const Span& sp : spans) {
            float ptX[9], ptY[9];
            uint32_t ptId[9];
            for (int oy = 0, k = 0; oy < 3; ++oy)
                for (int ox = 0; ox < 3; ++ox, ++k) {
                    const int gx = sp.cell + ox - 1, gy = cy + oy - 1;
                    const size_t i = size_t(Wrap(gy, period)) * period + Wrap(gx, period);
                    ptX[k] = gx + fx[i];
                    ptY[k] = gy + fy[i] - py;
                    ptId[k] = ids[i];
                }
            float* __restrict d1s = bestD1.data();
            float* __restrict d2s = bestD2.data();
            uint32_t* __restrict idsOut = bestId.data();
            const float* __restrict px = posX.data();
            for (int x = sp.from; x < sp.to; ++x) {
                float d1 = 1e9f, d2 = 1e9f;
                uint32_t id = 0;
                for (int k = 0; k < 9; ++k) {
                    const float dx = ptX[k] - px[x], dy = ptY[k];
                    const float d = dx * dx + dy * dy;
                    const bool nearer = d < d1;
                    d2 = nearer ? d1 : std::min(d2, d);
                    id = nearer ? ptId[k] : id;
                    d1 = nearer ? d : d1;
                }
                d1s[x] = d1;
                d2s[x] = d2;
                idsOut[x] = id;
            }
        }
        Cell* row = out.data() + size_t(ty) * w;
        for (int x = 0; x < w; ++x) row[x] = Cell{std::sqrt(bestD1[x]), std::sqrt(bestD2[x]), bestId[x]};
    }
    return out;
}

}  // namespace content::noise
