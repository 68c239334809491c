#include "content/tracks/sample_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace content {

using engine::Vec3;

SampleGrid::SampleGrid(const TrackLayout& t, float cellMetres) : layout_(t) {
    const int n = t.SampleCount();
    cellOf_.assign(n, 0);
    groundCount_ = (n + 1) / 2;
    const int padded = (groundCount_ + 3) / 4 * 4;
    // Padding lies far off (its terms are worked out and never added).
    groundX_.assign(padded, 1e6f);
    groundZ_.assign(padded, 1e6f);
    groundY_.assign(padded, 0.0f);
    for (int i = 0; i < n; i += 2) {
        groundX_[i / 2] = t.samples[i].position.x;
        groundZ_[i / 2] = t.samples[i].position.z;
        groundY_[i / 2] = t.samples[i].position.y;
    }
    if (n == 0) return;

    float minX = std::numeric_limits<float>::max(), minZ = minX, maxX = -minX, maxZ = -minX;
    for (const TrackSample& s : t.samples) {
        minX = std::min(minX, s.position.x);
        maxX = std::max(maxX, s.position.x);
        minZ = std::min(minZ, s.position.z);
        maxZ = std::max(maxZ, s.position.z);
    }
    double size = std::max(1.0f, cellMetres);
    // Very large tracks get coarser cells rather than millions of buckets.
    while (((static_cast<double>(maxX) - minX) / size + 1) * ((static_cast<double>(maxZ) - minZ) / size + 1) > 1e6)
        size *= 2;
    const int cols = static_cast<int>((static_cast<double>(maxX) - minX) / size) + 1;
    const int rows = static_cast<int>((static_cast<double>(maxZ) - minZ) / size) + 1;
    auto bucketOf = [&](const Vec3& p) {
        // A point off the number line (never anyone's nearest, as in the scans) goes
        // to the first bucket; a NaN or infinite bound only widens its cell's box.
        if (!std::isfinite(p.x) || !std::isfinite(p.z)) return 0;
        int c = std::clamp(static_cast<int>((static_cast<double>(p.x) - minX) / size), 0, cols - 1);
        int r = std::clamp(static_cast<int>((static_cast<double>(p.z) - minZ) / size), 0, rows - 1);
        return r * cols + c;
    };
    // Counting sort by bucket; samples enter in rising index, so each bucket keeps that order.
    std::vector<int> bucket(n), start(static_cast<size_t>(cols) * rows + 1, 0);
    for (int k = 0; k < n; ++k) {
        bucket[k] = bucketOf(t.samples[k].position);
        ++start[bucket[k] + 1];
    }
    for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    index_.resize(n);
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int k = 0; k < n; ++k) index_[fill[bucket[k]]++] = k;

    x_.resize(n);
    z_.resize(n);
    y_.resize(n);
    half_.resize(n);
    for (int j = 0; j < n; ++j) {
        const int k = index_[j];
        x_[j] = t.samples[k].position.x;
        z_[j] = t.samples[k].position.z;
        y_[j] = t.samples[k].position.y;
        half_[j] = t.HalfPlayableWidth(k);
    }
    for (size_t b = 0; b + 1 < start.size(); ++b) {
        if (start[b] == start[b + 1]) continue;
        Cell c;
        c.begin = start[b];
        c.end = start[b + 1];
        c.minX = c.maxX = x_[c.begin];
        c.minZ = c.maxZ = z_[c.begin];
        c.minY = y_[c.begin];
        c.maxHalf = half_[c.begin];
        for (int j = c.begin; j < c.end; ++j) {
            c.minX = std::min(c.minX, x_[j]);
            c.maxX = std::max(c.maxX, x_[j]);
            c.minZ = std::min(c.minZ, z_[j]);
            c.maxZ = std::max(c.maxZ, z_[j]);
            c.minY = std::min(c.minY, y_[j]);
            c.maxHalf = std::max(c.maxHalf, half_[j]);
            cellOf_[index_[j]] = static_cast<int>(cells_.size());
        }
        cells_.push_back(c);
    }
}

int SampleGrid::Nearest(float px, float pz, float* squaredDistance) const {
    int best = 0;
    float bestD = std::numeric_limits<float>::max();
    auto scan = [&](const Cell& c) {
        for (int j = c.begin; j < c.end; ++j) {
            float dx = x_[j] - px, dz = z_[j] - pz;
            float d = dx * dx + dz * dz;
            if (d < bestD || (d == bestD && index_[j] < best)) {
                bestD = d;
                best = index_[j];
            }
        }
    };
    // The cell nearest the point first, so that most others fall outside the bound.
    int first = -1;
    float firstBound = std::numeric_limits<float>::infinity();
    for (size_t c = 0; c < cells_.size(); ++c) {
        float lb = LowerBound(cells_[c], px, pz);
        if (lb < firstBound) {
            firstBound = lb;
            first = static_cast<int>(c);
        }
    }
    if (first >= 0) scan(cells_[first]);
    for (size_t c = 0; c < cells_.size(); ++c)
        if (static_cast<int>(c) != first && LowerBound(cells_[c], px, pz) <= bestD) scan(cells_[c]);
    if (squaredDistance) *squaredDistance = bestD;
    return best;
}

void SampleGrid::CellsNear(float x0, float x1, float z0, float z1, float reachSquared, std::vector<int>& out) const {
    out.clear();
    if (cells_.empty()) return;
    // Every point of the box has a sample within its distance to the sample nearest
    // the box's centre, which is at most that sample's distance from the centre plus
    // the box's diagonal; rounded up generously, as a squared distance.
    float centreD = 0;
    Nearest(0.5f * (x0 + x1), 0.5f * (z0 + z1), &centreD);
    const double reach = std::sqrt(static_cast<double>(centreD)) + std::hypot(x1 - x0, z1 - z0);
    const double upper = reach * reach * 1.001 + 1.0;
    for (int c = 0; c < static_cast<int>(cells_.size()); ++c) {
        const float lb = LowerBound(cells_[c], x0, x1, z0, z1);
        if (lb < reachSquared || lb <= upper) out.push_back(c);
    }
}

int SampleGrid::NearestSample(const Vec3& p, float* lateralOffset) const {
    const int best = Nearest(p.x, p.z);
    if (lateralOffset && !layout_.samples.empty()) {
        Vec3 delta = p - layout_.samples[best].position;
        *lateralOffset = glm::dot(Vec3{delta.x, 0, delta.z}, layout_.samples[best].right);
    }
    return best;
}

float SampleGrid::Clearance(const Vec3& p) const {
    float best = std::numeric_limits<float>::max();
    // sqrt and the subtraction round monotonically: no sample of a cell lies
    // nearer the playable edge than its box with its widest road.
    auto floorOf = [&](const Cell& c) { return std::sqrt(LowerBound(c, p.x, p.z)) - c.maxHalf; };
    auto scan = [&](const Cell& c) {
        for (int j = c.begin; j < c.end; ++j) {
            float dx = x_[j] - p.x, dz = z_[j] - p.z;
            float d = std::sqrt(dx * dx + dz * dz) - half_[j];
            best = std::min(best, d);
        }
    };
    int first = -1;
    float firstFloor = std::numeric_limits<float>::infinity();
    for (size_t c = 0; c < cells_.size(); ++c) {
        float f = floorOf(cells_[c]);
        if (f < firstFloor) {
            firstFloor = f;
            first = static_cast<int>(c);
        }
    }
    if (first >= 0) scan(cells_[first]);
    for (size_t c = 0; c < cells_.size(); ++c)
        if (static_cast<int>(c) != first && floorOf(cells_[c]) < best) scan(cells_[c]);
    return best;
}

float SampleGrid::GroundHeight(float x, float z) const {
    // TrackLayout::GroundHeight's terms, four at a time, then added in its order.
    double sum = 0, weights = 0;
    double w[4], wy[4];
    auto terms = [&](int b) {
        for (int l = 0; l < 4; ++l) {
            float dx = groundX_[b + l] - x, dz = groundZ_[b + l] - z;
            double q = dx * dx + dz * dz + 1.0;
            w[l] = 1.0 / (q * q);
            wy[l] = w[l] * groundY_[b + l];
        }
    };
    const int full = groundCount_ / 4 * 4;
    for (int b = 0; b < full; b += 4) {
        terms(b);
        for (int l = 0; l < 4; ++l) {
            sum += wy[l];
            weights += w[l];
        }
    }
    if (full < groundCount_) {
        terms(full);
        for (int l = 0; l < groundCount_ - full; ++l) {
            sum += wy[l];
            weights += w[l];
        }
    }
    return weights > 0 ? static_cast<float>(sum / weights) : 0.0f;
}

}  // namespace content
