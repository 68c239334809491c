#pragma once
// A triangle mesh built from arrays, shared between renderers
// (std::shared_ptr<Mesh>). Changing any array marks the mesh dirty; the GPU
// copy is rebuilt at its next draw, so meshes rebuilt at run time (skid marks,
// the racing line) only pay for the upload when they changed.
//
// Winding: a triangle's front is the side from which its corners run
// clockwise (with +x right, +y up, +z forward), and RecalculateNormals points
// normals out of that side. Back faces are culled unless the material says
// otherwise.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/bounds.hpp"

namespace engine::render {

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    static std::shared_ptr<Mesh> Create() { return std::make_shared<Mesh>(); }

    /// Name for logs.
    std::string name;

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec4>& tangents() const { return tangents_; }
    const std::vector<Vec4>& colors() const { return colors_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    /// Every submesh's indices in one list.
    std::vector<int> triangles() const;
    const std::vector<int>& GetTriangles(int submesh) const;
    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    /// Positions. Arrays that do not match the vertex count (normals, colours, ...)
    /// are left out of the draw until they do.
    void SetVertices(std::vector<Vec3> v) { vertices_ = std::move(v); Touch(); }
    void SetNormals(std::vector<Vec3> n) { normals_ = std::move(n); Touch(); }
    void SetTangents(std::vector<Vec4> t) { tangents_ = std::move(t); Touch(); }
    /// Vertex colours, 0..1 RGBA; without them vertices are white.
    void SetColors(std::vector<Vec4> c) { colors_ = std::move(c); Touch(); }
    void SetUV(std::vector<Vec2> uv) { uv_ = std::move(uv); Touch(); }
    /// Indices, three per triangle, into the vertex arrays. Out-of-range
    /// indices drop their triangle (logged once) instead of reading past the arrays.
    void SetTriangles(std::vector<int> indices, int submesh = 0);
    void SetSubMeshCount(int count);
    /// Empties every array.
    void Clear();

    /// Smooth normals from the triangles (area-weighted, per shared vertex).
    void RecalculateNormals();
    /// Box around the vertices; done automatically at the first bounds() after a change.
    void RecalculateBounds();
    const Bounds& bounds() const;
    void MarkDirty() { Touch(); }
    /// Triangles that will be drawn (valid ones only).
    int triangleCount() const;

    // --- GPU side (renderer only) ---
    /// A run of one submesh's triangles that lie together on the ground: big
    /// meshes (a whole terrain, a track's road) are uploaded in parts of about
    /// kPartMetres a side, so the renderer can leave out the parts out of
    /// view and draw far ones more cheaply. `firstIndex` and `indexCount`
    /// count GPU indices; `bounds` is in the mesh's own space.
    struct Part {
        int firstIndex = 0;
        int indexCount = 0;
        Bounds bounds;
        /// The same ground in fewer triangles (the mesh's far triangles), drawn
        /// in the part's place from afar; no indices: the part itself is.
        int farFirstIndex = 0;
        int farIndexCount = 0;
        /// The far triangles are drawn from this many times the renderer's
        /// full-size far distance on (nearer, the part's own, in the far colour).
        float farScale = 1.0f;
    };
    static constexpr float kPartMetres = 64.0f;
    /// Meshes with fewer triangles stay whole.
    static constexpr int kMinPartTriangles = 512;
    /// Asks for parts from the next upload on (the renderer does, for opaque
    /// meshes big enough to pay): the order of triangles on the GPU then
    /// follows the parts, which only a transparent material would show.
    void SplitIntoParts() const;
    /// Parts laid out by whoever built the mesh, instead of worked out at
    /// upload: each a run of the first submesh's triangles (counted in
    /// triangles from 0, in the order given) and, optionally, a run of
    /// `farTriangles` that covers the same ground more cheaply and is drawn
    /// instead from afar (its edges where it meets the other parts must be
    /// theirs, or hidden, as the builder sees fit). The far triangles are
    /// never part of the mesh's own triangles. A far version that strays
    /// further from the part than most can be kept for farther away: from
    /// `farScale` (at least 1) times the renderer's far distance on, where it
    /// strays as little on screen. A layout that does not fit the triangles
    /// is dropped (logged) and the mesh is drawn as if it had none.
    struct PartLayout {
        int firstTriangle = 0;
        int triangleCount = 0;
        int farFirstTriangle = 0;
        int farTriangleCount = 0;
        float farScale = 1.0f;
    };
    void SetPartLayout(std::vector<PartLayout> parts, std::vector<int> farTriangles);
    bool hasFarTriangles() const { return !farTriangles_.empty() && !partLayout_.empty(); }
    const std::vector<PartLayout>& partLayout() const { return partLayout_; }
    const std::vector<int>& farTriangles() const { return farTriangles_; }
    /// One submesh's parts, nearby parts next to each other (empty: whole).
    const std::vector<Part>& Parts(int submesh) const;
    /// Uploads when dirty; returns false when there is nothing to draw.
    bool Prepare() const;
    /// Draws one submesh; Prepare() first.
    void DrawSubmesh(int submesh) const;
    /// Draws `count` GPU indices from `firstIndex` (within the submesh's parts).
    void DrawIndices(int firstIndex, int count) const;
    /// Bytes of every mesh's GPU copy now (vertices and indices).
    static size_t UploadedBytes();

private:
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec4> tangents_;
    std::vector<Vec4> colors_;
    std::vector<Vec2> uv_;
    std::vector<std::vector<int>> submeshes_{1};
    std::vector<PartLayout> partLayout_;
    std::vector<int> farTriangles_;
    mutable Bounds bounds_;
    mutable bool boundsDirty_ = true;
    mutable bool dirty_ = true;
    mutable bool wantParts_ = false;

    struct Gpu {
        uint32_t vao = 0, vbo = 0, ibo = 0;
        uint32_t generation = 0;
        std::vector<std::pair<int, int>> ranges;  // first index, count per submesh
        size_t bytes = 0;
        bool shortIndices = false, hasNormals = false, hasColors = false, hasUv = false;
        std::vector<std::vector<Part>> parts;  // per submesh
    };
    mutable Gpu gpu_;
    void Release() const;
    void Touch() { dirty_ = true; boundsDirty_ = true; }
};

/// Reorders the triangles of `indices` from `first` on (three valid indices
/// into `vertices` each) into parts on a ground grid of cells about
/// Mesh::kPartMetres wide (at most 32 a side), the cells in Hilbert-curve
/// order so that neighbours on the ground are neighbours in the buffer, and
/// returns the parts (firstIndex counts from the start of `indices`). Fewer
/// than Mesh::kMinPartTriangles triangles, or ground less than two cells
/// across, stay whole: no parts.
std::vector<Mesh::Part> GroundParts(const std::vector<Vec3>& vertices, std::vector<uint32_t>& indices, int first);

/// The parts `layout` lays out over the `count` indices from `first` in
/// `indices` (one submesh), the far triangles appended to `indices` for the
/// parts to point at; each part's bounds hold its triangles and its far ones.
/// Empty, with `indices` as it was, when a run reaches past its triangles or
/// a far corner past the vertices.
std::vector<Mesh::Part> LaidOutParts(const std::vector<Vec3>& vertices, const std::vector<Mesh::PartLayout>& layout,
                                     const std::vector<int>& farTriangles, std::vector<uint32_t>& indices, int first,
                                     int count);

}  // namespace engine::render
namespace engine { using render::Mesh; }
