#include "content/tracks/terrain_blocks.hpp"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Vec3;

namespace {

const Vec3 kUp{0, 1, 0};

/// Every second grid line from `from` to `to`, and `to` itself (a last step of one when the span is odd).
std::vector<int> CoarseLines(int from, int to) {
    std::vector<int> lines;
    for (int k = from; k < to; k += 2) lines.push_back(k);
    lines.push_back(to);
    return lines;
}

}  // namespace

GroundBlocks AddGroundBlocks(MeshBuilder& ground, int nx, int nz) {
    GroundBlocks out;
    if (nx <= 0 || nz <= 0) return out;
    constexpr int B = GroundBlocks::kBlockCells;
    auto index = [&](int i, int j) { return j * (nx + 1) + i; };
    // The grid's own vertices come first; far corners added below go after them.
    const size_t gridVertices = static_cast<size_t>(nx + 1) * (nz + 1);
    auto height = [&](int i, int j) { return ground.vertices[index(i, j)].y; };
    // A far corner on a block's edge is lowered by as much as a far edge
    // from it would pass above the fine vertex it skips, so no far edge ever
    // passes above the finer edge of a near neighbour (a ray over that edge
    // would pass under the far block). Far blocks share these corners, so
    // they meet each other exactly.
    std::vector<int> farCorner(gridVertices, -1);
    std::vector<float> farHeight(gridVertices, 0);
    auto corner = [&](int i, int j) {
        const int k = index(i, j);
        if (farCorner[k] >= 0) return k;
        float lower = 0;
        // The far edge from (i, j) two cells along (di, dj), over the fine vertex halfway.
        auto over = [&](int di, int dj) {
            const int ei = i + 2 * di, ej = j + 2 * dj;
            if (ei < 0 || ei > nx || ej < 0 || ej > nz) return;
            lower = std::max(lower, (height(i, j) + height(ei, ej)) / 2 - height(i + di, j + dj));
        };
        if (i % B == 0 || i == nx) {
            over(0, -1);
            over(0, 1);
        }
        if (j % B == 0 || j == nz) {
            over(-1, 0);
            over(1, 0);
        }
        const float h = height(i, j) - lower;
        farHeight[k] = h;
        farCorner[k] = k;
        if (h < height(i, j)) {
            const Vec3 at{ground.vertices[k].x, h, ground.vertices[k].z}, normal = ground.normals[k];
            const engine::Vec4 colour = ground.colors[k];
            const engine::Vec2 uv = ground.uv[k];
            farCorner[k] = ground.AddVertex(at, normal, colour, uv);
        }
        return k;
    };
    for (int j0 = 0; j0 < nz; j0 += B)
        for (int i0 = 0; i0 < nx; i0 += B) {
            const int i1 = std::min(nx, i0 + B), j1 = std::min(nz, j0 + B);
            engine::render::Mesh::PartLayout part;
            part.firstTriangle = ground.TriangleCount();
            for (int j = j0; j < j1; ++j)
                for (int i = i0; i < i1; ++i) {
                    const int a = index(i, j), b = index(i + 1, j), c = index(i, j + 1), d = index(i + 1, j + 1);
                    ground.AddTriangle(a, c, d, kUp);
                    ground.AddTriangle(a, d, b, kUp);
                }
            part.triangleCount = ground.TriangleCount() - part.firstTriangle;

            // The far version: cells between every second grid line, split
            // along the same diagonal as the fine cells, kept where it lies
            // within kMostFarError of the land at every fine vertex, and
            // drawn from as much farther on as it strays beyond kFarError.
            const std::vector<int> xs = CoarseLines(i0, i1), zs = CoarseLines(j0, j1);
            if (xs.size() == static_cast<size_t>(i1 - i0 + 1) && zs.size() == static_cast<size_t>(j1 - j0 + 1)) {
                out.parts.push_back(part);  // no coarser than it is
                continue;
            }
            for (int z : zs)
                for (int x : xs) corner(x, z);
            // The far surface over fine vertex (i, j), inside the coarse cell [x0, x1] x [z0, z1].
            auto farSurface = [&](int i, int j, int x0, int x1, int z0, int z1) {
                const float u = static_cast<float>(i - x0) / static_cast<float>(x1 - x0);
                const float v = static_cast<float>(j - z0) / static_cast<float>(z1 - z0);
                const float a = farHeight[index(x0, z0)], b = farHeight[index(x1, z0)];
                const float c = farHeight[index(x0, z1)], d = farHeight[index(x1, z1)];
                return v >= u ? a + v * (c - a) + u * (d - c) : a + u * (b - a) + v * (d - b);
            };
            float strays = 0;
            for (size_t q = 0; q + 1 < zs.size() && strays <= GroundBlocks::kMostFarError; ++q)
                for (size_t p = 0; p + 1 < xs.size(); ++p)
                    for (int j = zs[q]; j <= zs[q + 1]; ++j)
                        for (int i = xs[p]; i <= xs[p + 1]; ++i)
                            strays = std::max(strays, std::fabs(farSurface(i, j, xs[p], xs[p + 1], zs[q], zs[q + 1]) -
                                                                height(i, j)));
            if (strays <= GroundBlocks::kMostFarError) {
                part.farScale = std::max(1.0f, strays / GroundBlocks::kFarError);
                part.farFirstTriangle = static_cast<int>(out.farTriangles.size() / 3);
                auto add = [&](int a, int b, int c) {
                    const Vec3 n = glm::cross(ground.vertices[b] - ground.vertices[a], ground.vertices[c] - ground.vertices[a]);
                    if (glm::dot(n, kUp) < 0) std::swap(b, c);
                    out.farTriangles.insert(out.farTriangles.end(), {a, b, c});
                };
                for (size_t q = 0; q + 1 < zs.size(); ++q)
                    for (size_t p = 0; p + 1 < xs.size(); ++p) {
                        const int a = farCorner[index(xs[p], zs[q])], b = farCorner[index(xs[p + 1], zs[q])];
                        const int c = farCorner[index(xs[p], zs[q + 1])], d = farCorner[index(xs[p + 1], zs[q + 1])];
                        add(a, c, d);
                        add(a, d, b);
                    }
                part.farTriangleCount = static_cast<int>(out.farTriangles.size() / 3) - part.farFirstTriangle;
            }
            out.parts.push_back(part);
        }
    return out;
}

}  // namespace content
