#pragma once
// MeshBuilder: accumulates flat-shaded, vertex-coloured geometry (quads,
// boxes, prisms, cones) in plain arrays, so the track builder can merge all
// static geometry of one material into one mesh and one draw.
//
// Winding: the engine draws the side from which a triangle's corners run
// clockwise (+x right, +y up, +z forward). Every Add* call here takes the
// direction the face should show towards and orders the corners to match, so
// callers never have to reason about winding.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::render {
class Mesh;
}

namespace content {

class MeshBuilder {
public:
    std::vector<engine::Vec3> vertices;
    std::vector<engine::Vec3> normals;
    std::vector<engine::Vec4> colors;
    std::vector<engine::Vec2> uv;
    std::vector<int> triangles;

    int VertexCount() const { return static_cast<int>(vertices.size()); }
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    bool Empty() const { return triangles.empty(); }

    /// Makes room for `moreVertices` vertices and `moreTriangles` triangles beyond those held.
    void Reserve(int moreVertices, int moreTriangles);
    int AddVertex(const engine::Vec3& p, const engine::Vec3& n, const engine::Vec4& c, const engine::Vec2& t = {0, 0});
    /// A triangle of existing vertices, turned so that it shows towards `facing`.
    void AddTriangle(int a, int b, int c, const engine::Vec3& facing);
    /// A flat quad a-b-c-d (in order round its edge) showing towards `facing`.
    void AddQuad(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c, const engine::Vec3& d,
                 const engine::Vec3& facing, const engine::Vec4& color);
    /// The same with texture coordinates per corner.
    void AddQuadUV(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c, const engine::Vec3& d,
                   const engine::Vec2& ua, const engine::Vec2& ub, const engine::Vec2& uc, const engine::Vec2& ud,
                   const engine::Vec3& facing, const engine::Vec4& color);
    /// A box of full edge lengths `size`, centred on `center`, turned by `rotation`.
    void AddBox(const engine::Vec3& center, const engine::Vec3& size, const engine::Quat& rotation,
                const engine::Vec4& color);
    /// A vertical prism or frustum: `sides` faces, from radius `bottomRadius` at
    /// `base` up to `topRadius` at `height` (0 gives a cone), along the axis
    /// `rotation` turns +y to. Caps where the radius is above 0.
    void AddFrustum(const engine::Vec3& base, float bottomRadius, float topRadius, float height, int sides,
                    const engine::Quat& rotation, const engine::Vec4& color, bool caps = true);
    /// Appends another builder's geometry.
    void Append(const MeshBuilder& other);

    /// A render mesh with these arrays (the builder keeps its copy).
    std::shared_ptr<engine::render::Mesh> ToMesh(const std::string& name) const;
    /// Indices in the form a mesh collider takes.
    std::vector<uint32_t> CollisionTriangles() const;
};

}  // namespace content
