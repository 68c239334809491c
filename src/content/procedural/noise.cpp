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

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 15)) * 0x165667B1u;
    return h ^ (h >> 16);
}

float Hash01(int x, int y, uint32_t seed) { return (Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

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

// Gradient directions per lattice point of one octave, looked up by wrapped index.
struct Lattice {
    int px, py;
    std::vector<uint32_t> hash;
    Lattice(int periodX, int periodY, uint32_t seed) : px(periodX), py(periodY), hash(size_t(periodX) * periodY) {
        for (int y = 0; y < py; ++y)
            for (int x = 0; x < px; ++x) hash[size_t(y) * px + x] = Hash(x, y, seed);
    }
    uint32_t At(int x, int y) const { return hash[size_t(y) * px + x]; }
};

// Cell, fraction and fade of every texel centre along one axis.
struct Axis {
    std::vector<int> i0, i1;
    std::vector<float> frac, fade;
    Axis(int texels, int cells) : i0(texels), i1(texels), frac(texels), fade(texels) {
        for (int t = 0; t < texels; ++t) {
            float x = (t + 0.5f) / texels * cells;
            int xi = static_cast<int>(std::floor(x));
            frac[t] = x - xi;
            fade[t] = Fade(frac[t]);
            i0[t] = Wrap(xi, cells);
            i1[t] = Wrap(xi + 1, cells);
        }
    }
};

void AddGradientOctave(Field& f, int cellsX, int cellsY, uint32_t seed, float amplitude) {
    Lattice lat(cellsX, cellsY, seed);
    Axis ax(f.width, cellsX), ay(f.height, cellsY);
    for (int y = 0; y < f.height; ++y) {
        const float dy = ay.frac[y], fy = ay.fade[y];
        const int y0 = ay.i0[y], y1 = ay.i1[y];
        float* row = f.values.data() + size_t(y) * f.width;
        for (int x = 0; x < f.width; ++x) {
            const float dx = ax.frac[x], fx = ax.fade[x];
            const int x0 = ax.i0[x], x1 = ax.i1[x];
            float n00 = Grad(lat.At(x0, y0), dx, dy);
            float n10 = Grad(lat.At(x1, y0), dx - 1.0f, dy);
            float n01 = Grad(lat.At(x0, y1), dx, dy - 1.0f);
            float n11 = Grad(lat.At(x1, y1), dx - 1.0f, dy - 1.0f);
            row[x] += amplitude * 1.41f * Lerp(Lerp(n00, n10, fx), Lerp(n01, n11, fx), fy);
        }
    }
}

}  // namespace

Field FbmField(int w, int h, int period, int octaves, uint32_t seed, float gain) {
    Field f{w, h, std::vector<float>(size_t(w) * h, 0.0f)};
    float amplitude = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        AddGradientOctave(f, period, period, seed + 101u * o, amplitude);
        norm += amplitude;
        amplitude *= gain;
        period *= 2;
    }
    const float k = 1.6f / norm;
    for (float& v : f.values) v *= k;
    return f;
}

Field GradientField(int w, int h, int cellsX, int cellsY, uint32_t seed) {
    Field f{w, h, std::vector<float>(size_t(w) * h, 0.0f)};
    AddGradientOctave(f, cellsX, cellsY, seed, 1.0f);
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
    // Wrapped neighbour cells of every column and row, once.
    struct Near {
        int cell[3];     // unwrapped cell coordinate of the neighbours -1, 0, +1
        int wrapped[3];  // the same, wrapped into the table
        float pos;       // texel centre in cells
    };
    auto axis = [&](int texels) {
        std::vector<Near> v(texels);
        for (int t = 0; t < texels; ++t) {
            v[t].pos = (t + 0.5f) / texels * period;
            int base = static_cast<int>(std::floor(v[t].pos));
            for (int k = 0; k < 3; ++k) {
                v[t].cell[k] = base + k - 1;
                v[t].wrapped[k] = Wrap(base + k - 1, period);
            }
        }
        return v;
    };
    const std::vector<Near> cols = axis(w), rows = axis(h);
    std::vector<Cell> out(size_t(w) * h);
    for (int ty = 0; ty < h; ++ty) {
        const Near& r = rows[ty];
        for (int tx = 0; tx < w; ++tx) {
            const Near& c = cols[tx];
            float d1 = 1e9f, d2 = 1e9f;
            uint32_t id = 0;
            for (int oy = 0; oy < 3; ++oy) {
                const size_t rowBase = size_t(r.wrapped[oy]) * period;
                const float ry = r.cell[oy] - r.pos;
                for (int ox = 0; ox < 3; ++ox) {
                    size_t i = rowBase + c.wrapped[ox];
                    float ddx = c.cell[ox] + fx[i] - c.pos, ddy = ry + fy[i];
                    float d = ddx * ddx + ddy * ddy;
                    if (d < d1) {
                        d2 = d1;
                        d1 = d;
                        id = ids[i];
                    } else if (d < d2) {
                        d2 = d;
                    }
                }
            }
            out[size_t(ty) * w + tx] = Cell{std::sqrt(d1), std::sqrt(d2), id};
        }
    }
    return out;
}

}  // namespace content::noise
