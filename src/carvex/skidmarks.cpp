/*
 * Turns the sections that sliding tyres report into one mesh of black quads. A section is stored
 * in a ring at its running number modulo the ring size, and the caller hands that number back to
 * link the next section to it. Adding only stores data and raises a flag; the late phase then
 * rebuilds the whole mesh once, however many sections came in. Running numbers are not wrapped,
 * which is how a rebuild tells a link to an overwritten section from a live one.
 */
#include "carvex/skidmarks.hpp"

#include <algorithm>
#include <typeinfo>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace Carvex {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

Skidmarks* Skidmarks::PackageRenderer(engine::World& world) {
    // The exact type is compared, so an object of a derived class is passed over even if the
    // search returns it.
    for (Skidmarks* s : world.FindObjectsOfType<Skidmarks>())
        if (typeid(*s) == typeid(Skidmarks)) return s;
    return nullptr;
}

void Skidmarks::Awake() {
    skidmarks.assign(static_cast<size_t>(std::max(maxMarks, 1)), MarkSection{});
    if (auto* holder = GetComponent<engine::MeshRenderer>(); holder && !holder->mesh) {
        holder->mesh = engine::Mesh::Create();
        holder->mesh->name = "skid marks";
    }
}

int Skidmarks::AddSkidMark(const Vec3& position, const Vec3& normal, float intensity, int lastIndex) {
    if (maxMarks < 1) maxMarks = 1;
    // Follows a maxMarks changed after Awake. The ring starts blank again, because slots are found
    // by number modulo its size and the old contents would no longer match.
    if (skidmarks.size() != static_cast<size_t>(maxMarks)) skidmarks.assign(static_cast<size_t>(maxMarks), MarkSection{});
    const float i = std::min(intensity, 1.0f);
    // Written as a negated test so that a NaN intensity is refused too.
    if (!(i > 0.0f)) return -1;
    MarkSection& c = skidmarks[static_cast<size_t>(numMarks % maxMarks)];
    c.pos = position + normal * groundOffset;
    c.normal = normal;
    c.intensity = i;
    c.lastIndex = lastIndex;
    if (lastIndex != -1) {
        MarkSection& p = skidmarks[static_cast<size_t>(lastIndex % maxMarks)];
        // Travel crossed with the normal points to the left edge: moving along +z on level ground
        // gives -x, so with a width of 0.275 posl lies 0.1375 m towards -x.
        Vec3 x = glm::cross(c.pos - p.pos, normal);
        const float length = engine::Magnitude(x);
        // Two sections at one spot have no direction; the zero vector puts both edges on the
        // centre instead of dividing by zero.
        x = length > 0.00001f ? x / length : Vec3(0);
        c.posl = c.pos + x * markWidth * 0.5f;
        c.posr = c.pos - x * markWidth * 0.5f;
        c.tangent = Vec4(x, 1);
        if (p.lastIndex == -1) {
            // The start of a trail takes its edges from the section after it.
            p.tangent = c.tangent;
            p.posl = c.pos + x * markWidth * 0.5f;
            p.posr = c.pos - x * markWidth * 0.5f;
        }
    }
    const int index = numMarks;
    numMarks += 1;
    updated = true;
    return index;
}

void Skidmarks::LateUpdate() {
    if (!updated) return;
    updated = false;
    Rebuild();
}

void Skidmarks::Rebuild() {
    std::vector<Vec3> vertices, normals;
    std::vector<Vec4> tangents, colors;
    std::vector<Vec2> uv;
    std::vector<int> triangles;
    const int count = std::min(numMarks, maxMarks);
    quads_ = 0;
    for (int k = 0; k < count && k < static_cast<int>(skidmarks.size()); ++k) {
        const MarkSection& c = skidmarks[static_cast<size_t>(k)];
        // Only sections whose predecessor is still in the ring.
        if (c.lastIndex == -1 || c.lastIndex <= numMarks - maxMarks) continue;
        // Links that get here lie above numMarks - maxMarks. With 1030 sections added to a ring of
        // 1024 that means number 7 and up, so the slot still holds the predecessor and not a newer
        // section.
        const MarkSection& p = skidmarks[static_cast<size_t>(c.lastIndex % maxMarks)];
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {p.posl, p.posr, c.posl, c.posr});
        normals.insert(normals.end(), {p.normal, p.normal, c.normal, c.normal});
        tangents.insert(tangents.end(), {p.tangent, p.tangent, c.tangent, c.tangent});
        colors.insert(colors.end(), {Vec4(0, 0, 0, p.intensity), Vec4(0, 0, 0, p.intensity), Vec4(0, 0, 0, c.intensity),
                                     Vec4(0, 0, 0, c.intensity)});
        uv.insert(uv.end(), {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)});
        triangles.insert(triangles.end(), {base, base + 2, base + 1, base + 2, base + 3, base + 1});
        ++quads_;
    }
    // The quads are counted by now, so QuadCount() is right even on an object without a renderer.
    auto* holder = GetComponent<engine::MeshRenderer>();
    if (!holder) return;
    if (!holder->mesh) holder->mesh = engine::Mesh::Create();
    engine::Mesh& mesh = *holder->mesh;
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetTangents(std::move(tangents));
    mesh.SetTriangles(std::move(triangles));
    mesh.SetColors(std::move(colors));
    mesh.SetUV(std::move(uv));
}

}  // namespace Carvex
