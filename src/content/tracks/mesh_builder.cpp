/*
 * Gathers shapes into parallel vertex arrays and one index list, then hands them over as a render
 * mesh or as collider indices. Boxes and the sloping sides of frustums go through the quad code,
 * which works out one normal, adds four vertices and passes two triangles on to be wound. Cones
 * and caps add their vertices directly. Position, normal, colour and texture coordinate of a
 * vertex share one index, so the four arrays must stay equally long.
 */
#include "content/tracks/mesh_builder.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/mesh.hpp"

namespace content {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

Vec3 FaceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // Corners on one line or on the same point have no normal; straight up stands in, which avoids
    // dividing by zero.
    return len > 1e-9f ? n / len : Vec3{0, 1, 0};
}

}  // namespace

void MeshBuilder::Reserve(int moreVertices, int moreTriangles) {
    // Negative counts are clamped before the cast, since -1 as a size_t would become an enormous
    // request.
    const size_t v = vertices.size() + static_cast<size_t>(std::max(0, moreVertices));
    vertices.reserve(v);
    normals.reserve(v);
    colors.reserve(v);
    uv.reserve(v);
    triangles.reserve(triangles.size() + 3 * static_cast<size_t>(std::max(0, moreTriangles)));
}

int MeshBuilder::AddVertex(const Vec3& p, const Vec3& n, const Vec4& c, const Vec2& t) {
    vertices.push_back(p);
    normals.push_back(n);
    colors.push_back(c);
    uv.push_back(t);
    return VertexCount() - 1;
}

void MeshBuilder::AddTriangle(int a, int b, int c, const Vec3& facing) {
    // Corners running clockwise seen from the front give a normal of cross(b - a, c - a)
    // pointing at the viewer (see mesh.hpp).
    Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // Swapping two corners reverses the winding. If the facing lies in the triangle's plane the
    // dot product is 0 and the given order stays.
    if (glm::dot(n, facing) < 0) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
}

void MeshBuilder::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& facing,
                          const Vec4& color) {
    AddQuadUV(a, b, c, d, {0, 0}, {0, 1}, {1, 1}, {1, 0}, facing, color);
}

void MeshBuilder::AddQuadUV(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec2& ua,
                            const Vec2& ub, const Vec2& uc, const Vec2& ud, const Vec3& facing, const Vec4& color) {
    Vec3 n = FaceNormal(a, b, c);
    // When a, b and c enclose no area, for instance because a and b coincide, the other half of
    // the quad supplies the normal.
    if (glm::length(glm::cross(b - a, c - a)) < 1e-9f) n = FaceNormal(a, c, d);
    // The facing only picks the side. The stored normal stays perpendicular to the surface, so
    // callers may pass a rough direction.
    if (glm::dot(n, facing) < 0) n = -n;
    // Vertices are not shared with neighbouring quads, because each face needs its own normal to
    // look flat.
    int ia = AddVertex(a, n, color, ua), ib = AddVertex(b, n, color, ub);
    int ic = AddVertex(c, n, color, uc), id = AddVertex(d, n, color, ud);
    AddTriangle(ia, ib, ic, n);
    AddTriangle(ia, ic, id, n);
}

void MeshBuilder::AddBox(const Vec3& center, const Vec3& size, const engine::Quat& rotation, const Vec4& color) {
    const Vec3 h = size * 0.5f;
    auto corner = [&](float sx, float sy, float sz) { return center + rotation * Vec3{sx * h.x, sy * h.y, sz * h.z}; };
    const Vec3 ax = rotation * Vec3{1, 0, 0}, ay = rotation * Vec3{0, 1, 0}, az = rotation * Vec3{0, 0, 1};
    // Each pass adds one face per axis, so the two passes give 6 quads: 24 vertices and 12
    // triangles.
    for (int s : {-1, 1}) {
        float f = static_cast<float>(s);
        AddQuad(corner(f, -1, -1), corner(f, 1, -1), corner(f, 1, 1), corner(f, -1, 1), ax * f, color);
        AddQuad(corner(-1, f, -1), corner(1, f, -1), corner(1, f, 1), corner(-1, f, 1), ay * f, color);
        AddQuad(corner(-1, -1, f), corner(1, -1, f), corner(1, 1, f), corner(-1, 1, f), az * f, color);
    }
}

void MeshBuilder::AddFrustum(const Vec3& base, float bottomRadius, float topRadius, float height, int sides,
                             const engine::Quat& rotation, const Vec4& color, bool caps) {
    sides = std::max(3, sides);
    const Vec3 up = rotation * Vec3{0, 1, 0};
    const Vec3 top = base + up * height;
    auto ring = [&](float radius, const Vec3& at, int k) {
        // With 4 sides, k = 1 is a quarter turn; k = 4 comes back round to the start, which closes
        // the last side.
        float a = static_cast<float>(k) / static_cast<float>(sides) * 2.0f * engine::kPi;
        return at + rotation * Vec3{std::cos(a) * radius, 0, std::sin(a) * radius};
    };
    for (int k = 0; k < sides; ++k) {
        Vec3 b0 = ring(bottomRadius, base, k), b1 = ring(bottomRadius, base, k + 1);
        Vec3 t0 = ring(topRadius, top, k), t1 = ring(topRadius, top, k + 1);
        // Points from the middle of the axis to the middle of this side. With 4 sides, both radii
        // 1 and no rotation, side 0 gives (0.5, 0, 0.5).
        Vec3 out = 0.25f * (b0 + b1 + t0 + t1) - 0.5f * (base + top);
        // At a pointed end both ring corners fall on one point, so a quad would include a triangle
        // without area; a single triangle is added instead.
        if (topRadius <= 0) {
            Vec3 n = FaceNormal(b0, b1, top);
            if (glm::dot(n, out) < 0) n = -n;
            int i0 = AddVertex(b0, n, color), i1 = AddVertex(b1, n, color), i2 = AddVertex(top, n, color);
            AddTriangle(i0, i1, i2, n);
        } else if (bottomRadius <= 0) {
            Vec3 n = FaceNormal(t0, t1, base);
            if (glm::dot(n, out) < 0) n = -n;
            int i0 = AddVertex(t0, n, color), i1 = AddVertex(t1, n, color), i2 = AddVertex(base, n, color);
            AddTriangle(i0, i1, i2, n);
        } else {
            AddQuad(b0, b1, t1, t0, out, color);
        }
    }
    if (!caps) return;
    auto cap = [&](float radius, const Vec3& at, const Vec3& facing) {
        if (radius <= 0) return;
        int centre = AddVertex(at, facing, color);
        int first = VertexCount();
        // The rim gets its own vertices because the cap's normal runs along the axis, unlike that
        // of the sides.
        for (int k = 0; k < sides; ++k) AddVertex(ring(radius, at, k), facing, color);
        // The remainder closes the fan: with 6 sides, the last triangle joins rim vertices 5 and
        // 0.
        for (int k = 0; k < sides; ++k) AddTriangle(centre, first + k, first + (k + 1) % sides, facing);
    };
    cap(bottomRadius, base, -up);
    cap(topRadius, top, up);
}

void MeshBuilder::Append(const MeshBuilder& other) {
    // Taken before the insertions, while it still equals the index the first appended vertex will
    // get: with 8 vertices held, the other builder's index 2 becomes 10.
    const int offset = VertexCount();
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    colors.insert(colors.end(), other.colors.begin(), other.colors.end());
    uv.insert(uv.end(), other.uv.begin(), other.uv.end());
    for (int i : other.triangles) triangles.push_back(i + offset);
}

std::shared_ptr<engine::render::Mesh> MeshBuilder::ToMesh(const std::string& name) const {
    auto mesh = engine::render::Mesh::Create();
    mesh->name = name;
    mesh->SetVertices(vertices);
    mesh->SetNormals(normals);
    mesh->SetColors(colors);
    mesh->SetUV(uv);
    mesh->SetTriangles(triangles);
    return mesh;
}

// The indices refer to positions in the vertices array, so a collider needs both from the same
// state of the builder.
std::vector<uint32_t> MeshBuilder::CollisionTriangles() const {
    return std::vector<uint32_t>(triangles.begin(), triangles.end());
}

}  // namespace content
