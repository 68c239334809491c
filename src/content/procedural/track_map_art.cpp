/*
 * Draws a track as a map by fitting its centre line to the picture and then colouring each pixel
 * from prepared layers. Points in metres go through one transform to pixels; the road becomes a
 * distance raster, while trees and buildings become coverage masks. The final loop blends these
 * over noisy ground from bottom to top, so the order of the blends decides what hides what.
 */
#include "content/procedural/track_map_art.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/procedural/noise.hpp"

namespace content::textures {
namespace {

// Cells that no segment's box reaches keep the largest float, which readers must accept as "far
// away".
struct Raster {
    int w, h;
    std::vector<float> distance;  // pixels to the nearest centre-line segment (capped)
    float At(int x, int y) const { return distance[static_cast<size_t>(y) * w + x]; }
};

/// Distances from every pixel within `reach` of the polyline (closed loop) to it.
Raster DistanceToLoop(const std::vector<V2>& pts, int w, int h, float reach) {
    Raster r{w, h, std::vector<float>(static_cast<size_t>(w) * h, std::numeric_limits<float>::max())};
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        // The modulo closes the loop from the last point to the first. A single point becomes a
        // segment of zero length, which the floor on len2 keeps from dividing zero by zero.
        const V2 a = pts[i], b = pts[(i + 1) % n];
        // Only the segment's box, widened by reach and clipped to the picture, is visited. A
        // segment well outside gives an empty range.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
        const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
        const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
        const V2 ba = b - a;
        const float len2 = std::max(glm::dot(ba, ba), 1e-6f);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const V2 p(x + 0.5f, y + 0.5f);
                // Clamping holds the nearest point on the segment: from (0, 0) to (10, 0), the
                // pixel centre (12.5, 0.5) gives 1.25, held to 1, and is measured to the end
                // point.
                const float t = std::clamp(glm::dot(p - a, ba) / len2, 0.0f, 1.0f);
                const float d = glm::length(p - a - ba * t);
                float& cell = r.distance[static_cast<size_t>(y) * w + x];
                // Keeping the minimum lets overlapping boxes be processed in any order and joins
                // segments without seams.
                cell = std::min(cell, d);
            }
    }
    return r;
}

// Clamps alpha so that callers can pass an unbounded ramp as coverage.
Rgba Over(const Rgba& below, const Rgba& above, float alpha) { return Mix(below, above, std::clamp(alpha, 0.0f, 1.0f)); }

}  // namespace

TextureData TrackMap(const TrackMapArt& art, int width, int height) {
    // Fit the loop (and its scenery) into the picture, keeping its proportions.
    V2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // Only the centre line sets the fit. Scenery beyond the picture is clipped when stamped.
    for (const V2& p : art.centre) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float margin = 0.12f * static_cast<float>(std::min(width, height));
    float scale = 1.0f;
    V2 offset(0.0f);
    if (!art.centre.empty()) {
        // At least one metre each way, so a single point or a straight line does not divide by
        // zero.
        const V2 size = glm::max(hi - lo, V2(1.0f));
        // The tighter side wins: an 800 × 400 m loop in 512 × 288 allows 0.554 across and 0.547
        // down, so 0.547 is used.
        scale = std::min((width - 2 * margin) / size.x, (height - 2 * margin) / size.y);
        // Puts the middle of the loop at the middle of the picture. The minus on y must match the
        // flip in toPixel.
        offset = V2(width, height) * 0.5f - (lo + hi) * 0.5f * V2(scale, -scale);
    }
    auto toPixel = [&](V2 m) { return V2(m.x * scale, -m.y * scale) + offset; };

    std::vector<V2> loop;
    loop.reserve(art.centre.size());
    for (const V2& p : art.centre) loop.push_back(toPixel(p));

    // Line widths and dots scale with the shorter side; unit is 1 at a height of 288.
    const float unit = static_cast<float>(std::min(width, height)) / 288.0f;
    const float roadHalf = 7.0f * unit, edgeWidth = 1.6f * unit, shadowReach = 6.0f * unit;
    // The reach covers road and shadow plus two pixels, so every distance the blends below depend
    // on is filled in.
    const Raster road = DistanceToLoop(loop, width, height, roadHalf + shadowReach + 2.0f);

    // Scenery as soft dots and blocks, drawn into a coverage layer.
    std::vector<float> treeCover(static_cast<size_t>(width) * height, 0.0f);
    std::vector<float> buildingCover(static_cast<size_t>(width) * height, 0.0f);
    // Coverage ramps over one pixel at the rim. Taking the maximum stops overlapping dots from
    // adding up.
    auto stamp = [&](std::vector<float>& layer, V2 c, float radius, bool square) {
        const int x0 = std::max(0, static_cast<int>(c.x - radius - 1)), x1 = std::min(width - 1, static_cast<int>(c.x + radius + 1));
        const int y0 = std::max(0, static_cast<int>(c.y - radius - 1)), y1 = std::min(height - 1, static_cast<int>(c.y + radius + 1));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const V2 d = V2(x + 0.5f, y + 0.5f) - c;
                // The larger of the two offsets gives a square, the length a disc.
                const float dist = square ? std::max(std::abs(d.x), std::abs(d.y)) : glm::length(d);
                float& v = layer[static_cast<size_t>(y) * width + x];
                v = std::max(v, std::clamp(radius - dist + 0.5f, 0.0f, 1.0f));
            }
    };
    for (const V2& t : art.trees) stamp(treeCover, toPixel(t), 3.2f * unit, false);
    for (const V2& b : art.buildings) stamp(buildingCover, toPixel(b), 4.5f * unit, true);

    const noise::Field land = noise::FbmField(width, height, 5, 4, 77u);
    const Rgba ground = art.night ? Scale(art.ground, 0.45f) : art.ground;
    const Rgba foliage = art.night ? Scale(art.foliage, 0.45f) : art.foliage;

    TextureData t;
    t.width = width;
    t.height = height;
    t.pixels.resize(static_cast<size_t>(width) * height * 4);
    // The index is clamped, so one out of range picks the first or last point.
    const V2 start = loop.empty() ? V2(0.0f) : loop[std::clamp(art.startIndex, 0, static_cast<int>(loop.size()) - 1)];
    V2 along(1.0f, 0.0f);
    if (loop.size() > 1) {
        const size_t s = static_cast<size_t>(std::clamp(art.startIndex, 0, static_cast<int>(loop.size()) - 1));
        // Heading from the start point to the next one, wrapping at the end. The tiny nudge keeps
        // normalize from a zero vector when the two points coincide.
        along = glm::normalize(loop[(s + 1) % loop.size()] - loop[s] + V2(1e-6f, 0.0f));
    }
    const V2 across(-along.y, along.x);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            const float n = land.At(x, y);
            Rgba c = Scale(ground, 0.88f + 0.22f * n);
            c = Over(c, Scale(foliage, 0.9f + 0.2f * n), treeCover[i]);
            c = Over(c, art.building, buildingCover[i]);
            // One hash per 2 × 2 pixel cell makes windows larger than a pixel; cells above 0.6 are
            // lit.
            if (art.night && buildingCover[i] > 0.5f && noise::Hash01(x / 2, y / 2, 3u) > 0.6f) c = Hex(0xFFD27A);
            // Far pixels hold the largest float, which clamps the shadow, edge and asphalt
            // coverage to zero.
            const float d = road.At(x, y);
            // Shadow, then the white edge band, then the asphalt.
            c = Over(c, Rgba{0, 0, 0, 1}, 0.45f * (1.0f - std::clamp((d - roadHalf) / shadowReach, 0.0f, 1.0f)) *
                                           (d < roadHalf + shadowReach ? 1.0f : 0.0f));
            // The white covers the full road width and the asphalt then hides all but its rim: at
            // unit 1, white remains from about 5.4 to 7 pixels from the centre line.
            c = Over(c, art.edge, std::clamp(roadHalf + 0.5f - d, 0.0f, 1.0f));
            c = Over(c, Scale(art.road, 0.95f + 0.1f * n), std::clamp(roadHalf - edgeWidth + 0.5f - d, 0.0f, 1.0f));
            // The chequered start/finish line across the road.
            const V2 q = V2(x + 0.5f, y + 0.5f) - start;
            const float u = glm::dot(q, along), v = glm::dot(q, across);
            if (!loop.empty() && std::abs(u) < 2.4f * unit && std::abs(v) < roadHalf) {
                // Two rows of squares along the road and six across, since 7 / 2.4 is just under 3
                // per side. Floor, unlike a plain cast, keeps the squares around zero the same
                // size.
                const int cu = static_cast<int>(std::floor(u / (2.4f * unit))), cv = static_cast<int>(std::floor(v / (2.4f * unit)));
                c = ((cu + cv) & 1) ? Hex(0x111111) : Hex(0xFFFFFF);
            }
            // A soft vignette keeps the eye on the loop.
            const float ex = (x + 0.5f) / width - 0.5f, ey = (y + 0.5f) / height - 0.5f;
            // No darkening until the squared distance from the middle passes 0.08; a corner, near
            // 0.5, drops to about 0.77.
            c = Scale(c, 1.0f - 0.55f * std::clamp(ex * ex + ey * ey - 0.08f, 0.0f, 1.0f));
            StoreOpaque(t.At(x, y), c);
        }
    return t;
}

}  // namespace content::textures
