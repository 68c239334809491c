// RacingLineManager — how a build goes:
//
//   1. prepare: a fresh ring of MeshResolution sections, an empty mesh
//   2. fewer than two nodes: stop
//   3. a ring of 15 or fewer slots is raised to 16 (14 path pieces) and the
//      build stops there; the next build uses it (the first-build rule)
//   4. LineSoftnessFactor := MeshResolution - 2; the nodes go into the spline
//   5. LineSoftnessFactor + 1 samples along the whole path, each projected
//      onto the surface and added as a section after the previous one
//   6. the mesh is made from the ring; the build's counters start over
//
// A section's side direction is the cross product of the step from the
// previous section and the surface normal, so the strip lies flat on the
// surface and turns with the path. The first section has no step of its own:
// it takes its side from the second, so the strip starts at the first sample
// with its full width (left without edges, the first quad would have no area
// and a closed line a gap at its start).

#include "velmora/racingline/racing_line_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "velmora/helpers/child_transforms.hpp"
#include "velmora/helpers/spline_interpolator.hpp"
#include "velmora/racingline/racing_line_item.hpp"

namespace Velmora {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

void Warn(const std::string& what) { engine::Log::Warning("VELMORA WARNING\r\nRacingLineManager: " + what); }

/// Slot of section index `i` in a ring of `size` slots (indices may be negative).
int Slot(int i, int size) { return ((i % size) + size) % size; }

}  // namespace

std::vector<engine::Transform*> RacingLineManager::GetTransforms() const {
    const engine::GameObject* container = WaypointContainer.Get();
    return Helpers::GetChildTransforms(container ? &container->transform() : &transform());
}

void RacingLineManager::CheckIfMeshAlreadyCreated() {
    RacingLineParts.assign(static_cast<size_t>(std::max(0, MeshResolution)), MarkSection{});
    auto* holder = GetComponent<engine::MeshRenderer>();
    if (!holder) {
        Warn("\"" + name() + "\" has no MeshRenderer to hold the racing line");
        return;
    }
    if (!holder->mesh) {
        holder->mesh = engine::render::Mesh::Create();
        holder->mesh->name = "RacingLine";
    }
}

RacingLineManager::SurfaceProperties RacingLineManager::CastToCollider(float groundOffset, const Vec3& fromPos,
                                                                       const Vec3& forward, float minDistance,
                                                                       float maxDistance) const {
    SurfaceProperties s;
    s.Position = fromPos;
    s.Normal = engine::vec3::up;
    if (!StickToGround) return s;
    const Vec3 direction = engine::Normalized(forward);
    engine::RaycastHit hit;
    const float reach = maxDistance > 0 ? maxDistance : engine::Physics::kInfinity;
    if (engine::Physics::SphereCast(world(), fromPos, ColliRadius, direction, hit, reach)) {
        s.Position = hit.point;
        s.Normal = hit.normal;
    } else if (minDistance > 0) {
        s.Position = fromPos + direction * minDistance + engine::vec3::up * groundOffset;
    }
    return s;
}

void RacingLineManager::SetupSplineInterpolator(Helpers::SplineInterpolator& interp,
                                                const std::vector<engine::Transform*>& nodes) const {
    interp.Reset();
    const size_t n = nodes.size();
    if (n == 0) return;
    // A single open node has no span to divide: it sits at time 0.
    const float step = ClosedRacingLine ? Duration / float(n) : (n > 1 ? Duration / float(n - 1) : 0.0f);
    for (size_t i = 0; i < n; ++i)
        interp.AddPoint(nodes[i]->position(), nodes[i]->rotation(), step * float(i), Vec2(0, 1));
    if (ClosedRacingLine) interp.SetAutoCloseMode(step * float(n));
}

void RacingLineManager::CreateRacingLine() {
    CheckIfMeshAlreadyCreated();
    const std::vector<engine::Transform*> nodes = GetTransforms();
    if (nodes.size() < 2) return;
    if (MeshResolution <= 15) {
        MeshResolution = 16;
        LineSoftnessFactor = 14;
        return;
    }
    auto* interp = GetComponent<Helpers::SplineInterpolator>();
    if (!interp) {
        Warn("\"" + name() + "\" has no SplineInterpolator for the path");
        return;
    }
    LineSoftnessFactor = MeshResolution - 2;
    SetupSplineInterpolator(*interp, nodes);
    interp->StartInterpolation(nullptr, false, Helpers::eWrapMode::ONCE);

    lastindex = -1;
    for (int i = 0; i <= LineSoftnessFactor; ++i) {
        const Vec3 p = interp->GetHermiteAtTime(Duration * float(i) / float(LineSoftnessFactor));
        const SurfaceProperties s = CastToCollider(GroundOffset, p, engine::vec3::down, 0.0f, 1.0f);
        lastindex = AddLineNode(s.Position, s.Normal, 1.0f, lastindex);
    }
    UpdateMeshFilter();
    lastindex = -1;
    numMarks = 0;
}

int RacingLineManager::AddLineNode(const Vec3& pos, const Vec3& normal, float intensity, int lastIndex) {
    if (intensity > 1) intensity = 1;
    if (intensity < 0) return -1;
    if (MeshResolution <= 0) return -1;
    if (RacingLineParts.size() != static_cast<size_t>(MeshResolution)) RacingLineParts.resize(MeshResolution);

    MarkSection& curr = RacingLineParts[Slot(numMarks, MeshResolution)];
    curr = MarkSection{};
    curr.pos = pos + normal * GroundOffset;
    curr.normal = normal;
    curr.intensity = intensity;
    curr.lastIndex = lastIndex;

    if (lastIndex != -1) {
        MarkSection& last = RacingLineParts[Slot(lastIndex, MeshResolution)];
        Vec3 side = glm::cross(curr.pos - last.pos, normal);
        const float length = glm::length(side);
        side = length > 1e-5f ? side / length : Vec3(0);
        const Vec3 half = side * (RacingLineWidth * 0.5f);
        curr.posl = curr.pos + half;
        curr.posr = curr.pos - half;
        curr.tangent = Vec4(side, 1);
        if (last.lastIndex == -1) {
            last.tangent = curr.tangent;
            last.posl = last.pos + half;
            last.posr = last.pos - half;
        }
    }
    updateMesh = true;
    return numMarks++;
}

void RacingLineManager::UpdateMeshFilter() {
    auto* holder = GetComponent<engine::MeshRenderer>();
    if (!holder || !holder->mesh) {
        Warn("\"" + name() + "\" has no mesh to build the racing line into");
        return;
    }
    engine::render::Mesh& mesh = *holder->mesh;
    mesh.Clear();
    if (MeshResolution <= 0) return;
    const int slots = std::min({numMarks, MeshResolution, static_cast<int>(RacingLineParts.size())});
    auto makesQuad = [&](const MarkSection& s) { return s.lastIndex != -1 && s.lastIndex > numMarks - MeshResolution; };
    int quads = 0;
    for (int i = 0; i < slots; ++i) quads += makesQuad(RacingLineParts[i]) ? 1 : 0;

    std::vector<Vec3> vertices(4 * quads), normals(4 * quads);
    std::vector<Vec4> tangents(4 * quads), colors(4 * quads);
    std::vector<Vec2> uvs(4 * quads);
    std::vector<int> triangles(6 * quads);
    float tile = static_cast<float>(TextureTile);
    if (tile <= 0) {
        Warn("TextureTile " + std::to_string(TextureTile) + " is not a length; the texture repeats every unit");
        tile = 1;
    }
    int k = 0;
    for (int i = 0; i < slots; ++i) {
        const MarkSection& b = RacingLineParts[i];
        if (!makesQuad(b)) continue;
        const MarkSection& a = RacingLineParts[Slot(b.lastIndex, MeshResolution)];
        const int v = 4 * k;
        vertices[v] = a.posl;
        vertices[v + 1] = a.posr;
        vertices[v + 2] = b.posl;
        vertices[v + 3] = b.posr;
        normals[v] = normals[v + 1] = a.normal;
        normals[v + 2] = normals[v + 3] = b.normal;
        tangents[v] = tangents[v + 1] = a.tangent;
        tangents[v + 2] = tangents[v + 3] = b.tangent;
        colors[v] = colors[v + 1] = Vec4(0, 0, 0, a.intensity);
        colors[v + 2] = colors[v + 3] = Vec4(0, 0, 0, b.intensity);
        const float t = textureOffset;
        const float along = glm::length(a.posr - b.posr) / tile;
        uvs[v] = Vec2(0, t);
        uvs[v + 1] = Vec2(1, t);
        uvs[v + 2] = Vec2(0, t + along);
        uvs[v + 3] = Vec2(1, t + along);
        textureOffset += std::fmod(along, 1.0f);
        const int tri = 6 * k;
        triangles[tri] = v;
        triangles[tri + 1] = v + 2;
        triangles[tri + 2] = v + 1;
        triangles[tri + 3] = v + 2;
        triangles[tri + 4] = v + 3;
        triangles[tri + 5] = v + 1;
        ++k;
    }
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetTangents(std::move(tangents));
    mesh.SetTriangles(std::move(triangles));
    mesh.SetColors(std::move(colors));
    mesh.SetUV(std::move(uvs));
    textureOffset = 0;
    updateMesh = false;
}

void RacingLineManager::CopyWaypointItemsAsNode() {
    if (!WaypointContainer) return;
    for (engine::Transform* waypoint : GetTransforms()) {
        engine::GameObject* node = world().CreateGameObject(waypoint->gameObject().name, &transform());
        node->transform().SetPositionAndRotation(waypoint->position(), waypoint->rotation());
        node->AddComponent<RacingLineItem>();
    }
    enableCopyMode = false;
    WaypointContainer.Reset();
}

void RacingLineManager::ShowHideChildIcons(bool ShowIcons) {
    for (engine::Transform* node : GetTransforms())
        for (RacingLineItem* item : node->gameObject().GetComponents<RacingLineItem>()) item->ShowIconGizmo = ShowIcons;
}

std::vector<std::pair<Vec3, Vec3>> RacingLineManager::HelperSplineLines() {
    std::vector<std::pair<Vec3, Vec3>> lines;
    const std::vector<engine::Transform*> nodes = GetTransforms();
    auto* interp = GetComponent<Helpers::SplineInterpolator>();
    if (!ShowHelperSpline || nodes.size() < 2 || !interp || LineSoftnessFactor <= 0) return lines;
    SetupSplineInterpolator(*interp, nodes);
    interp->StartInterpolation(nullptr, false, Helpers::eWrapMode::ONCE);
    Vec3 from = nodes.front()->position();
    for (int i = 1; i <= LineSoftnessFactor; ++i) {
        const Vec3 to = interp->GetHermiteAtTime(Duration * float(i) / float(LineSoftnessFactor));
        lines.emplace_back(from, to);
        from = to;
    }
    return lines;
}

}  // namespace Velmora
