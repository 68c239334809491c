/*
 * Turns CPU-side mesh arrays into packed GPU buffers and draws index ranges from them. The setters
 * change only the CPU arrays; Prepare uploads when the mesh is dirty or its context has been
 * replaced, and fills the ranges and parts that drawing relies on, so it must run before any draw.
 * Parts are runs of one index buffer with their own bounds, made either by sorting triangles along
 * a ground grid or from a layout supplied with the mesh. A byte total shared by all meshes follows
 * each upload and release.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/packing.hpp>

#include "engine/core/log.hpp"
#include "engine/render/gl.hpp"

namespace engine::render {

namespace {

// Vertices on the GPU, interleaved and packed: position (3 floats), then
// only the arrays the mesh has: normal (10:10:10:2 signed, normalised),
// colour (4 half floats: tints may go above 1), uv (2 floats: terrain uvs are
// world metres). 12 to 32 bytes where every array as floats took 64; the
// shaders read missing arrays as constants (see DrawSubmesh). Tangents are
// not read by any shader and stay on the CPU side.
struct VertexLayout {
    bool normals = false, colors = false, uv = false;
    size_t stride = 12, normalAt = 0, colorAt = 0, uvAt = 0;
};

VertexLayout LayoutFor(bool normals, bool colors, bool uv) {
    VertexLayout l;
    l.normals = normals;
    l.colors = colors;
    l.uv = uv;
    // Each present array takes the next free offset. With normals and uv but no colours, normalAt
    // is 12, uvAt is 16 and stride is 24.
    size_t at = 12;
    if (normals) l.normalAt = at, at += 4;
    if (colors) l.colorAt = at, at += 8;
    if (uv) l.uvAt = at, at += 8;
    l.stride = at;
    return l;
}

/// A unit vector as 10:10:10:2 signed normalised (w 0).
uint32_t PackNormal(const Vec3& n) {
    auto part = [](float v) {
        // Scaled to -511..511 and cut to ten bits of two's complement: 1 becomes 0x1FF, -1 becomes
        // 0x201. Without the clamp a longer vector would wrap to another direction.
        const int i = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
        return static_cast<uint32_t>(i) & 0x3FFu;
    };
    return part(n.x) | (part(n.y) << 10) | (part(n.z) << 20);
}

size_t uploadedTotal = 0;  // GL calls happen on the main thread only

/// Position of cell (x, y) along a Hilbert curve over a `side` x `side` grid
/// (side a power of two): cells close on the curve are close on the ground,
/// so the parts in view of a camera form a few runs of the index buffer.
uint32_t HilbertIndex(uint32_t side, uint32_t x, uint32_t y) {
    uint32_t d = 0;
    // Each round picks a quadrant from one bit of x and y, from the highest down, and adds the s *
    // s cells of every quadrant the curve passed before it. For side 4 and cell (3, 0), s = 2 adds
    // 12 and the turn leaves (3, 0); s = 1 adds 3, giving 15, the last cell.
    for (uint32_t s = side / 2; s > 0; s /= 2) {
        const uint32_t rx = (x & s) ? 1 : 0, ry = (y & s) ? 1 : 0;
        d += s * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = side - 1 - x;
                y = side - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return d;
}

}  // namespace

Mesh::~Mesh() { Release(); }

// --- parts ---

std::vector<Mesh::Part> GroundParts(const std::vector<Vec3>& vertices, std::vector<uint32_t>& indices, int first) {
    // Reorders the triangles from `first` to the end of the list so that those in the same grid
    // cell are adjacent, and returns one part per occupied cell. An empty result means the range
    // is left as it was and drawn whole. Indices are used unchecked, so the caller must have
    // dropped those out of range.
    std::vector<Mesh::Part> parts;
    const size_t count = indices.size() - static_cast<size_t>(first);
    if (count / 3 < static_cast<size_t>(Mesh::kMinPartTriangles)) return parts;
    Vec3 lo(1e30f), hi(-1e30f);
    for (size_t i = first; i < indices.size(); ++i) {
        lo = glm::min(lo, vertices[indices[i]]);
        hi = glm::max(hi, vertices[indices[i]]);
    }
    const float extent = std::max(hi.x - lo.x, hi.z - lo.z);
    if (extent < 2 * Mesh::kPartMetres) return parts;
    // Doubles the grid until a cell is no wider than kPartMetres, up to 32 a side. An extent of 5
    // * kPartMetres gives side 8, as a quarter of it is still 1.25 * kPartMetres.
    uint32_t side = 1;
    while (side < 32 && extent / static_cast<float>(side) > Mesh::kPartMetres) side *= 2;
    const float cell = extent / static_cast<float>(side);
    struct Tri {
        uint32_t key;
        uint32_t at;
    };
    std::vector<Tri> tris(count / 3);
    for (size_t t = 0; t < tris.size(); ++t) {
        const size_t i = first + t * 3;
        const Vec3 c = (vertices[indices[i]] + vertices[indices[i + 1]] + vertices[indices[i + 2]]) / 3.0f;
        const auto cx = static_cast<uint32_t>(std::clamp(static_cast<int>((c.x - lo.x) / cell), 0, static_cast<int>(side) - 1));
        const auto cz = static_cast<uint32_t>(std::clamp(static_cast<int>((c.z - lo.z) / cell), 0, static_cast<int>(side) - 1));
        tris[t] = {HilbertIndex(side, cx, cz), static_cast<uint32_t>(i)};
    }
    // Stable: triangles keep their own order inside a part.
    std::stable_sort(tris.begin(), tris.end(), [](const Tri& a, const Tri& b) { return a.key < b.key; });
    std::vector<uint32_t> sorted;
    sorted.reserve(count);
    for (size_t t = 0; t < tris.size(); ++t) {
        const uint32_t at = tris[t].at;
        if (t == 0 || tris[t].key != tris[t - 1].key) {
            Mesh::Part part;
            part.firstIndex = first + static_cast<int>(sorted.size());
            parts.push_back(part);
        }
        Mesh::Part& part = parts.back();
        for (int k = 0; k < 3; ++k) sorted.push_back(indices[at + k]);
        part.indexCount += 3;
        Vec3 plo = part.indexCount == 3 ? vertices[indices[at]] : part.bounds.min();
        Vec3 phi = part.indexCount == 3 ? vertices[indices[at]] : part.bounds.max();
        for (int k = 0; k < 3; ++k) {
            plo = glm::min(plo, vertices[indices[at + k]]);
            phi = glm::max(phi, vertices[indices[at + k]]);
        }
        part.bounds = Bounds::FromMinMax(plo, phi);
    }
    // Written back only now, because the loop above still reads `indices` at the old positions.
    std::copy(sorted.begin(), sorted.end(), indices.begin() + first);
    return parts;
}



std::vector<Mesh::Part> LaidOutParts(const std::vector<Vec3>& vertices, const std::vector<Mesh::PartLayout>& layout,
                                     const std::vector<int>& farTriangles, std::vector<uint32_t>& indices, int first,
                                     int count) {
    // Converts the supplied layout from triangle numbers to index ranges, with far triangles
    // appended behind the existing indices. Every check comes before the append, so a layout that
    // does not fit returns no parts and leaves `indices` unchanged.
    const int triangles = count / 3, farCount = static_cast<int>(farTriangles.size() / 3);
    for (const Mesh::PartLayout& l : layout) {
        const bool fits = l.firstTriangle >= 0 && l.triangleCount > 0 && l.firstTriangle + l.triangleCount <= triangles &&
                          l.farFirstTriangle >= 0 && l.farTriangleCount >= 0 &&
                          l.farFirstTriangle + l.farTriangleCount <= farCount && l.farScale >= 1.0f;
        if (!fits) return {};
    }
    for (int i : farTriangles)
        if (i < 0 || i >= static_cast<int>(vertices.size())) return {};
    const int farBase = static_cast<int>(indices.size());
    indices.insert(indices.end(), farTriangles.begin(), farTriangles.end());
    std::vector<Mesh::Part> parts;
    parts.reserve(layout.size());
    for (const Mesh::PartLayout& l : layout) {
        Mesh::Part p;
        // Three indices per triangle: with first 0, firstTriangle 10 and triangleCount 4 give
        // firstIndex 30 and indexCount 12. Far ranges count from farBase in the same way.
        p.firstIndex = first + l.firstTriangle * 3;
        p.indexCount = l.triangleCount * 3;
        if (l.farTriangleCount > 0) {
            p.farFirstIndex = farBase + l.farFirstTriangle * 3;
            p.farIndexCount = l.farTriangleCount * 3;
            p.farScale = l.farScale;
        }
        Vec3 lo(1e30f), hi(-1e30f);
        auto hold = [&](int from, int n) {
            for (int i = from; i < from + n; ++i) {
                lo = glm::min(lo, vertices[indices[i]]);
                hi = glm::max(hi, vertices[indices[i]]);
            }
        };
        // The box holds both the near and the far triangles, so it is valid whichever range is
        // drawn.
        hold(p.firstIndex, p.indexCount);
        hold(p.farFirstIndex, p.farIndexCount);
        p.bounds = Bounds::FromMinMax(lo, hi);
        parts.push_back(p);
    }
    return parts;
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    static const std::vector<int> none;
    if (submesh < 0 || submesh >= subMeshCount()) return none;
    return submeshes_[submesh];
}

void Mesh::SetTriangles(std::vector<int> indices, int submesh) {
    if (submesh < 0) return;
    if (submesh >= subMeshCount()) submeshes_.resize(submesh + 1);
    // Drops an incomplete last triangle: 8 indices become 6. Values are not range-checked here;
    // Prepare skips triangles that point outside the vertices.
    indices.resize(indices.size() / 3 * 3);
    submeshes_[submesh] = std::move(indices);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    // Never below one submesh, since Prepare puts a part layout on submesh 0.
    submeshes_.resize(std::max(1, count));
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    submeshes_.assign(1, {});
    partLayout_.clear();
    farTriangles_.clear();
    Touch();
}

void Mesh::SetPartLayout(std::vector<PartLayout> parts, std::vector<int> farTriangles) {
    partLayout_ = std::move(parts);
    farTriangles.resize(farTriangles.size() / 3 * 3);
    farTriangles_ = std::move(farTriangles);
    Touch();
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> n(vertices_.size(), Vec3(0));
    const int count = vertexCount();
    for (const auto& s : submeshes_) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            int a = s[i], b = s[i + 1], c = s[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
            // Clockwise front faces: (b - a) x (c - a) points out of the front.
            Vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // The cross product is as long as twice the triangle's area, so larger triangles weigh
            // more in the shared normal.
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    for (auto& v : n) v = Normalized(v);
    normals_ = std::move(n);
    // Positions are unchanged, so only the upload is marked stale, not the bounds.
    dirty_ = true;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds{};
    } else {
        Vec3 lo = vertices_[0], hi = vertices_[0];
        for (const auto& v : vertices_) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
    boundsDirty_ = false;
}

const Bounds& Mesh::bounds() const {
    if (boundsDirty_) const_cast<Mesh*>(this)->RecalculateBounds();
    return bounds_;
}

int Mesh::triangleCount() const {
    // Counts with the same range test Prepare uses, so skipped triangles are left out; far
    // triangles are not in submeshes_ and do not count.
    int total = 0;
    const int count = vertexCount();
    for (const auto& s : submeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3)
            if (s[i] >= 0 && s[i + 1] >= 0 && s[i + 2] >= 0 && s[i] < count && s[i + 1] < count && s[i + 2] < count)
                ++total;
    return total;
}

size_t Mesh::UploadedBytes() { return uploadedTotal; }

void Mesh::Release() const {
    // GL names are deleted only in the context generation that made them; in a later one the same
    // numbers could belong to other objects. The byte total is reduced either way.
    if (gpu_.vao && gl::Available() && gpu_.generation == gl::ContextGeneration()) {
        GLuint vao = gpu_.vao, buffers[2] = {gpu_.vbo, gpu_.ibo};
        gl::DeleteVertexArrays(1, &vao);
        gl::DeleteBuffers(2, buffers);
    }
    uploadedTotal -= gpu_.bytes;
    gpu_ = Gpu{};
}

bool Mesh::Prepare() const {
    if (!gl::Available()) return false;
    if (gpu_.vao && gpu_.generation != gl::ContextGeneration()) {
        // The bytes leave the total here without any delete calls, and the dirty flag makes the
        // block below build new buffers.
        uploadedTotal -= gpu_.bytes;
        gpu_ = Gpu{};  // the context it lived in is gone
        dirty_ = true;
    }
    if (dirty_) {
        const size_t n = vertices_.size();
        // An array counts only when it has exactly one entry per vertex; with any other length it
        // is left out, and DrawIndices supplies a constant.
        const VertexLayout layout = LayoutFor(normals_.size() == n && n > 0, colors_.size() == n && n > 0,
                                              uv_.size() == n && n > 0);
        std::vector<uint8_t> data(n * layout.stride);
        for (size_t i = 0; i < n; ++i) {
            uint8_t* v = data.data() + i * layout.stride;
            std::memcpy(v, &vertices_[i], 12);
            if (layout.normals) {
                const uint32_t packed = PackNormal(normals_[i]);
                std::memcpy(v + layout.normalAt, &packed, 4);
            }
            if (layout.colors) {
                const uint16_t half[4] = {glm::packHalf1x16(colors_[i].x), glm::packHalf1x16(colors_[i].y),
                                          glm::packHalf1x16(colors_[i].z), glm::packHalf1x16(colors_[i].w)};
                std::memcpy(v + layout.colorAt, half, 8);
            }
            if (layout.uv) std::memcpy(v + layout.uvAt, &uv_[i], 8);
        }
        // 16-bit indices when every vertex can be reached with them: half the index memory.
        const bool shortIndices = n <= 65536;
        std::vector<uint32_t> indices;
        gpu_.ranges.clear();
        gpu_.parts.clear();
        bool dropped = false, droppedFromFirst = false;
        const bool laidOut = !partLayout_.empty();
        for (size_t k = 0; k < submeshes_.size(); ++k) {
            const auto& s = submeshes_[k];
            const int first = static_cast<int>(indices.size());
            for (size_t i = 0; i + 2 < s.size(); i += 3) {
                int a = s[i], b = s[i + 1], c = s[i + 2];
                const int count = static_cast<int>(n);
                if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
                    dropped = true;
                    droppedFromFirst = droppedFromFirst || k == 0;
                    continue;
                }
                indices.push_back(a);
                indices.push_back(b);
                indices.push_back(c);
            }
            // A laid-out first submesh keeps its builder's order.
            const bool worked = wantParts_ && !(laidOut && k == 0);
            // Must run before the next submesh is appended, because GroundParts sorts everything
            // from `first` to the end of the list. It only reorders, so the count taken below
            // stays right.
            gpu_.parts.push_back(worked ? GroundParts(vertices_, indices, first) : std::vector<Part>{});
            gpu_.ranges.emplace_back(first, static_cast<int>(indices.size()) - first);
        }
        if (dropped) Log::Warning("Render: mesh '" + name + "' has triangles with indices out of range; they are skipped");
        // The layout names triangles by position in the first submesh. A skipped triangle would
        // shift all those after it, so the layout is then not applied and the submesh has no
        // parts.
        if (laidOut) {
            // The far triangles go after every submesh's, where no submesh's draw reaches them.
            if (!droppedFromFirst)
                gpu_.parts[0] = LaidOutParts(vertices_, partLayout_, farTriangles_, indices, 0, gpu_.ranges[0].second);
            if (gpu_.parts[0].empty())
                Log::Warning("Render: mesh '" + name + "' has a part layout that does not fit its triangles; drawn whole");
        }
        std::vector<uint16_t> shorts;
        if (shortIndices) shorts.assign(indices.begin(), indices.end());

        if (!gpu_.vao) {
            GLuint vao = 0, buffers[2] = {0, 0};
            gl::GenVertexArrays(1, &vao);
            gl::GenBuffers(2, buffers);
            gpu_.vao = vao;
            gpu_.vbo = buffers[0];
            gpu_.ibo = buffers[1];
            gpu_.generation = gl::ContextGeneration();
        }
        // The vertex array comes first because it records the index buffer binding.
        // GL_ARRAY_BUFFER must be bound before the attrib calls, as VertexAttribPointer captures
        // it.
        gl::BindVertexArray(gpu_.vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, gpu_.vbo);
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu_.ibo);
        const GLsizei stride = static_cast<GLsizei>(layout.stride);
        auto attrib = [&](GLuint index, bool present, GLint size, GLenum type, GLboolean normalised, size_t offset) {
            if (!present) {
                // An earlier upload may have had this array, so its attribute has to be switched
                // off; it then reads the constant value.
                gl::DisableVertexAttribArray(index);
                return;
            }
            gl::EnableVertexAttribArray(index);
            gl::VertexAttribPointer(index, size, type, normalised, stride, reinterpret_cast<const void*>(offset));
        };
        attrib(0, true, 3, GL_FLOAT, GL_FALSE, 0);
        attrib(1, layout.normals, 4, GL_INT_2_10_10_10_REV, GL_TRUE, layout.normalAt);
        attrib(2, false, 4, GL_FLOAT, GL_FALSE, 0);
        attrib(3, layout.colors, 4, GL_HALF_FLOAT, GL_FALSE, layout.colorAt);
        attrib(4, layout.uv, 2, GL_FLOAT, GL_FALSE, layout.uvAt);
        const size_t indexBytes = shortIndices ? shorts.size() * sizeof(uint16_t) : indices.size() * sizeof(uint32_t);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(), GL_DYNAMIC_DRAW);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes),
                       shortIndices ? static_cast<const void*>(shorts.data()) : static_cast<const void*>(indices.data()),
                       GL_DYNAMIC_DRAW);
        // Replaces this mesh's share of the total. For example, 100 vertices at stride 24 and 50
        // triangles with 16-bit indices count 2400 + 300 = 2700 bytes.
        uploadedTotal -= gpu_.bytes;
        gpu_.bytes = data.size() + indexBytes;
        uploadedTotal += gpu_.bytes;
        gpu_.shortIndices = shortIndices;
        gpu_.hasNormals = layout.normals;
        gpu_.hasColors = layout.colors;
        gpu_.hasUv = layout.uv;
        dirty_ = false;
    }
    return !gpu_.ranges.empty();
}

void Mesh::SplitIntoParts() const {
    // Repeated calls do not cause another upload. The parts appear after the next Prepare.
    if (wantParts_) return;
    wantParts_ = true;
    dirty_ = true;  // uploaded again, in parts
}

const std::vector<Mesh::Part>& Mesh::Parts(int submesh) const {
    static const std::vector<Part> none;
    // An empty list also stands for a submesh that was not divided and is drawn whole by
    // DrawSubmesh.
    if (submesh < 0 || submesh >= static_cast<int>(gpu_.parts.size())) return none;
    return gpu_.parts[submesh];
}

void Mesh::DrawSubmesh(int submesh) const {
    if (!gpu_.vao || submesh < 0 || submesh >= static_cast<int>(gpu_.ranges.size())) return;
    // The range covers the submesh's own triangles; appended far triangles are reached only by
    // passing a part's far range to DrawIndices.
    auto [first, count] = gpu_.ranges[submesh];
    DrawIndices(first, count);
}

void Mesh::DrawIndices(int first, int count) const {
    if (!gpu_.vao || count <= 0 || first < 0) return;
    gl::BindVertexArray(gpu_.vao);
    // Arrays the mesh does not have read as these values (the vertex array does not keep them).
    if (!gpu_.hasNormals) gl::VertexAttrib4f(1, 0, 1, 0, 0);
    if (!gpu_.hasColors) gl::VertexAttrib4f(3, 1, 1, 1, 1);
    if (!gpu_.hasUv) gl::VertexAttrib4f(4, 0, 0, 0, 0);
    // `first` counts indices, while GL wants a byte offset: 300 becomes 600 with 16-bit indices
    // and 1200 with 32-bit ones.
    const size_t indexSize = gpu_.shortIndices ? sizeof(uint16_t) : sizeof(uint32_t);
    gl::DrawElements(GL_TRIANGLES, count, gpu_.shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<size_t>(first) * indexSize));
}

}  // namespace engine::render
