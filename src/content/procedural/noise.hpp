#pragma once
// Deterministic, tileable noise for textures. Every function takes a period
// (in lattice cells) and wraps its lattice by it, so a texture that samples
// one full period across its width repeats without a seam.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content::noise {

/// A well-mixed 32-bit hash of three integers (inline: textures call it per texel).
inline uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 15)) * 0x165667B1u;
    return h ^ (h >> 16);
}
/// Hash mapped to [0, 1).
inline float Hash01(int x, int y, uint32_t seed) { return (Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f); }

/// Value noise in [0, 1] at (x, y) in lattice units, repeating every `period` cells.
float Value(float x, float y, int period, uint32_t seed);
/// Gradient noise in about [-1, 1], repeating every `period` cells.
float Gradient(float x, float y, int period, uint32_t seed);
/// Gradient noise with separate periods across x and y.
float Gradient(float x, float y, int periodX, int periodY, uint32_t seed);
/// Sum of `octaves` of gradient noise (each twice the frequency, `gain` the amplitude),
/// at (u, v) in [0, 1) texture units with `period` cells across the first octave.
/// Result in about [-1, 1].
float Fbm(float u, float v, int period, int octaves, uint32_t seed, float gain = 0.5f);

struct Cell {
    float f1 = 0.0f;  ///< distance to the nearest feature point (cells)
    float f2 = 0.0f;  ///< distance to the second nearest
    uint32_t id = 0;  ///< hash of the nearest cell
};
/// Cellular (Worley) noise at (u, v) in [0, 1), `period` cells across, wrapping.
Cell Cellular(float u, float v, int period, uint32_t seed);

/// A noise image of w × h texels, row by row.
struct Field {
    int width = 0, height = 0;
    std::vector<float> values;
    float At(int x, int y) const { return values[static_cast<size_t>(y) * width + x]; }
};
/// Fbm sampled at every texel centre ((x + 0.5) / w, (y + 0.5) / h), computed from
/// per-octave lattice tables. Octaves with cells of 16 texels or more are evaluated on
/// a 2× or 4× coarser grid and upsampled (within a small fraction of the exact Fbm).
Field FbmField(int w, int h, int period, int octaves, uint32_t seed, float gain = 0.5f);
/// Gradient noise with separate periods, at x × cellsX / w and y × cellsY / h per texel
/// centre (cells across the texture in each direction); coarse cells are upsampled as in FbmField.
Field GradientField(int w, int h, int cellsX, int cellsY, uint32_t seed);
/// Cellular noise at every texel centre, `period` cells across.
std::vector<Cell> CellularField(int w, int h, int period, uint32_t seed);

}  // namespace content::noise
