#pragma once
// SampleGrid: a layout's centre-line samples bucketed in square cells of the
// ground plane, for the loading steps that ask "which road is near here" of
// thousands of points (the terrain grid, the scenery, the layout checks).
//
// Every answer is the one the plain scan over all samples gives, to the bit:
// distances are worked out from the same floats in the same order, ties go to
// the lowest sample index as in TrackLayout::NearestSample, and a cell is
// passed over only when a bound says none of its samples can change the
// answer. The bounds cannot be undercut by rounding: each cell keeps the exact
// float box of its samples, and rounding is monotone, so the squared distance
// from a point to the box, computed the same way as a sample's, is never above
// any of those samples' own. Cells hold only samples (empty ones are not
// kept), so a query looks at a hundred or so boxes rather than a thousand
// samples, and a block of points (the terrain's) first drops the cells none
// of them can need (CellsNear). A ring search around the point's cell was the
// alternative; from the terrain's edge, hundreds of metres out, it walks many
// empty cells.
//
// GroundHeight keeps TrackLayout::GroundHeight's sum over every second sample
// in its order and with its terms; only the terms are worked out from packed
// arrays, four at a time, before the sum adds them up.

#include <algorithm>
#include <vector>

#include "content/tracks/track_layout.hpp"
#include "engine/core/math.hpp"

namespace content {

class SampleGrid {
public:
    /// One occupied cell: the exact box of its samples and their range in the arrays below.
    struct Cell {
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
        float minY = 0;      ///< lowest road height among its samples
        float maxHalf = 0;   ///< widest TrackLayout::HalfPlayableWidth among its samples
        int begin = 0, end = 0;
    };

    /// Buckets `layout`'s samples in cells of `cellMetres`. The layout must outlive
    /// the grid and keep its samples while the grid is used.
    explicit SampleGrid(const TrackLayout& layout, float cellMetres = 32.0f);

    /// TrackLayout::NearestSample, the same sample and offset.
    int NearestSample(const engine::Vec3& p, float* lateralOffset = nullptr) const;
    /// TrackLayout::Clearance, the same value.
    float Clearance(const engine::Vec3& p) const;
    /// TrackLayout::GroundHeight, the same value.
    float GroundHeight(float x, float z) const;

    /// Nearest sample to (x, z) (lowest index of equals) and its squared distance
    /// in the ground plane, computed as TrackLayout::NearestSample does. Sample 0
    /// and the largest float when there are no samples.
    int Nearest(float x, float z, float* squaredDistance = nullptr) const;

    /// The cells that can matter to some point of the box [x0, x1] × [z0, z1]:
    /// every cell that may hold a point's nearest sample or a sample within
    /// `reachSquared` of it (in the same float squared distance). Cells the
    /// whole box is farther from than both are left out, the rest kept in order.
    void CellsNear(float x0, float x1, float z0, float z1, float reachSquared, std::vector<int>& out) const;

    /// What a point finds near the road: its nearest sample (lowest index of
    /// equals), the squared distance to it, and the lowest cone(y, d, half) over
    /// the samples whose squared distance d is below the reach (y their height,
    /// half their HalfPlayableWidth). The values are those of a scan over all
    /// samples: the start values when nothing is found.
    struct Near {
        int nearest = 0;
        float squaredDistance = 1e30f;
        float lowest = 1e30f;
    };

    /// Near for (x, z), looking in `cells` only (CellsNear of a box holding the
    /// point) and in cell `hint` first (a neighbour's nearest cell, say). `cone`
    /// must not fall as y or d rise or as half falls, in float: a cell is passed
    /// over when its box is farther than the nearest so far and either beyond the
    /// reach or, at its box distance with its lowest road and widest shoulder,
    /// not below the lowest cone so far.
    template <class Cone>
    Near NearAndLowest(float x, float z, float reachSquared, const Cone& cone, const std::vector<int>& cells,
                       int hint) const {
        Near r;
        auto scan = [&](const Cell& c) {
            for (int s = c.begin; s < c.end; ++s) {
                const float dx = x_[s] - x, dz = z_[s] - z;
                const float d = dx * dx + dz * dz;
                if (d < r.squaredDistance || (d == r.squaredDistance && index_[s] < r.nearest)) {
                    r.squaredDistance = d;
                    r.nearest = index_[s];
                }
                if (d < reachSquared) r.lowest = std::min(r.lowest, cone(y_[s], d, half_[s]));
            }
        };
        if (cells_.empty()) return r;
        scan(cells_[hint]);
        for (int c : cells) {
            if (c == hint) continue;
            const Cell& cell = cells_[c];
            const float lb = LowerBound(cell, x, z);
            if (lb > r.squaredDistance && (lb >= reachSquared || cone(cell.minY, lb, cell.maxHalf) >= r.lowest))
                continue;
            scan(cell);
        }
        return r;
    }

    /// Squared distance from (x, z) to the cell's box, never above the squared
    /// distance computed for any of its samples (fl(sx - x)² + fl(sz - z)²).
    static float LowerBound(const Cell& c, float x, float z) { return LowerBound(c, x, x, z, z); }
    /// The same for every point of the box [x0, x1] × [z0, z1] at once.
    static float LowerBound(const Cell& c, float x0, float x1, float z0, float z1) {
        float gx = x1 < c.minX ? c.minX - x1 : (x0 > c.maxX ? x0 - c.maxX : 0.0f);
        float gz = z1 < c.minZ ? c.minZ - z1 : (z0 > c.maxZ ? z0 - c.maxZ : 0.0f);
        return gx * gx + gz * gz;
    }

    int CellCount() const { return static_cast<int>(cells_.size()); }
    /// The cell holding sample k.
    int CellOf(int k) const { return cellOf_[k]; }

private:
    const TrackLayout& layout_;
    std::vector<Cell> cells_;
    std::vector<float> x_, z_, y_, half_;
    std::vector<int> index_;
    std::vector<int> cellOf_;
    /// Every second sample (GroundHeight's), padded with far points to a multiple of four.
    std::vector<float> groundX_, groundZ_, groundY_;
    int groundCount_ = 0;
};

}  // namespace content
